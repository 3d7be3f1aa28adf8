/*
 * Checks the menu's hero viewer: which hero and bow it shows at start, how stepping and selecting
 * change that, and what it does with empty references. The tests build the scene as JSON, put the
 * player's keys in the plain store before loading, and then call the viewer's operations by name.
 * Shown flags drive the stepping, the select button is offered for an open hero, and selecting
 * writes the choice to the store for the next start to read. The viewer itself never asks the
 * store to save in the start and select tests.
 */
#include "game/equipment/hero_viewer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/game_fixture.h"
#include "game/platform/log.h"
#include "game/platform/scene_object.h"
#include "game/platform/scenes.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using nlohmann::json;
using ::tervanel::testing::GameFixture;
using Keys = std::vector<std::pair<std::string, int>>;

const char* const kHeroes[] = {"Korvan", "Valdor", "Zemrin"};
// Each name is both a field of the viewer and the child object that field points to, so one list
// builds both sides.
const char* const kObjectFields[] = {"SecimButton", "Korvans",    "Valdors",    "Zemrins",
                                     "Yay1",        "Yay2",       "KorvanText", "ValdorText",
                                     "ZemrinText",  "ZemrinKilit"};

// The hero viewer of the menu; the select button calls Secim.
std::string viewerScene(const std::set<std::string>& leftEmpty = {},
                        const std::string& loadLevel = "Level3") {
  json fields = {{"loadLevel", loadLevel}};
  json children = json::array();
  for (const char* name : kObjectFields) {
    // Children start hidden, so whatever a test finds shown was shown by the viewer.
    json child = {{"name", name}, {"active", false}};
    if (std::string(name) == "SecimButton") {
      child["components"] = {{{"kind", "Button"},
                              {"fields",
                               {{"onClick", json::array({{{"target", "Viewer"},
                                                          {"kind", "Choosen"},
                                                          {"operation", "Secim"}}})}}}}};
    }
    children.push_back(child);
    // A field left empty becomes null while its child still exists, so tests can check that the
    // child stayed untouched.
    fields[name] = leftEmpty.count(name) ? json(nullptr) : json(std::string("Viewer/") + name);
  }
  json viewer = {{"name", "Viewer"},
                 {"components", {{{"kind", "Choosen"}, {"fields", fields}}}},
                 {"children", children}};
  return json{{"objects", {viewer}}}.dump();
}

class HeroViewerTest : public ::testing::Test, public GameFixture {
 protected:
  void open(const Keys& keys = {}, const std::set<std::string>& leftEmpty = {},
            const std::string& loadLevel = "Level3") {
    // Keys go in before the scene loads, because the viewer picks its hero at start. A second open
    // without keys keeps what the store already holds.
    for (const auto& [key, value] : keys) stores.plain().set(key, value);
    content.addScene("Menu", viewerScene(leftEmpty, loadLevel));
    runtime().scenes().loadScene("Menu");
    frames(1);
  }
  HeroViewer& viewer() { return *runtime().findFirst<HeroViewer>(); }
  void tap(const std::string& operation) {
    // Invokes the operation by name without going through a button, so it also works while the
    // button is hidden. The assertion ends this helper only, not the calling test.
    ASSERT_TRUE(runtime().invoke(viewer().handle(), operation)) << operation;
  }
  bool shown(const std::string& child) {
    return runtime().findObjectAnywhere("Viewer/" + child)->activeSelf();
  }
  // Model, caption and flag of exactly this hero.
  void expectShownHero(const std::string& hero) {
    // In the order of kHeroes, since one index walks both arrays. The loop also checks that the
    // other two heroes are hidden.
    const bool flags[] = {viewer().korvanShown, viewer().valdorShown, viewer().zemrinShown};
    for (int i = 0; i < 3; ++i) {
      const std::string name = kHeroes[i];
      EXPECT_EQ(flags[i], name == hero) << name;
      EXPECT_EQ(shown(name + "s"), name == hero) << name;
      EXPECT_EQ(shown(name + "Text"), name == hero) << name;
    }
  }
};

struct StartCase {
  const char* name;
  Keys keys;
  const char* hero;
  bool secondBow;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* out) {
  *out << c.name;
}

class HeroViewerStartTest : public HeroViewerTest,
                            public ::testing::WithParamInterface<StartCase> {};

