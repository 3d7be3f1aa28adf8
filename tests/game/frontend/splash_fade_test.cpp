#include "game/frontend/splash_fade.h"

#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

class SplashFadeTest : public ::testing::TestWithParam<float>, public GameFixture {
 protected:
  SplashFadeTest() {
    runtime().scenes().loadScene("Splash");
    image = runtime().findActiveObject("Canvas/SplashImage")->getComponent<Image>();
  }
  // Runs frames until game time reaches `t`, at the frame time under test.
  void runUntil(double t) {
    const float dt = GetParam();
    while (runtime().gameTime() + 1e-6 < t) runtime().frame(dt);
  }
  Ref<Image> image;
};

TEST_P(SplashFadeTest, FadesInHoldsFadesOutAndLoadsTheMenuAt585Seconds) {
  ASSERT_TRUE(image);
  EXPECT_EQ(image->visibleAlpha(), 1.0f);  // authored opacity, before the first frame
  runtime().frame(GetParam());
  // The start step hid the image before any frame was drawn.
  EXPECT_LT(image->drawnAlpha(), 0.05f);
  runUntil(1.5 + GetParam());
  EXPECT_NEAR(image->drawnAlpha(), 1.0f, 1e-4);
  runUntil(2.5 + GetParam());
  EXPECT_NEAR(image->drawnAlpha(), 1.0f, 1e-4);  // held until 2.5 s
  runUntil(2.5 + 2 * GetParam());
  EXPECT_LT(image->drawnAlpha(), 1.0f);  // fading out
  runUntil(5.85 - 1e-3);
  EXPECT_EQ(runtime().activeSceneName(), "Splash");
  EXPECT_GT(image->drawnAlpha(), 0.0f);  // the fade-out is not over when the menu is requested
  runUntil(5.85 + GetParam());
  EXPECT_EQ(runtime().activeSceneName(), "Menu");
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, SplashFadeTest, ::testing::Values(1.0f / 60.0f, 0.05f),
                         [](const auto& info) { return info.index == 0 ? "60fps" : "20fps"; });

TEST(SplashFadeFrozen, AtTimeScaleZeroTheFadeAndTheLoadStandStill) {
  GameFixture game;
  game.runtime().scenes().loadScene("Splash");
  Ref<Image> image = game.runtime().findActiveObject("Canvas/SplashImage")->getComponent<Image>();
  ASSERT_TRUE(image);
  game.frames(20, 0.05f);  // 1 s: two thirds into the fade-in
  const float halfway = image->drawnAlpha();
  ASSERT_GT(halfway, 0.5f);
  ASSERT_LT(halfway, 0.8f);
  game.runtime().setTimeScale(0.0f);
  game.frames(200, 0.05f);  // 10 s of frames without game time
  EXPECT_EQ(image->drawnAlpha(), halfway);
  EXPECT_EQ(game.runtime().activeSceneName(), "Splash");
  game.runtime().setTimeScale(1.0f);
  game.frames(96, 0.05f);  // game time 5.8 s
  EXPECT_EQ(game.runtime().activeSceneName(), "Splash");
  game.frames(2, 0.05f);  // game time 5.9 s
  EXPECT_EQ(game.runtime().activeSceneName(), "Menu");
}

TEST(SplashFadeAlone, WithoutAnImageItLogsAndLoadsNothing) {
  GameFixture game;
  game.content.addScene("Bare", R"({"objects":[{"name":"S","components":[
      {"kind":"SplashFade","fields":{"loadLevel":"Menu"}}]}]})");
  game.runtime().scenes().loadScene("Bare");
  game.frames(600);
  EXPECT_EQ(game.runtime().activeSceneName(), "Bare");
  EXPECT_EQ(game.runtime().log().count("SplashFade has no splashImage."), 1u);
}

}  // namespace
}  // namespace tervanel
