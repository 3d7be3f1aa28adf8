/*
 * Checks the mission log of a level: which text is shown, when its panel opens and closes, which
 * language is picked and what happens to the wolf object. A scene is built as JSON from
 * SceneOptions, stored flags are set through setFlag, and load() runs the start at game time 0,
 * which is the zero point of the times in the tests. The start toggles the panel at 3 s and closes
 * it at 13 s; NextMission opens it at once and replaces the pending close with one 10 s later.
 * Flags that the start reads must be stored before load().
 */
#include "game/missions/mission.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/game_fixture.h"
#include "game/platform/log.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

// Field suffix and the prefix of its texts in the test scene: "en3" is the
// English text of mission 3.
const std::vector<std::pair<std::string, std::string>> kLanguages = {
    {"", "tr"}, {"Eng", "en"}, {"Urdu", "ur"}, {"Rus", "ru"}, {"Esp", "es"}, {"Arb", "ar"}};

// Each entry begins with a comma because the text is appended after the "BozkurtAcik" field. The
// result is 60 fields, ten for each language: the empty suffix gives "Gorev3":"tr3", and "Eng"
// gives "Gorev3Eng":"en3".
std::string missionTexts() {
  std::string fields;
  for (const auto& [suffix, prefix] : kLanguages) {
    for (int n = 1; n <= 10; ++n) {
      fields +=
          ",\"Gorev" + std::to_string(n) + suffix + "\":\"" + prefix + std::to_string(n) + "\"";
    }
  }
  return fields;
}

struct SceneOptions {
  bool wolfAllowed = true;
  bool wolfShown = false;  // as the scene has it
  // When false the three fields are left out of the component, but the objects stay in the scene,
  // so the tests can still look at the panel and the label.
  bool references = true;  // wolfObject, Gorev and missionLabel set
};

