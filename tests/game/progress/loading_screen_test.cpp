#include "game/progress/loading_screen.h"

#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/platform/log.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

class LoadingScreenTest : public ::testing::Test, public GameFixture {
 protected:
  LoadingScreenTest() {
    runtime().scenes().loadScene("Menu");
    frames(1);
  }
  Ref<LoadingScreen> overlay() { return runtime().shared<LoadingScreen::Shared>().instance; }
  float textAlpha() { return overlay()->text->color.a; }
  float panelAlpha() { return overlay()->panel->color.a; }
  Button& button(std::string_view path) {
    return *runtime().findObjectAnywhere(path)->getComponent<Button>();
  }
  // Runs frames until the overlay lets the new scene activate; returns how many.
  int framesUntilActivation(float dt = 1.0f / 60.0f) {
    int n = 0;
    while (!overlay()->loadingProcess().activationAllowed() && n < 10000) {
      runtime().frame(dt);
      ++n;
    }
    return n;
  }
  int overlayCount() {
    int count = 0;
    for (ObjectHandle h = runtime().findObjectAnywhere("LoadingScreen"); h;) {
      ++count;
      h->setName("counted");
      h = runtime().findObjectAnywhere("LoadingScreen");
    }
    return count;
  }
};

TEST_F(LoadingScreenTest, FadesInSwapsAtFullOpacityAndFadesOutAtSixtyFrames) {
  LoadingScreen::LoadScene(runtime(), "Level1");
  ASSERT_TRUE(overlay());
  EXPECT_EQ(textAlpha(), 0.0f);
  EXPECT_TRUE(overlay()->sceneObject().keptAcrossScenes());
  frames(24);
  EXPECT_NEAR(textAlpha(), 0.5f, 1e-4);  // 1.25 per second of game time
  EXPECT_NEAR(panelAlpha(), textAlpha(), 1e-6);
  EXPECT_EQ(runtime().activeSceneName(), "Menu");
  // 1 is reached after 0.8 s: 48 frames, give or take the rounding of float sums.
  const int fadeIn = 24 + framesUntilActivation();
  EXPECT_NEAR(fadeIn, 48, 1);
  EXPECT_GE(textAlpha(), 1.0f);
  EXPECT_LT(textAlpha() - 1.25f / 60.0f, 1.0f);  // the frame before was still below 1
  // The scene swaps at the end of that same frame.
  EXPECT_TRUE(overlay()->loadingProcess().isDone());
  EXPECT_EQ(runtime().activeSceneName(), "Level1");
  // And back down over the new scene, then the overlay hides itself.
  int fadeOut = 0;
  while (overlay()->sceneObject().activeSelf() && fadeOut < 1000) {
    runtime().frame(1.0f / 60.0f);
    ++fadeOut;
  }
  EXPECT_NEAR(fadeOut, 48, 1);
  EXPECT_LE(textAlpha(), 0.0f);
  EXPECT_EQ(runtime().timeScale(), 1.0f);
}

TEST_F(LoadingScreenTest, OpacityIsNotClampedWhenAFrameCrossesOne) {
  LoadingScreen::LoadScene(runtime(), "Level1");
  frames(2, 0.3f);
  EXPECT_NEAR(textAlpha(), 0.75f, 1e-5);
  EXPECT_EQ(runtime().activeSceneName(), "Menu");
  frames(1, 0.3f);
  EXPECT_NEAR(textAlpha(), 1.125f, 1e-5);  // 1 is crossed mid-frame, kept unclamped
  EXPECT_EQ(runtime().activeSceneName(), "Level1");
  frames(2, 0.3f);
  EXPECT_NEAR(textAlpha(), 0.375f, 1e-5);
  EXPECT_TRUE(overlay()->sceneObject().activeSelf());
  frames(1, 0.4f);
  EXPECT_FALSE(overlay()->sceneObject().activeSelf());
  EXPECT_NEAR(textAlpha(), -0.125f, 1e-5);
  // The next fade-in starts from where the last one ended.
  LoadingScreen::LoadScene(runtime(), "Menu");
  frames(1, 0.1f);
  EXPECT_NEAR(textAlpha(), 0.0f, 1e-5);
}

