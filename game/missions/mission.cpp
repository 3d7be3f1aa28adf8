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

struct TextSet {
  MissionLanguage language;
  std::string_view suffix;  // of the field names: "Gorev3" + suffix
  MissionTexts texts;
};

// In declaration order: the fields are registered so.
const std::array<TextSet, 6> kTextSets{{
    {MissionLanguage::Turkish,
     "",
     {&Mission::Gorev1, &Mission::Gorev2, &Mission::Gorev3, &Mission::Gorev4, &Mission::Gorev5,
      &Mission::Gorev6, &Mission::Gorev7, &Mission::Gorev8, &Mission::Gorev9, &Mission::Gorev10}},
    {MissionLanguage::English,
     "Eng",
     {&Mission::Gorev1Eng, &Mission::Gorev2Eng, &Mission::Gorev3Eng, &Mission::Gorev4Eng,
      &Mission::Gorev5Eng, &Mission::Gorev6Eng, &Mission::Gorev7Eng, &Mission::Gorev8Eng,
      &Mission::Gorev9Eng, &Mission::Gorev10Eng}},
    {MissionLanguage::Urdu,
     "Urdu",
     {&Mission::Gorev1Urdu, &Mission::Gorev2Urdu, &Mission::Gorev3Urdu, &Mission::Gorev4Urdu,
      &Mission::Gorev5Urdu, &Mission::Gorev6Urdu, &Mission::Gorev7Urdu, &Mission::Gorev8Urdu,
      &Mission::Gorev9Urdu, &Mission::Gorev10Urdu}},
    {MissionLanguage::Russian,
     "Rus",
     {&Mission::Gorev1Rus, &Mission::Gorev2Rus, &Mission::Gorev3Rus, &Mission::Gorev4Rus,
      &Mission::Gorev5Rus, &Mission::Gorev6Rus, &Mission::Gorev7Rus, &Mission::Gorev8Rus,
      &Mission::Gorev9Rus, &Mission::Gorev10Rus}},
    {MissionLanguage::Spanish,
     "Esp",
     {&Mission::Gorev1Esp, &Mission::Gorev2Esp, &Mission::Gorev3Esp, &Mission::Gorev4Esp,
      &Mission::Gorev5Esp, &Mission::Gorev6Esp, &Mission::Gorev7Esp, &Mission::Gorev8Esp,
      &Mission::Gorev9Esp, &Mission::Gorev10Esp}},
    {MissionLanguage::Arabic,
     "Arb",
     {&Mission::Gorev1Arb, &Mission::Gorev2Arb, &Mission::Gorev3Arb, &Mission::Gorev4Arb,
      &Mission::Gorev5Arb, &Mission::Gorev6Arb, &Mission::Gorev7Arb, &Mission::Gorev8Arb,
      &Mission::Gorev9Arb, &Mission::Gorev10Arb}},
}};

const MissionTexts& textsOf(MissionLanguage language) {
  for (const TextSet& set : kTextSets) {
    if (set.language == language) return set.texts;
  }
  return kTextSets.front().texts;
}

}  // namespace

void Mission::onStart() {
  keepOrRemoveWolf();
  schedule(kToggle, kFirstOpenAfter);
  showText(missionText(1));
  missionNumber_ = 1;
  panelOpen_ = false;
  schedule(kClose, kFirstCloseAfter);
}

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
  cancelSchedules(kClose);
  if (missionNumber_ >= 1 && missionNumber_ < kMissionCount) {
    showText(missionText(missionNumber_ + 1));
  } else if (missionNumber_ == kMissionCount) {
    showText("");
  }
  // Advances go on past the last mission; the count stops short of overflowing.
  if (missionNumber_ < std::numeric_limits<int>::max()) ++missionNumber_;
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
