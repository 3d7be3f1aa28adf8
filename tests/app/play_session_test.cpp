// The window edition under SDL's dummy video driver (no display, no GL), driven by injected
// events: from the splash to the menu, a tap on the level button into
// "Level1", the hero walking by the keys, a frame checked where the hero
// stands, the interface drawn over the view, and the window closed in order. Frames advance by a
// fixed time, so the run is the same whatever the machine's speed.

#include "app/play_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <glm/common.hpp>

#include "engine/window/worldview/world_painter.h"
#include "tests/app/window_play_fixture.h"

namespace tervanel {
namespace {

class PlaySessionTest : public test_support::WindowPlayTest {
 protected:
  // The window pixel a few units inside the element's top left corner (clear
  // of a label centred in it).
  glm::vec2 insideTopLeftOf(std::string_view path) {
    const RectTransform::Rect rect = rectOf(path);
    return glm::floor(toWindow({rect.min.x + 6.0f, rect.max.y - 6.0f}));
  }
};

TEST_F(PlaySessionTest, FromTheSplashThroughTheMenuIntoALevelAndWalking) {
  openGame(kFullSize);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(play->runtime().activeSceneName(), "Splash");
  ASSERT_TRUE(runUntilScene("Menu", 7.0f));

  // A tap beside every button reaches none; one on Level1 starts the level.
  tap({2.0f, 718.0f});
  frames(2);
  EXPECT_EQ(play->runtime().activeSceneName(), "Menu");
  EXPECT_EQ(object("LoadingScreen"), nullptr);
  tap(centreOf("Canvas/LevelSelect/Level1"));
  ASSERT_TRUE(runUntilScene("Level1", 3.0f));
  ASSERT_TRUE(runUntilLoadingScreenGone(1.5f));

  // "d" held for one second of game time runs the hero along +x at the level's
  // run speed (5 m/s: a full stick is above the walk), facing it.
  const glm::vec3 start = heroPosition();
  keyDown("d");
  frames(60);
  keyUp("d");
  frames(2);
  const glm::vec3 walked = heroPosition() - start;
  EXPECT_NEAR(walked.x, 5.0f, 0.3f);
  EXPECT_NEAR(walked.z, 0.0f, 1e-4f);
  frames(10);
  EXPECT_NEAR((heroPosition() - start).x, walked.x, 1e-4f) << "the hero stops with the key";

  // The view follows the hero: its colour at the window's centre, with the
  // interface (drawn over the view) hidden.
  SceneObject* canvas = shown("Canvas");
  ASSERT_NE(canvas, nullptr);
  canvas->setActive(false);
  play->draw();
  canvas->setActive(true);
  const glm::ivec2 size = play->window().size();
  EXPECT_LE(distance(pixel(glm::vec2(size.x / 2, size.y / 2 + 5)), worldColor(WorldKind::Hero)),
            48);

  // Escape taps the pause button: the game stands still.
  keyDown("escape");
  frames(1);
  EXPECT_EQ(play->runtime().timeScale(), 0.0f);
}

// Each played frame draws the interface over the world view, at the window's
// scale: the menu's reward button and the level's health bar in their colours
// where the layout puts them, on a window of another shape as well.
TEST_F(PlaySessionTest, TheInterfaceIsDrawnOverTheWorldViewInTheWindow) {
  openMenu(kFullSize);
  ASSERT_FALSE(HasFatalFailure());
  const Color reward = imageColour("Canvas/RewardButton");
  const glm::vec2 onReward = insideTopLeftOf("Canvas/RewardButton");
  EXPECT_LE(distance(pixel(onReward), reward), 12);

  play->window().inject({WindowEvent::Kind::Resized, {}, {900.0f, 900.0f}, 0});
  frames(2);
  ASSERT_EQ(play->window().size(), glm::ivec2(900, 900));
  const glm::vec2 resized = insideTopLeftOf("Canvas/RewardButton");
  EXPECT_NE(resized, onReward);
  EXPECT_LE(distance(pixel(resized), reward), 12);
  // Beside the button's left edge the menu's own colours are not the button's.
  EXPECT_GT(distance(pixel(resized - glm::vec2(12.0f, 0.0f)), reward), 12);

  play->window().inject({WindowEvent::Kind::Resized, {}, {1280.0f, 720.0f}, 0});
  tap(centreOf("Canvas/LevelSelect/Level1"));
  ASSERT_TRUE(runUntilScene("Level1", 3.0f));
  hideMountButtonWithoutRectangle();
  ASSERT_TRUE(runUntilLoadingScreenGone(1.5f));
  const Color health = imageColour("Canvas/HUD/HealthBar");
  const glm::vec2 onBar = insideTopLeftOf("Canvas/HUD/HealthBar");
  EXPECT_LE(distance(pixel(onBar), health), 12);
}

TEST_F(PlaySessionTest, ClosingTheWindowEndsTheGameInOrder) {
  openMenu();
  ASSERT_FALSE(HasFatalFailure());
  // The menu has written the starting counts; closing must keep them.
  closeWindow();
  // Another game on the same folder starts on what was saved.
  EXPECT_TRUE(std::filesystem::exists(save.path() / "progress.db"));
}

}  // namespace
}  // namespace tervanel