// 0.25 a frame (1.25 per second, 0.2 s frames) lands on 1 exactly: full
// opacity lets the scene in at that frame, not one later.
TEST_F(LoadingScreenTest, OpacityLandingOnOneSwapsInThatFrame) {
  LoadingScreen::LoadScene(runtime(), "Level1");
  frames(3, 0.2f);
  EXPECT_EQ(textAlpha(), 0.75f);
  EXPECT_EQ(runtime().activeSceneName(), "Menu");
  frames(1, 0.2f);
  EXPECT_EQ(textAlpha(), 1.0f);
  EXPECT_EQ(runtime().activeSceneName(), "Level1");
}

TEST_F(LoadingScreenTest, OfflineHoldsTheOverlayOpaqueAndTheGameFrozenUntilOnline) {
  device.online = false;
  LoadingScreen::LoadScene(runtime(), "Level1");
  framesUntilActivation();
  EXPECT_EQ(runtime().activeSceneName(), "Level1");
  EXPECT_EQ(runtime().timeScale(), 1.0f);  // the fade-in and the swap happen while offline
  frames(1);                               // first fade-out frame: the test freezes the game
  ObjectHandle offlinePanel = overlay()->NotConnected;
  EXPECT_EQ(runtime().timeScale(), 0.0f);
  EXPECT_TRUE(offlinePanel->activeSelf());
  const float held = textAlpha();
  frames(300);
  EXPECT_EQ(textAlpha(), held);
  EXPECT_TRUE(overlay()->sceneObject().activeSelf());
  EXPECT_EQ(runtime().timeScale(), 0.0f);

  device.online = true;
  frames(1);
  EXPECT_EQ(runtime().timeScale(), 1.0f);
  EXPECT_FALSE(offlinePanel->activeSelf());
  frames(60);
  EXPECT_FALSE(overlay()->sceneObject().activeSelf());
}

TEST_F(LoadingScreenTest, LaterRequestsReuseTheOneOverlay) {
  LoadingScreen::LoadScene(runtime(), "Level1");
  frames(120);
  const Ref<LoadingScreen> first = overlay();
  LoadingScreen::LoadScene(runtime(), "Menu");
  frames(120);
  EXPECT_EQ(overlay(), first);
  EXPECT_EQ(runtime().activeSceneName(), "Menu");
  EXPECT_EQ(overlayCount(), 1);
}

TEST_F(LoadingScreenTest, ASecondRequestWhileALoadIsPendingIsIgnored) {
  LoadingScreen::LoadScene(runtime(), "Level1");
  frames(10);
  LoadingScreen::LoadScene(runtime(), "Level2");
  EXPECT_EQ(
      runtime().log().count(LogLevel::Debug, "LoadingScreen is busy: request for Level2 ignored."),
      1u);
  std::vector<std::string> scenes;
  runtime().setSceneListener([&](const std::string& name) { scenes.push_back(name); });
  frames(200);
  EXPECT_EQ(scenes, (std::vector<std::string>{"Level1"}));
  // Once the new scene is active, a request is taken again, even mid fade-out.
  LoadingScreen::LoadScene(runtime(), "Menu");
  frames(200);
  EXPECT_EQ(runtime().activeSceneName(), "Menu");
}

TEST_F(LoadingScreenTest, AnUnknownSceneFadesTheOverlayAwayAndKeepsTheScene) {
  LoadingScreen::LoadScene(runtime(), "Level99");
  frames(200);
  EXPECT_EQ(runtime().activeSceneName(), "Menu");
  EXPECT_FALSE(overlay()->sceneObject().activeSelf());
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "Scene \"Level99\" not found: the game has none of that name."),
            1u);
}