TEST_P(HeroViewerStartTest, StartShowsTheChosenHeroWithoutSelectButton) {
  const StartCase& c = GetParam();
  open(c.keys);
  expectShownHero(c.hero);
  // The hero shown at start is already the chosen one, so there is nothing to select.
  EXPECT_FALSE(shown("SecimButton"));
  EXPECT_EQ(shown("Yay1"), !c.secondBow);
  EXPECT_EQ(shown("Yay2"), c.secondBow);
  EXPECT_EQ(stores.saves(), 0);
}

// Korvan is the fallback when neither other key is exactly 1. With Valdor at 2 the answer is
// therefore Korvan, and Korvan's own key at 0 does not change a start with Zemrin at 1.
INSTANTIATE_TEST_SUITE_P(
    Stores, HeroViewerStartTest,
    ::testing::Values(
        StartCase{"fresh_install", {}, "Korvan", false},
        StartCase{"valdor_wins_over_zemrin", {{"Valdor", 1}, {"Zemrin", 1}}, "Valdor", false},
        StartCase{"zemrin", {{"Zemrin", 1}, {"Level20", 1}}, "Zemrin", false},
        StartCase{"korvan_key_is_not_read", {{"Korvan", 0}, {"Zemrin", 1}}, "Zemrin", false},
        StartCase{"two_is_not_yes", {{"Valdor", 2}, {"Yay2", 2}}, "Korvan", false},
        StartCase{"second_bow", {{"Yay2", 1}}, "Korvan", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
  const char* name;
  const char* from;  // the chosen hero in the store
  bool level20;
  std::vector<const char*> taps;
  const char* hero;
  bool selectShown;
};

void PrintTo(const StepCase& c, std::ostream* out) {
  *out << c.name;
}

class HeroViewerStepTest : public HeroViewerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(HeroViewerStepTest, StepsGoRoundAndZemrinWaitsForLevel20) {
  const StepCase& c = GetParam();
  // For Korvan the key itself has no effect; the viewer starts with him because the other two are
  // absent.
  Keys keys = {{c.from, 1}};
  if (c.level20) keys.emplace_back("Level20", 1);
  open(keys);
  for (const char* op : c.taps) tap(op);
  expectShownHero(c.hero);
  EXPECT_EQ(shown("SecimButton"), c.selectShown);
  // The lock overlay is checked only when Zemrin is on view, as he is the hero who needs Level20.
  if (std::string(c.hero) == "Zemrin") {
    EXPECT_EQ(shown("ZemrinKilit"), !c.level20);
  }
}

// The ring to the right is Korvan, Valdor, Zemrin, Korvan. Two steps left from Korvan pass the
// locked Zemrin and end at Valdor: a locked hero can be viewed but not selected, so stepping does
// not skip him.
INSTANTIATE_TEST_SUITE_P(
    Steps, HeroViewerStepTest,
    ::testing::Values(
        StepCase{"right_1_to_2", "Korvan", false, {"ButtonSag"}, "Valdor", true},
        StepCase{"right_2_to_locked_3", "Valdor", false, {"ButtonSag"}, "Zemrin", false},
        StepCase{"right_2_to_open_3", "Valdor", true, {"ButtonSag"}, "Zemrin", true},
        StepCase{
            "right_locked_3_to_1", "Valdor", false, {"ButtonSag", "ButtonSag"}, "Korvan", true},
        StepCase{"right_open_3_to_1", "Zemrin", true, {"ButtonSag"}, "Korvan", true},
        StepCase{"left_1_to_locked_3", "Korvan", false, {"ButtonSol"}, "Zemrin", false},
        StepCase{"left_1_to_open_3", "Korvan", true, {"ButtonSol"}, "Zemrin", true},
        StepCase{"left_2_to_1", "Valdor", false, {"ButtonSol"}, "Korvan", true},
        StepCase{"left_locked_3_to_2", "Korvan", false, {"ButtonSol", "ButtonSol"}, "Valdor", true},
        StepCase{"show_zemrin_locked", "Korvan", false, {"ZemrinSec"}, "Zemrin", false},
        StepCase{"show_valdor", "Korvan", false, {"ValdorSec"}, "Valdor", true},
        StepCase{"show_korvan", "Valdor", false, {"KorvanSec"}, "Korvan", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct ChoiceCase {
  const char* hero;
  const char* show;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
  *out << c.hero;
}

class HeroViewerChoiceTest : public HeroViewerTest,
                             public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(HeroViewerChoiceTest, SelectWritesTheFamilyUnsavedAndTheNextStartShowsIt) {
  const ChoiceCase& c = GetParam();
  // All three hero keys start at 1, so the zeros expected below must have been written by the
  // select. Level20 keeps Zemrin selectable.
  open({{"Level20", 1}, {"Korvan", 1}, {"Valdor", 1}, {"Zemrin", 1}});
  tap(c.show);
  // Goes through the real button, which also proves that it is shown and wired to Secim.
  ASSERT_TRUE(runtime().findObjectAnywhere("Viewer/SecimButton")->getComponent<Button>()->click());
  for (const char* hero : kHeroes) {
    EXPECT_EQ(stores.plain().get(hero), std::string(hero) == c.hero ? 1 : 0) << hero;
  }
  EXPECT_FALSE(shown("SecimButton"));
  EXPECT_EQ(stores.saves(), 0);
  // Loads the menu again without setting keys, so the hero comes from what the select left in the
  // store, even though nothing was saved.
  open();
  expectShownHero(c.hero);
}

INSTANTIATE_TEST_SUITE_P(Heroes, HeroViewerChoiceTest,
                         ::testing::Values(ChoiceCase{"Korvan", "KorvanSec"},
                                           ChoiceCase{"Valdor", "ValdorSec"},
                                           ChoiceCase{"Zemrin", "ZemrinSec"}),
                         [](const auto& info) { return std::string(info.param.hero); });

TEST_F(HeroViewerTest, WithNoHeroShownStepsAndSelectDoNothing) {
  stores.plain().set("Valdor", 1);
  open();
  // Clears the flag but leaves the model on view: the steps must go by the flags, and with none
  // set they have no starting point.
  viewer().valdorShown = false;
  for (const char* op : {"ButtonSag", "ButtonSol", "Secim"}) tap(op);
  EXPECT_FALSE(viewer().korvanShown || viewer().valdorShown || viewer().zemrinShown);
  EXPECT_TRUE(shown("Valdors"));
  EXPECT_FALSE(shown("Korvans") || shown("Zemrins"));
  EXPECT_EQ(stores.plain().get("Valdor"), 1);
  EXPECT_EQ(stores.plain().get("Korvan"), 0);
}

TEST_F(HeroViewerTest, SecondBowWithoutItsModelShowsTheFirst) {
  // The key asks for the second bow, but with its reference empty the viewer falls back to the
  // first rather than showing none.
  open({{"Yay2", 1}}, {"Yay2"});
  EXPECT_TRUE(shown("Yay1"));
  EXPECT_FALSE(shown("Yay2"));
}

TEST_F(HeroViewerTest, AbsentCaptionsAndBowsAreSkippedSilently) {
  open({{"Yay2", 1}}, {"Yay1", "Yay2", "KorvanText", "ValdorText", "ZemrinText"});
  tap("ButtonSag");
  EXPECT_TRUE(viewer().valdorShown);
  EXPECT_TRUE(shown("Valdors"));
  EXPECT_FALSE(shown("KorvanText") || shown("ValdorText") || shown("Yay1") || shown("Yay2"));
  // Captions and bows are optional, so their absence is no error, unlike the references in the
  // next test.
  EXPECT_TRUE(runtime().log().lines().empty());
}

TEST_F(HeroViewerTest, EmptyRequiredReferencesAreReported) {
  open({}, {"SecimButton", "Korvans", "ZemrinKilit"});
  for (const char* field : {"SecimButton", "Korvans", "ZemrinKilit"}) {
    EXPECT_EQ(
        runtime().log().count(LogLevel::Error, std::string("Choosen.") + field + " is not set."),
        1u)
        << field;
  }
  // With the select button and the lock overlay both unset, showing the locked hero must still
  // work and skip those steps.
  tap("ZemrinSec");
  expectShownHero("Zemrin");
}

TEST_F(HeroViewerTest, GoSceneLoadsTheSceneDirectly) {
  open();
  tap("GoScene");
  frames(1);
  EXPECT_EQ(runtime().scenes().activeSceneName(), "Level3");
  // The scene is entered without a loading screen object in between.
  EXPECT_FALSE(runtime().findObjectAnywhere("LoadingScreen"));
}

TEST_F(HeroViewerTest, GoSceneToAnUnknownSceneKeepsTheMenu) {
  open({}, {}, "Nowhere");
  // The operation itself still succeeds; the failure shows as a logged error, and the current
  // scene stays loaded.
  tap("GoScene");
  frames(1);
  EXPECT_EQ(runtime().scenes().activeSceneName(), "Menu");
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "Scene \"Nowhere\" not found: the game has none of that name."),
            1u);
}

}  // namespace
}  // namespace tervanel
