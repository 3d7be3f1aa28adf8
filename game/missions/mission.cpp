/*
 * Runs a level's mission log on timed operations: the start and each advance set a text and
 * schedule the panel's closing. Panel changes go through showPanel, which keeps panelOpen_ in step
 * with the last request. Texts are found through one table of member pointers, which also drives
 * the registration of the text fields. The mission number goes on counting after the last text has
 * been shown.
 */
#include "game/missions/mission.h"

#include <array>
#include <limits>
#include <string_view>

#include "game/missions/mission_language.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"
#include "game/progress/progress_keys.h"

namespace tervanel {
namespace {

constexpr std::string_view kWolfKey = "Bozkurt";
constexpr float kFirstOpenAfter = 3.0f;
constexpr float kFirstCloseAfter = 13.0f;
constexpr float kCloseAfterAdvance = 10.0f;
constexpr float kRemoveWolfAfter = 2.0f;

using MissionTexts = std::array<std::string Mission::*, Mission::kMissionCount>;

// One language's ten texts as pointers to members of Mission, so that lookup and registration
// share one list. Entry n - 1 belongs to mission n: index 2 of the English set is englishText3,
// registered as "Gorev3Eng".
struct TextSet {
  MissionLanguage language;
  std::string_view suffix;  // of the field names: "Gorev3" + suffix
  MissionTexts texts;
};

// In declaration order: the fields are registered so.
const std::array<TextSet, 6> kTextSets{{
    {MissionLanguage::Turkish,
     "",
     {&Mission::turkishText1, &Mission::turkishText2, &Mission::turkishText3,
      &Mission::turkishText4, &Mission::turkishText5, &Mission::turkishText6,
      &Mission::turkishText7, &Mission::turkishText8, &Mission::turkishText9,
      &Mission::turkishText10}},
    {MissionLanguage::English,
     "Eng",
     {&Mission::englishText1, &Mission::englishText2, &Mission::englishText3,
      &Mission::englishText4, &Mission::englishText5, &Mission::englishText6,
      &Mission::englishText7, &Mission::englishText8, &Mission::englishText9,
      &Mission::englishText10}},
    {MissionLanguage::Urdu,
     "Urdu",
     {&Mission::urduText1, &Mission::urduText2, &Mission::urduText3, &Mission::urduText4,
      &Mission::urduText5, &Mission::urduText6, &Mission::urduText7, &Mission::urduText8,
      &Mission::urduText9, &Mission::urduText10}},
    {MissionLanguage::Russian,
     "Rus",
     {&Mission::russianText1, &Mission::russianText2, &Mission::russianText3,
      &Mission::russianText4, &Mission::russianText5, &Mission::russianText6,
      &Mission::russianText7, &Mission::russianText8, &Mission::russianText9,
      &Mission::russianText10}},
    {MissionLanguage::Spanish,
     "Esp",
     {&Mission::spanishText1, &Mission::spanishText2, &Mission::spanishText3,
      &Mission::spanishText4, &Mission::spanishText5, &Mission::spanishText6,
      &Mission::spanishText7, &Mission::spanishText8, &Mission::spanishText9,
      &Mission::spanishText10}},
    {MissionLanguage::Arabic,
     "Arb",
     {&Mission::arabicText1, &Mission::arabicText2, &Mission::arabicText3, &Mission::arabicText4,
      &Mission::arabicText5, &Mission::arabicText6, &Mission::arabicText7, &Mission::arabicText8,
      &Mission::arabicText9, &Mission::arabicText10}},
}};

const MissionTexts& textsOf(MissionLanguage language) {
  for (const TextSet& set : kTextSets) {
    if (set.language == language) return set.texts;
  }
  // A language without an entry in the table gets the first set, Turkish.
  return kTextSets.front().texts;
}

}  // namespace

void Mission::onStart() {
  keepOrRemoveWolf();
  // The opening is a toggle, so it shows the panel only if panelOpen_ is false when it runs at 3
  // s. Left alone, the panel then stays up until the close at 13 s, which is 10 s of reading time.
  schedule(kToggle, kFirstOpenAfter);
  showText(missionText(1));
  // Both fields are registered, as "grvint" and "acik", so values they received before the start
  // are overwritten here.
  missionNumber_ = 1;
  panelOpen_ = false;
  schedule(kClose, kFirstCloseAfter);
}

// Three outcomes: without the stored flag the wolf is hidden and removed 2 s later; with the flag
// and wolfAllowed it is shown; with the flag but without wolfAllowed it is left in whatever state
// the scene gave it.
void Mission::keepOrRemoveWolf() {
  if (!keys::isSet(world().settings().get(kWolfKey))) {
    // Not taken along: out of sight at once, gone a little later.
    if (SceneObject* wolf = wolfObject.get()) {
      wolf->setActive(false);
      world().removeObject(wolfObject, kRemoveWolfAfter);
    } else {
      notes_.debug(world(), "Mission on \"" + sceneObject().path() +
                                "\": no Bozkurt object; the wolf step is skipped.");
    }
  } else if (wolfAllowed) {
    showWolf();
  }
}

void Mission::ShowWolf() {
  // Only the stored flag is checked here; wolfAllowed limits the showing at start, not this
  // operation.
  if (keys::isSet(world().settings().get(kWolfKey))) showWolf();
}

void Mission::showWolf() {
  if (SceneObject* wolf = wolfObject.get()) {
    wolf->setActive(true);
  } else {
    notes_.debug(world(), "Mission on \"" + sceneObject().path() +
                              "\": no Bozkurt object; the wolf step is skipped.");
  }
}

void Mission::NextMission() {
  // Drops the close still pending from the start or the previous advance, which would cut the new
  // text short: after an advance at 8 s, the close set for 13 s would hide the panel after 5 s
  // instead of 10.
  cancelSchedules(kClose);
  // This tests the number before it is raised: from 9 the label gets mission 10, from 10 it is
  // emptied, and from 11 on it is left empty. A number below 1 changes no text.
  if (missionNumber_ >= 1 && missionNumber_ < kMissionCount) {
    showText(missionText(missionNumber_ + 1));
  } else if (missionNumber_ == kMissionCount) {
    showText("");
  }
  // Advances go on past the last mission; the count stops short of overflowing.
  if (missionNumber_ < std::numeric_limits<int>::max()) ++missionNumber_;
  // Shows instead of toggling, so an advance made while the panel is open keeps it open.
  showPanel(true);
  schedule(kClose, kCloseAfterAdvance);
}

void Mission::Toggle() {
  showPanel(!panelOpen_);
}

void Mission::Close() {
  showPanel(false);
}

void Mission::showPanel(bool shown) {
  if (SceneObject* panel = missionPanel.get()) {
    panel->setActive(shown);
  } else {
    notes_.error(world(), "Mission on \"" + sceneObject().path() +
                              "\": no Gorev panel; the mission panel is not shown or hidden.");
  }
  // Recorded even when the panel is missing, so Toggle goes on alternating.
  panelOpen_ = shown;
}

void Mission::showText(const std::string& text) {
  if (Text* label = missionLabel.get()) {
    label->text = text;
  } else {
    notes_.error(world(), "Mission on \"" + sceneObject().path() +
                              "\": no GorevText label; the mission text is not shown.");
  }
}

const std::string& Mission::missionText(int n) const {
  // The number must lie between 1 and 10, as n - 1 indexes the array unchecked; onStart passes 1
  // and NextMission at most 10. The language flags are read at each call, so a changed language
  // appears with the next text set, not on the one already displayed.
  return this->*textsOf(missionLanguage(world().settings()))[n - 1];
}

void registerMission(Registry& registry) {
  auto kind = registry.kind<Mission>("Mission")
                  .field("BozkurtAcik", &Mission::wolfAllowed)
                  .field("Bozkurt", &Mission::wolfObject)
                  .field("Gorev", &Mission::missionPanel)
                  .field("GorevText", &Mission::missionLabel)
                  .field("grvint", &Mission::missionNumber_)
                  .field("acik", &Mission::panelOpen_);
  // Registers 60 fields, ten for each of the six sets; mission 3 gives "Gorev3", "Gorev3Eng",
  // "Gorev3Urdu" and so on. The Turkish names have no suffix but do carry a number, which keeps
  // them apart from the panel's plain "Gorev".
  for (const TextSet& set : kTextSets) {
    for (int n = 1; n <= Mission::kMissionCount; ++n) {
      kind.field("Gorev" + std::to_string(n) + std::string(set.suffix), set.texts[n - 1]);
    }
  }
  kind.operation("BozkurtActive", &Mission::ShowWolf)
      .operation("GelecekGorev", &Mission::NextMission)
      .operation(Mission::kToggle, &Mission::Toggle)
      .operation(Mission::kClose, &Mission::Close);
}

}  // namespace tervanel