// Taps on the scene's buttons while the overlay is shown: from the request,
// at opacity 0, until it hides itself over the new scene.
TEST_F(LoadingScreenTest, ButtonsBelowTheOverlayAreSwallowedUntilItHides) {
  std::vector<std::string> reports;
  runtime().setReportListener([&](const std::string& line) { reports.push_back(line); });
  ASSERT_TRUE(button("Canvas/LevelSelect/Level1").click());
  EXPECT_EQ(textAlpha(), 0.0f);
  EXPECT_FALSE(button("Canvas/GoldBox").click());
  EXPECT_EQ(reports.back(), "tap Canvas/GoldBox swallowed by LoadingScreen/Canvas/Panel");
  frames(24);
  EXPECT_FALSE(button("Canvas/GoldBox").click());
  EXPECT_EQ(stores.secure().get("CurrentMoney"), 0);

  framesUntilActivation();
  ASSERT_EQ(runtime().activeSceneName(), "Level1");
  frames(24);  // half-way through the fade-out
  EXPECT_FALSE(button("Canvas/PauseButton").click());
  EXPECT_EQ(runtime().timeScale(), 1.0f);
  frames(30);
  ASSERT_FALSE(overlay()->sceneObject().activeSelf());
  EXPECT_TRUE(button("Canvas/PauseButton").click());
  EXPECT_EQ(runtime().timeScale(), 0.0f);
}

TEST_F(LoadingScreenTest, TheRetryButtonAnswersWhileTheOfflinePanelCoversTheLevel) {
  device.online = false;
  LoadingScreen::LoadScene(runtime(), "Level1");
  framesUntilActivation();
  frames(1);
  ASSERT_EQ(runtime().timeScale(), 0.0f);
  Button& retry = button("LoadingScreen/Canvas/NotConnected/RetryButton");
  EXPECT_TRUE(retry.click());
  EXPECT_EQ(runtime().timeScale(), 0.0f);
  EXPECT_FALSE(button("Canvas/PauseButton").click());
  device.online = true;
  EXPECT_TRUE(retry.click());  // no frame needed: the tap runs the test
  EXPECT_EQ(runtime().timeScale(), 1.0f);
  EXPECT_FALSE(overlay()->NotConnected->activeSelf());
}

TEST_F(LoadingScreenTest, ARequestWhileTheGameIsFrozenIsIgnored) {
  runtime().setTimeScale(0.0f);  // a pause panel, or a finished level
  LoadingScreen::LoadScene(runtime(), "Level1");
  EXPECT_EQ(
      runtime().log().count(
          LogLevel::Debug,
          "LoadingScreen cannot fade in while the game is frozen: request for Level1 ignored."),
      1u);
  EXPECT_FALSE(overlay());
  EXPECT_TRUE(button("Canvas/GoldBox").click());
  runtime().setTimeScale(1.0f);
  frames(120);
  EXPECT_EQ(runtime().activeSceneName(), "Menu");

  // Frozen by the offline test too: the pending change waits for the network.
  device.online = false;
  LoadingScreen::LoadScene(runtime(), "Level1");
  framesUntilActivation();
  frames(1);
  ASSERT_EQ(runtime().timeScale(), 0.0f);
  LoadingScreen::LoadScene(runtime(), "Level2");
  device.online = true;
  frames(120);
  EXPECT_EQ(runtime().activeSceneName(), "Level1");
  EXPECT_FALSE(overlay()->sceneObject().activeSelf());
}

TEST_F(LoadingScreenTest, MissingTemplateMakesNoSceneChange) {
  ContentLibrary empty;
  empty.addScene("Only", R"({"objects":[{"name":"A"}]})");
  StandIns standIns;
  Runtime bare(registry, empty,
               standIns.fill(RuntimeServices{&stores.plain(), &stores.secure(), &device, &ads}));
  bare.scenes().loadScene("Only");
  LoadingScreen::LoadScene(bare, "Only");
  bare.frame(1.0f / 60.0f);
  EXPECT_EQ(bare.log().count(LogLevel::Error,
                             "The LoadingScreen template is missing: no scene change can be made."),
            1u);
  EXPECT_FALSE(bare.shared<LoadingScreen::Shared>().instance);
}

}  // namespace
}  // namespace tervanel
