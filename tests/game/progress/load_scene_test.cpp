/*
 * Loads scenes with chosen keys in the plain store, then checks which level buttons carry the lock
 * picture and which scene requests go through. The lock tests read the button pictures one frame
 * after the load. The request tests call ChangeToScene on the loaded scene and run enough frames
 * for the loading overlay to finish. Both groups work on the fixture's runtime and write their
 * keys before the scene loads. They rest on one rule: level 1 is open without a key, and another
 * level needs the value 1.
 */
#include "game/progress/load_scene.h"

#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/platform/log.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

class LevelMenuTest : public ::testing::Test, public GameFixture {
 protected:
  // An absent or inactive button gives "<missing>", which equals neither expected picture, so the
  // check fails with its level number instead of dereferencing an empty handle.
  std::string pictureOfButton(int level) {
    ObjectHandle button =
        runtime().findActiveObject("Canvas/LevelSelect/Level" + std::to_string(level));
    return button ? button->getComponent<Image>()->picture : "<missing>";
  }
  void openMenu() {
    runtime().scenes().loadScene("Menu");
    frames(1);
  }
};

struct LockCase {
  const char* name;
  std::vector<std::pair<std::string, int>> keys;
  std::vector<int> unlocked;  // buttons that keep their own picture, besides 1
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside LockCase;
// without it a failure would print the raw bytes of the struct.
void PrintTo(const LockCase& c, std::ostream* out) {
  *out << c.name;
}

class LockTableTest : public LevelMenuTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockTableTest, LockedLevelsShowTheLockPicture) {
  for (const auto& [key, value] : GetParam().keys) stores.plain().set(key, value);
  openMenu();
  for (int level = 1; level <= 70; ++level) {
    // With the list {70}, levels 1 and 70 are expected open and 2 to 69 locked.
    const bool open =
        level == 1 || std::count(GetParam().unlocked.begin(), GetParam().unlocked.end(), level);
    EXPECT_EQ(pictureOfButton(level), open ? "level_button" : "lock") << "level " << level;
  }
  EXPECT_EQ(runtime().timeScale(), 1.0f);
}

// Values 2 and -1 leave a level locked just as 0 does. Level71 lies past the 70 buttons, so its
// key must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Stores, LockTableTest,
    ::testing::Values(LockCase{"fresh_install", {}, {}},
                      LockCase{"level2_open_level3_closed", {{"Level2", 1}, {"Level3", 0}}, {2}},
                      LockCase{"flag_other_than_one_is_no", {{"Level4", 2}, {"Level5", -1}}, {}},
                      LockCase{"last_level_and_71", {{"Level70", 1}, {"Level71", 1}}, {70}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelMenuTest, ShortLevellerArrayStopsAtItsEnd) {
  content.addScene("Short", R"({"objects":[
      {"name":"B1","components":[{"kind":"Image","fields":{"picture":"p"}}]},
      {"name":"B2","components":[{"kind":"Image","fields":{"picture":"p"}}]},
      {"name":"B3","components":[{"kind":"Image","fields":{"picture":"p"}}]},
      {"name":"Menu","components":[{"kind":"LoadScene","fields":{
          "UseLevelSystem":true,"kilittexture":"lock","Leveller":["B1","B2","B3"]}}]}]})");
  // Array places count from level 1: B1 is open without a key, B2 has no key and gets the lock,
  // and B3 is opened by this one.
  stores.plain().set("Level3", 1);
  runtime().scenes().loadScene("Short");
  frames(1);
  EXPECT_EQ(runtime().findActiveObject("B1")->getComponent<Image>()->picture, "p");
  EXPECT_EQ(runtime().findActiveObject("B2")->getComponent<Image>()->picture, "lock");
  EXPECT_EQ(runtime().findActiveObject("B3")->getComponent<Image>()->picture, "p");
  EXPECT_EQ(
      runtime().log().count(LogLevel::Error, "LoadScene.Leveller holds 3 of 70 level buttons."),
      1u);
}

TEST_F(LevelMenuTest, WithoutTheLevelSystemNothingIsMarkedButTimeRuns) {
  runtime().scenes().loadScene("Level3");  // its LoadScene has useLevelSystem off
  // Set after the load, so the 1 read below must have been written during the frame that follows.
  runtime().setTimeScale(0.0f);
  frames(1);
  EXPECT_EQ(runtime().timeScale(), 1.0f);
}

struct ChangeCase {
  const char* name;
  std::string from;
  std::string request;
  std::vector<std::pair<std::string, int>> keys;
  std::string loaded;  // the scene active once the overlay has finished, or "" for no load
  bool refused;        // "LevelKilitli!" written
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
  *out << c.name;
}

class ChangeToSceneTest : public LevelMenuTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeToSceneTest, RequestsOnlyOpenScenes) {
  const ChangeCase& c = GetParam();
  for (const auto& [key, value] : c.keys) stores.plain().set(key, value);
  runtime().scenes().loadScene(c.from);
  frames(1);
  // Shown first, so the check right after the call proves that ChangeToScene hid the banner, with
  // no frame in between and for refused requests too.
  ads.ShowBanner();
  runtime().findFirst<LoadScene>()->ChangeToScene(c.request);
  EXPECT_FALSE(ads.bannerShown());
  // The overlay fades for about 48 frames in and 48 out, so 200 frames carry a load to its end.
  frames(200);
  EXPECT_EQ(runtime().log().count(LogLevel::Debug, "LevelKilitli!"), c.refused ? 1u : 0u);
  // After a load the overlay has hidden itself again, so the search has to include inactive
  // objects.
  const bool overlayMade = static_cast<bool>(runtime().findObjectAnywhere("LoadingScreen"));
  EXPECT_EQ(overlayMade, !c.loaded.empty());
  EXPECT_EQ(runtime().activeSceneName(), c.loaded.empty() ? c.from : c.loaded);
}

// A locked level is refused with a log line, while Level71, level2 and Level02 load nothing and
// log nothing, although a key is set in those cases.
INSTANTIATE_TEST_SUITE_P(
    Names, ChangeToSceneTest,
    ::testing::Values(
        ChangeCase{"locked_level_refused", "Menu", "Level2", {}, "", true},
        ChangeCase{"open_level_loads", "Menu", "Level2", {{"Level2", 1}}, "Level2", false},
        ChangeCase{"level1_always_open", "Menu", "Level1", {}, "Level1", false},
        ChangeCase{"menu_from_a_level", "Level7", "Menu", {}, "Menu", false},
        ChangeCase{"restart_reloads_the_level", "Level12", "Restart", {}, "Level12", false},
        ChangeCase{"level71_only_hides_the_banner", "Menu", "Level71", {{"Level71", 1}}, "", false},
        ChangeCase{"names_are_exact", "Menu", "level2", {{"Level2", 1}}, "", false},
        ChangeCase{"no_leading_zero", "Menu", "Level02", {{"Level2", 1}}, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelMenuTest, RestartLoadsTheLevelAfresh) {
  runtime().scenes().loadScene("Level12");
  // The scene name is Level12 before and after, so it can't prove a reload. This handle must go
  // empty while a new Canvas answers to the same name.
  ObjectHandle before = runtime().findActiveObject("Canvas");
  runtime().findFirst<LoadScene>()->ChangeToScene("Restart");
  frames(200);
  EXPECT_FALSE(before);
  EXPECT_TRUE(runtime().findActiveObject("Canvas"));
  EXPECT_EQ(runtime().activeSceneName(), "Level12");
}

}  // namespace
}  // namespace tervanel
