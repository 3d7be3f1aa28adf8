/*
 * Pauses and resumes the game through button taps and direct calls, on small scenes built from
 * JSON text, and checks that time scale, banner, button picture and menu panel follow. A tap
 * reaches PauseManager, which flips a status kept with the runtime and, when useEvent is on, tells
 * the pause menu to show or hide its panel. The Resume button goes the other way, from the menu
 * back to the status. Because the status belongs to the runtime, it outlives a scene and works
 * without a pause button. Effects are checked right after the tap, with no frame in between.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/game_fixture.h"
#include "game/platform/log.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"
#include "game/progress/pause_manager.h"
#include "game/progress/pause_panel.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

// The first literal ends in a space because the two are joined into one message, and the tests
// count that full text in the log.
constexpr const char* kMissingLinks =
    "Links missing on PauseManager component. Please check the pauseManagerButton object for "
    "missing references.";

// The defaults describe a fully linked button and menu; a test changes the one part whose absence
// it studies.
struct ButtonOptions {
  // Pasted between the braces of a JSON object, so it holds bare members with no outer braces and
  // no trailing comma.
  std::string fields = R"("useEvent":true,"pausedSprite":"play_icon","playingSprite":"pause_icon")";
  bool image = true;
  // The Resume target is a full path, so it must agree with the object names in pauseScene.
  std::string menuChildren =
      R"({"name":"PauseMenuPanel","children":[{"name":"Resume","components":[{"kind":"Button",
          "fields":{"onClick":[{"target":"Canvas/PauseMenu","kind":"PauseMenuExample",
                                "operation":"ResumeGame"}]}}]}]})";
};

// A level interface: a pause button and the pause menu with its panel.
std::string pauseScene(const ButtonOptions& o = {}) {
  // The Image text carries its own trailing comma, so leaving it out still gives a valid component
  // list.
  return R"({"objects":[{"name":"Canvas","children":[
      {"name":"PauseButton","components":[)" +
         std::string(o.image ? R"({"kind":"Image","fields":{"picture":"start"}},)" : "") +
         R"({"kind":"PauseManager","fields":{)" + o.fields + R"(}},
        {"kind":"Button","fields":{"onClick":[
          {"target":"Canvas/PauseButton","kind":"PauseManager","operation":"TogglePause"}]}}]},
      {"name":"PauseMenu","components":[{"kind":"PauseMenuExample"}],
       "children":[)" +
         o.menuChildren + "]}]}]}";
}

class PauseTest : public ::testing::Test, public GameFixture {
 protected:
  // A test that loads twice passes another name the second time, so the two scenes stay distinct.
  void load(const std::string& json, const std::string& name = "Level3") {
    content.addScene(name, json);
    runtime().scenes().loadScene(name);
    frames(1);
  }
  // With the runtime alone Status reads the value; with a second argument it sets it.
  bool paused() { return PauseManager::Status(runtime()); }
  // A failed ASSERT here leaves just this helper, and the calling test runs on.
  void tapPause() { ASSERT_TRUE(buttonAt("Canvas/PauseButton").click()); }
  // There is no check for an empty result, so the path must name an existing object that has a
  // Button.
  Button& buttonAt(std::string_view path) {
    return *runtime().findObjectAnywhere(path)->getComponent<Button>();
  }
  std::string buttonPicture() {
    return runtime().findObjectAnywhere("Canvas/PauseButton")->getComponent<Image>()->picture;
  }
  // The panel is found even while hidden, so its own active flag tells the two states apart.
  bool panelShown() {
    return runtime().findObjectAnywhere("Canvas/PauseMenu/PauseMenuPanel")->activeSelf();
  }
  std::size_t logged(LogLevel level, std::string_view text) {
    return runtime().log().count(level, text);
  }
};

TEST_F(PauseTest, TapFreezesTheGameAndResumeButtonRunsItAgain) {
  load(pauseScene());
  EXPECT_FALSE(paused());
  // The scene text doesn't mark the panel inactive, so finding it hidden shows that it was hidden
  // after loading.
  EXPECT_FALSE(panelShown());

  tapPause();
  EXPECT_TRUE(paused());
  EXPECT_EQ(runtime().timeScale(), 0.0f);
  EXPECT_TRUE(ads.bannerShown());
  EXPECT_EQ(buttonPicture(), "play_icon");
  EXPECT_TRUE(panelShown());
  EXPECT_EQ(logged(LogLevel::Debug, "Pause status set to True"), 1u);

  ASSERT_TRUE(buttonAt("Canvas/PauseMenu/PauseMenuPanel/Resume").click());
  EXPECT_FALSE(paused());
  EXPECT_EQ(runtime().timeScale(), 1.0f);
  EXPECT_FALSE(ads.bannerShown());
  EXPECT_EQ(buttonPicture(), "pause_icon");
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(logged(LogLevel::Debug, "Pause status set to False"), 1u);
  EXPECT_EQ(logged(LogLevel::Error, kMissingLinks), 0u);
}

TEST_F(PauseTest, PauseOperationFlipsTheStatusLikeTheToggle) {
  load(pauseScene());
  PauseManager& button = *runtime().findFirst<PauseManager>();
  button.Pause();
  EXPECT_TRUE(paused());
  EXPECT_EQ(runtime().timeScale(), 0.0f);
  // The same call resumes the game: Pause flips the status rather than setting it to true.
  button.Pause();
  EXPECT_FALSE(paused());
  EXPECT_EQ(runtime().timeScale(), 1.0f);
}

struct LinkCase {
  const char* name;
  ButtonOptions options;
  const char* picture;  // the button's picture, left alone
};

void PrintTo(const LinkCase& c, std::ostream* out) {
  *out << c.name;
}

class MissingLinkTest : public PauseTest, public ::testing::WithParamInterface<LinkCase> {};

// Two taps make two status changes, hence two errors; time, banner and panel must work regardless.
TEST_P(MissingLinkTest, PauseStillWorksAndEveryChangeLogsTheMissingLinks) {
  load(pauseScene(GetParam().options));
  tapPause();
  EXPECT_EQ(runtime().timeScale(), 0.0f);
  EXPECT_TRUE(ads.bannerShown());
  EXPECT_TRUE(panelShown());
  tapPause();
  EXPECT_EQ(runtime().timeScale(), 1.0f);
  EXPECT_FALSE(ads.bannerShown());
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(logged(LogLevel::Error, kMissingLinks), 2u);
  // Null means the button has no Image to read. Otherwise one missing sprite stops both pictures:
  // with just "q" given for playing, the second tap still leaves "start".
  if (GetParam().picture) {
    EXPECT_EQ(buttonPicture(), GetParam().picture);
  }
}

LinkCase linkCase(const char* name, std::string fields, bool image) {
  ButtonOptions options;
  options.fields = std::move(fields);
  options.image = image;
  return LinkCase{name, options, image ? "start" : nullptr};
}

INSTANTIATE_TEST_SUITE_P(
    Links, MissingLinkTest,
    ::testing::Values(
        linkCase("no_image", R"("useEvent":true,"pausedSprite":"p","playingSprite":"q")", false),
        linkCase("no_paused_picture", R"("useEvent":true,"playingSprite":"q")", true),
        linkCase("no_playing_picture", R"("useEvent":true,"pausedSprite":"p")", true)),
    [](const auto& info) { return std::string(info.param.name); });

// The button's own picture and the time scale still change, because useEvent governs just the
// message to the menu.
TEST_F(PauseTest, WithoutUseEventThePanelIsNotTold) {
  ButtonOptions options;
  options.fields = R"("pausedSprite":"play_icon","playingSprite":"pause_icon")";
  load(pauseScene(options));
  tapPause();
  EXPECT_EQ(runtime().timeScale(), 0.0f);
  EXPECT_EQ(buttonPicture(), "play_icon");
  EXPECT_FALSE(panelShown());
}

TEST_F(PauseTest, FirstPauseButtonWinsAndANewSceneHandsTheRoleOn) {
  const std::string twoButtons = R"({"objects":[
      {"name":"First","components":[{"kind":"PauseManager"}]},
      {"name":"Second","components":[{"kind":"PauseManager"}]}]})";
  load(twoButtons);
  ObjectHandle first = runtime().findActiveObject("First");
  // The second object stays in the scene but has lost its PauseManager, so the shared instance
  // keeps pointing at the first.
  EXPECT_FALSE(runtime().findActiveObject("Second")->getComponent<PauseManager>());
  EXPECT_EQ(runtime().shared<PauseManager::Shared>().instance, first->getComponent<PauseManager>());

  runtime().findFirst<PauseManager>()->TogglePause();
  ASSERT_TRUE(paused());
  // The status survives the scene change; the new scene's button flips it back.
  load(pauseScene(), "Level4");
  EXPECT_TRUE(paused());
  EXPECT_EQ(runtime().shared<PauseManager::Shared>().instance, runtime().findFirst<PauseManager>());
  // The status came over as paused, so the first tap on the new button resumes the game instead of
  // pausing it.
  tapPause();
  EXPECT_FALSE(paused());
  EXPECT_EQ(runtime().timeScale(), 1.0f);
  EXPECT_EQ(buttonPicture(), "pause_icon");
}

TEST_F(PauseTest, PanelMustBeADirectChild) {
  ButtonOptions options;
  options.menuChildren = R"({"name":"Inner","children":[{"name":"PauseMenuPanel"}]})";
  load(pauseScene(options));
  EXPECT_TRUE(runtime().findActiveObject("Canvas/PauseMenu/Inner/PauseMenuPanel"));
  tapPause();
  tapPause();
  EXPECT_EQ(runtime().timeScale(), 1.0f);
  EXPECT_TRUE(runtime().findActiveObject("Canvas/PauseMenu/Inner/PauseMenuPanel"));
  // The nested panel isn't found, so it stays visible throughout, and the error appears once in
  // total rather than once per tap.
  EXPECT_EQ(logged(LogLevel::Error, "PauseMenuPanel object not found."), 1u);
}

TEST_F(PauseTest, DisabledMenuIgnoresPausesUntilEnabledAgain) {
  load(pauseScene());
  PausePanel& menu = *runtime().findFirst<PausePanel>();
  menu.setEnabled(false);
  tapPause();
  EXPECT_FALSE(panelShown());
  // Brings the status back to running while the menu is still disabled, so that the tap after
  // enabling is a pause and has to show the panel.
  tapPause();
  menu.setEnabled(true);
  tapPause();
  EXPECT_TRUE(panelShown());
}

TEST_F(PauseTest, RemovedMenuIsNoLongerCalled) {
  load(pauseScene());
  runtime().findActiveObject("Canvas/PauseMenu")->remove();
  tapPause();
  EXPECT_TRUE(paused());
  // No callback to the removed menu may remain in the shared event, or a later pause would call
  // into an object that is gone.
  EXPECT_TRUE(runtime().shared<PauseManager::Shared>().pauseEvent.empty());
}

TEST_F(PauseTest, ResumeWithoutAPauseButtonStillRunsTheGame) {
  // Paused in an earlier scene; this one has the pause menu but no button.
  ButtonOptions options;
  const std::string menuOnly = R"({"objects":[{"name":"Canvas","children":[
      {"name":"PauseMenu","components":[{"kind":"PauseMenuExample"}],"children":[)" +
                               options.menuChildren + "]}]}]}";
  load(menuOnly);
  // Sets the status directly, as there is no button to tap.
  PauseManager::Status(runtime(), true);
  EXPECT_EQ(runtime().timeScale(), 0.0f);
  ASSERT_TRUE(runtime().findFirst<PausePanel>());
  runtime().findFirst<PausePanel>()->ResumeGame();
  EXPECT_FALSE(paused());
  EXPECT_EQ(runtime().timeScale(), 1.0f);
  EXPECT_FALSE(ads.bannerShown());
  // One error for the pause above and one for the resume: without a button the links count as
  // missing at each change.
  EXPECT_EQ(logged(LogLevel::Error, kMissingLinks), 2u);
}

}  // namespace
}  // namespace tervanel