std::string missionScene(const SceneOptions& o = {}) {
  // The string ends in a comma because "BozkurtAcik" always follows it; the empty variant needs
  // none.
  const std::string references =
      o.references
          ? R"("Bozkurt":"Wolf","Gorev":"Canvas/Gorev","GorevText":"Canvas/Gorev/GorevText",)"
          : "";
  return R"({"objects":[
      {"name":"Wolf","active":)" +
         std::string(o.wolfShown ? "true" : "false") + R"(},
      {"name":"Canvas","children":[{"name":"Gorev","active":false,"children":[
        {"name":"GorevText","components":[{"kind":"Text"}]}]}]},
      {"name":"Managers","components":[{"kind":"Mission","fields":{)" +
         references + R"("BozkurtAcik":)" + (o.wolfAllowed ? "true" : "false") + missionTexts() +
         "}}]}]}";
}

class MissionTest : public ::testing::Test, public GameFixture {
 protected:
  // Loads the scene and runs its first frame, at game time 0, where the mission log starts.
  void load(const SceneOptions& options = {}) {
    content.addScene("Level9", missionScene(options));
    runtime().scenes().loadScene("Level9");
    frames(1);
  }
  // Runs the frames before game time `seconds`: a call made next is made at that time.
  void runTo(double seconds) {
    while (runtime().gameTime() < seconds - 1e-4) frames(1);
  }
  // Runs every frame up to and including the one at game time `seconds`.
  void runThrough(double seconds) {
    while (runtime().gameTime() <= seconds + 1e-4) frames(1);
  }
  // Writes straight to the store that the runtime reads, so a change made after load() is seen by
  // the next operation that reads the flag.
  void setFlag(const char* key, int value) { stores.plain().set(key, value); }

  Mission& mission() { return *runtime().findObjectAnywhere("Managers")->getComponent<Mission>(); }
  bool panelShown() { return runtime().findObjectAnywhere("Canvas/Gorev")->activeSelf(); }
  std::string label() {
    return runtime().findObjectAnywhere("Canvas/Gorev/GorevText")->getComponent<Text>()->text;
  }
  // The object is looked up afresh on each call, so the result turns empty once the wolf has been
  // removed.
  ObjectHandle wolf() { return runtime().findObjectAnywhere("Wolf"); }
  std::size_t logged(LogLevel level, std::string_view text) {
    return runtime().log().count(level, text);
  }
};

TEST_F(MissionTest, ShowsTheFirstMissionFromThreeSecondsUntilThirteen) {
  load();
  // The start writes the label at once, 3 s before the panel becomes visible.
  EXPECT_EQ(label(), "tr1");
  EXPECT_EQ(mission().missionNumber(), 1);
  runThrough(2.99);
  EXPECT_FALSE(panelShown());
  runThrough(3.0);
  EXPECT_TRUE(panelShown());
  EXPECT_TRUE(mission().panelOpen());
  runThrough(12.99);
  EXPECT_TRUE(panelShown());
  runThrough(13.0);
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(mission().panelOpen());
}

// Missions 2 … 10, then the empty text for good; every advance opens the
// panel and closes it 10 s later.
TEST_F(MissionTest, TenAdvancesShowEveryMissionThenTheEmptyTextAndLaterOnesStillOpenAndClose) {
  load();
  runTo(20.0);
  // No frame runs inside the loop, so all twelve advances happen at 20 s and the last close is due
  // at 30 s.
  for (int advance = 1; advance <= 12; ++advance) {
    SCOPED_TRACE("advance " + std::to_string(advance));
    mission().NextMission();
    // Advance 9 shows "tr10", the last text; from advance 10 on the label is empty while the
    // number goes on counting, up to 13 after the twelfth.
    EXPECT_EQ(label(), advance < 10 ? "tr" + std::to_string(advance + 1) : "");
    EXPECT_EQ(mission().missionNumber(), advance + 1);
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(mission().panelOpen());
  }
  const double lastAdvance = runtime().gameTime();
  runThrough(lastAdvance + 9.99);
  EXPECT_TRUE(panelShown());
  runThrough(lastAdvance + 10.0);
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(mission().panelOpen());
  EXPECT_EQ(label(), "");
}

TEST_F(MissionTest, ASecondAdvanceCancelsTheFirstOnesClose) {
  load();
  runTo(20.0);
  // This close is due at 30 s. The advance at 24 s drops it and sets one for 34 s, so the panel
  // must outlive 30 s.
  mission().NextMission();
  runTo(24.0);
  mission().NextMission();
  runThrough(33.99);  // past the first advance's close at 30
  EXPECT_TRUE(panelShown());
  runThrough(34.0);
  EXPECT_FALSE(panelShown());
}

// The start's toggle at 3 s still runs and hides the panel the advance
// opened; the start's close at 13 s was cancelled with the advance's.
TEST_F(MissionTest, AnAdvanceInTheFirstThreeSecondsIsHiddenByTheStartsToggle) {
  load();
  // runTo stops before the frame at 1 s, so the advance is made at 1 s and its close is due at 11
  // s.
  runTo(1.0);
  mission().NextMission();
  EXPECT_TRUE(panelShown());
  EXPECT_TRUE(mission().panelOpen());
  EXPECT_EQ(label(), "tr2");
  runThrough(2.99);
  EXPECT_TRUE(panelShown());
  runThrough(3.0);
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(mission().panelOpen());
  runTo(10.5);
  // The toggle at 3 s left the panel closed, so this one opens it. Without it the close at 11 s
  // would have nothing visible to hide.
  mission().Toggle();  // a control opens it again
  runThrough(10.99);
  EXPECT_TRUE(panelShown());
  runThrough(11.0);  // the advance's close, 10 s after it
  EXPECT_FALSE(panelShown());
  // Opened once more after the close at 11 s, so that a start's close still pending at 13 s would
  // show up as a hidden panel.
  mission().Toggle();
  runThrough(13.0);
  EXPECT_TRUE(panelShown());
}

TEST_F(MissionTest, ALanguageChangeTakesEffectAtTheNextAdvance) {
  load();
  setFlag("English", 1);
  EXPECT_EQ(label(), "tr1");
  mission().NextMission();
  EXPECT_EQ(label(), "en2");
  // English is looked up before Rusca, so it has to be cleared for the Russian flag to count.
  setFlag("English", 0);
  setFlag("Rusca", 1);
  // Storing a flag does not redraw the label; the language is read when a text is chosen.
  EXPECT_EQ(label(), "en2");
  mission().NextMission();
  EXPECT_EQ(label(), "ru3");
}

struct LanguageCase {
  const char* name;
  std::vector<std::pair<const char*, int>> flags;
  const char* firstText;
};

// GoogleTest finds this overload by the argument's type and prints the case name in failure
// messages instead of the bytes of the struct.
void PrintTo(const LanguageCase& c, std::ostream* out) {
  *out << c.name;
}

class MissionLanguageTest : public MissionTest,
                            public ::testing::WithParamInterface<LanguageCase> {};

// The order is English, Rusca, Spanish, Arapca, Urduca, with Turkish when none of them is 1. It
// differs from the order of kLanguages, which only builds the scene. With English at 2 and Urduca
// at 1, English is passed over and "ur1" is shown.
TEST_P(MissionLanguageTest, TheFirstFlagSetToExactlyOneInTheFixedOrderPicksTheTexts) {
  // Stored before load() because the first text is chosen in the scene's first frame.
  for (const auto& [key, value] : GetParam().flags) setFlag(key, value);
  load();
  EXPECT_EQ(label(), GetParam().firstText);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, MissionLanguageTest,
    ::testing::Values(LanguageCase{"none", {}, "tr1"},
                      LanguageCase{"turkce_is_not_read", {{"Turkce", 1}}, "tr1"},
                      LanguageCase{"english", {{"English", 1}}, "en1"},
                      LanguageCase{"russian", {{"Rusca", 1}}, "ru1"},
                      LanguageCase{"spanish", {{"Spanish", 1}}, "es1"},
                      LanguageCase{"arabic", {{"Arapca", 1}}, "ar1"},
                      LanguageCase{"urdu", {{"Urduca", 1}}, "ur1"},
                      LanguageCase{
                          "english_wins", {{"Urduca", 1}, {"Rusca", 1}, {"English", 1}}, "en1"},
                      LanguageCase{"russian_before_spanish", {{"Spanish", 1}, {"Rusca", 1}}, "ru1"},
                      LanguageCase{"spanish_before_arabic", {{"Arapca", 1}, {"Spanish", 1}}, "es1"},
                      LanguageCase{"arabic_before_urdu", {{"Urduca", 1}, {"Arapca", 1}}, "ar1"},
                      LanguageCase{"two_is_not_set", {{"English", 2}}, "tr1"},
                      LanguageCase{"two_is_passed_over", {{"English", 2}, {"Urduca", 1}}, "ur1"}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

// Only a stored 1 counts as owned. An unowned wolf is removed whatever the level allows; an owned
// one is shown where the level allows it and otherwise left as the scene has it.
struct WolfCase {
  const char* name;
  int owned;  // the stored "Bozkurt"
  bool allowed;
  bool shownInScene;
  bool shownAfterStart;
  bool removed;  // hidden at once and gone 2 s later
};

void PrintTo(const WolfCase& c, std::ostream* out) {
  *out << c.name;
}

class MissionWolfTest : public MissionTest, public ::testing::WithParamInterface<WolfCase> {};

TEST_P(MissionWolfTest, TheStartKeepsShowsOrRemovesTheWolf) {
  const WolfCase& c = GetParam();
  setFlag("Bozkurt", c.owned);
  load({.wolfAllowed = c.allowed, .wolfShown = c.shownInScene});
  // The wolf still exists after the start even in the cases that remove it, so it can be
  // dereferenced here to see that it was hidden first.
  ASSERT_TRUE(wolf());
  EXPECT_EQ(wolf()->activeSelf(), c.shownAfterStart);
  runThrough(1.99);
  EXPECT_TRUE(wolf());
  // The start ran at time 0, so the removal falls in the frame at 2 s.
  runThrough(2.0);
  EXPECT_EQ(!wolf(), c.removed);
}

INSTANTIATE_TEST_SUITE_P(
    Wolves, MissionWolfTest,
    ::testing::Values(WolfCase{"not_owned", 0, true, true, false, true},
                      WolfCase{"two_is_not_owned", 2, true, true, false, true},
                      WolfCase{"not_owned_where_not_allowed", 0, false, true, false, true},
                      WolfCase{"owned_and_allowed", 1, true, false, true, false},
                      WolfCase{"owned_not_allowed_stays_hidden", 1, false, false, false, false},
                      WolfCase{"owned_not_allowed_stays_shown", 1, false, true, true, false}),
    [](const ::testing::TestParamInfo<WolfCase>& info) { return info.param.name; });

TEST_F(MissionTest, ShowWolfShowsAnOwnedWolfEvenWhereTheLevelLeftItHidden) {
  setFlag("Bozkurt", 1);
  load({.wolfAllowed = false});
  mission().ShowWolf();
  EXPECT_TRUE(wolf()->activeSelf());
}

TEST_F(MissionTest, ShowWolfDoesNothingForAWolfNotOwned) {
  setFlag("Bozkurt", 1);
  // Loaded as owned so that the start neither hides nor removes the wolf; ownership is taken away
  // afterwards to reach ShowWolf alone.
  load({.wolfAllowed = false});
  setFlag("Bozkurt", 2);
  mission().ShowWolf();
  EXPECT_FALSE(wolf()->activeSelf());
}

// A wolf removed at start is not there to show when the player's flag
// changes later: the step is skipped with one line.
TEST_F(MissionTest, ShowWolfAfterTheWolfWasRemovedFindsNone) {
  load();
  runThrough(2.0);
  ASSERT_FALSE(wolf());
  setFlag("Bozkurt", 1);
  // Called twice to show that the missing object is logged once, not once for each call.
  mission().ShowWolf();
  mission().ShowWolf();
  EXPECT_EQ(logged(LogLevel::Debug,
                   "Mission on \"Managers\": no Bozkurt object; the wolf step is skipped."),
            1u);
}

TEST_F(MissionTest, EmptyReferencesAreSkippedWithOneLineEachAndTheLogGoesOn) {
  load({.references = false});
  runThrough(3.0);
  // The log keeps its own open state, which changes on schedule although there is no panel to
  // show.
  EXPECT_TRUE(mission().panelOpen());
  mission().NextMission();
  mission().NextMission();
  mission().Close();
  mission().ShowWolf();
  // Two advances from mission 1 give 3, so counting does not depend on the label being set.
  EXPECT_EQ(mission().missionNumber(), 3);
  EXPECT_FALSE(mission().panelOpen());
  // The scene's panel started inactive and is not linked to the component, so nothing may have
  // touched it.
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(label(), "");
  EXPECT_EQ(logged(LogLevel::Debug,
                   "Mission on \"Managers\": no Bozkurt object; the wolf step is skipped."),
            1u);
  // The toggle at 3 s, both advances and the Close each needed the panel, yet they share one line.
  EXPECT_EQ(
      logged(LogLevel::Error,
             "Mission on \"Managers\": no Gorev panel; the mission panel is not shown or hidden."),
      1u);
  EXPECT_EQ(logged(LogLevel::Error,
                   "Mission on \"Managers\": no GorevText label; the mission text is not shown."),
            1u);
}

}  // namespace
}  // namespace tervanel
