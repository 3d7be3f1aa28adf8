// The window edition under SDL's dummy video driver (no display, no GL), driven by injected
// events: from the splash to the menu, a tap on the level button into
// "Level1", the hero walking by the keys, a frame checked where the hero
// stands, the interface drawn over the view, and the window closed in order. Frames advance by a
// fixed time, so the run is the same whatever the machine's speed.

#include "app/play_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "engine/ui/interface_hit.h"
#include "engine/worldview/world_painter.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"
#include "support/temp_dir.h"

namespace tervanel {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class PlaySessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    PlayOptions options;
    options.content = TERVANEL_CONTENT_DIR;
    options.saveFolder = save.path();
    options.seed = 1;
    options.quiet = true;
    options.fixedFrameSeconds = kFrame;
    std::string error;
    play = PlaySession::open(options, nullptr, error);
    ASSERT_NE(play, nullptr) << error;
  }

  // Runs frames until the scene is shown, at most `seconds` of game time.
  bool runUntilScene(std::string_view scene, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (play->runtime().activeSceneName() == scene) return true;
      if (!play->step()) return false;
    }
    return play->runtime().activeSceneName() == scene;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(play->step());
  }

  // The window pixel at the centre of an interface element.
  glm::vec2 centreOf(std::string_view path) {
    const InterfaceScale scale = InterfaceScale::forWindow(glm::vec2(play->window().size()));
    SceneObject* object = play->runtime().findActiveObject(path).get();
    EXPECT_NE(object, nullptr) << path;
    if (!object) return {};
    const RectTransform::Rect rect = screenRectOf(*object, scale.layoutSize);
    const glm::vec2 centre = (rect.min + rect.max) * 0.5f;
    return {centre.x * scale.pixelsPerUnit, (scale.layoutSize.y - centre.y) * scale.pixelsPerUnit};
  }

  void tap(glm::vec2 at) {
    play->window().inject({WindowEvent::Kind::PointerDown, {}, at, 0});
    play->window().inject({WindowEvent::Kind::PointerUp, {}, at, 0});
  }

  // The window pixel a few units inside the element's top left corner (clear
  // of a label centred in it), and the colour its Image is drawn in.
  glm::ivec2 insideTopLeftOf(std::string_view path) {
    const InterfaceScale scale = InterfaceScale::forWindow(glm::vec2(play->window().size()));
    SceneObject* object = play->runtime().findActiveObject(path).get();
    EXPECT_NE(object, nullptr) << path;
    if (!object) return {};
    const RectTransform::Rect rect = screenRectOf(*object, scale.layoutSize);
    const glm::vec2 units{rect.min.x + 6.0f, scale.layoutSize.y - rect.max.y + 6.0f};
    return glm::ivec2(units * scale.pixelsPerUnit);
  }
  Color imageColour(std::string_view path) {
    SceneObject* object = play->runtime().findActiveObject(path).get();
    const Image* image = object ? object->getComponent<Image>().get() : nullptr;
    EXPECT_NE(image, nullptr) << path;
    if (!image) return {};
    auto channel = [](float c) { return static_cast<std::uint8_t>(std::lround(c * 255.0f)); };
    return {channel(image->color.r), channel(image->color.g), channel(image->color.b), 255};
  }
  static int distance(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }

  // The shipped levels' mount button has no RectTransform yet, so it fills
  // the screen and hides the view below it; hidden here while that is so.
  void hideMountButtonWithoutRectangle() {
    SceneObject* mount = play->runtime().findActiveObject("Canvas/Controls/MountButton").get();
    if (mount && !mount->getComponent<RectTransform>()) mount->setActive(false);
  }

  glm::vec3 heroPosition() {
    SceneObject* hero = play->runtime().findActiveObject("Hero").get();
    EXPECT_NE(hero, nullptr);
    return hero ? hero->worldPosition() : glm::vec3(0.0f);
  }

  test_support::TempDir save{"tervanel-play"};
  std::unique_ptr<PlaySession> play;
};

TEST_F(PlaySessionTest, FromTheSplashThroughTheMenuIntoALevelAndWalking) {
  EXPECT_EQ(play->runtime().activeSceneName(), "Splash");
  ASSERT_TRUE(runUntilScene("Menu", 7.0f));

  // A tap beside every button reaches none; one on Level1 starts the level.
  tap({2.0f, 718.0f});
  frames(2);
  EXPECT_EQ(play->runtime().activeSceneName(), "Menu");
  EXPECT_EQ(play->runtime().findActiveObject("LoadingScreen").get(), nullptr);
  tap(centreOf("Canvas/LevelSelect/Level1"));
  ASSERT_TRUE(runUntilScene("Level1", 3.0f));
  frames(90);  // the overlay fades out

  // "d" held for one second of game time runs the hero along +x at the level's
  // run speed (5 m/s: a full stick is above the walk), facing it.
  const glm::vec3 start = heroPosition();
  play->window().inject({WindowEvent::Kind::KeyDown, "d", {}, 0});
  frames(60);
  play->window().inject({WindowEvent::Kind::KeyUp, "d", {}, 0});
  frames(2);
  const glm::vec3 walked = heroPosition() - start;
  EXPECT_NEAR(walked.x, 5.0f, 0.3f);
  EXPECT_NEAR(walked.z, 0.0f, 1e-4f);
  frames(10);
  EXPECT_NEAR((heroPosition() - start).x, walked.x, 1e-4f) << "the hero stops with the key";

  // The view follows the hero: its colour at the window's centre, with the
  // interface (drawn over the view) hidden.
  SceneObject* canvas = play->runtime().findActiveObject("Canvas").get();
  ASSERT_NE(canvas, nullptr);
  canvas->setActive(false);
  play->draw();
  canvas->setActive(true);
  const glm::ivec2 size = play->window().size();
  const Color centre = play->window().paint().pixel(size.x / 2, size.y / 2 + 5);
  const Color hero = worldColor(WorldKind::Hero);
  EXPECT_LE(std::abs(centre.r - hero.r) + std::abs(centre.g - hero.g) + std::abs(centre.b - hero.b),
            48);

  // Escape taps the pause button: the game stands still.
  play->window().inject({WindowEvent::Kind::KeyDown, "escape", {}, 0});
  frames(1);
  EXPECT_EQ(play->runtime().timeScale(), 0.0f);
}

// Each played frame draws the interface over the world view, at the window's
// scale: the menu's reward button and the level's health bar in their colours
// where the layout puts them, on a window of another shape as well.
TEST_F(PlaySessionTest, TheInterfaceIsDrawnOverTheWorldViewInTheWindow) {
  ASSERT_TRUE(runUntilScene("Menu", 7.0f));
  frames(2);
  const Color reward = imageColour("Canvas/RewardButton");
  const glm::ivec2 onReward = insideTopLeftOf("Canvas/RewardButton");
  EXPECT_LE(distance(play->window().paint().pixel(onReward.x, onReward.y), reward), 12);

  play->window().inject({WindowEvent::Kind::Resized, {}, {900.0f, 900.0f}, 0});
  frames(2);
  ASSERT_EQ(play->window().size(), glm::ivec2(900, 900));
  const glm::ivec2 resized = insideTopLeftOf("Canvas/RewardButton");
  EXPECT_NE(resized, onReward);
  EXPECT_LE(distance(play->window().paint().pixel(resized.x, resized.y), reward), 12);
  // Beside the button's left edge the menu's own colours are not the button's.
  EXPECT_GT(distance(play->window().paint().pixel(resized.x - 12, resized.y), reward), 12);

  play->window().inject({WindowEvent::Kind::Resized, {}, {1280.0f, 720.0f}, 0});
  tap(centreOf("Canvas/LevelSelect/Level1"));
  ASSERT_TRUE(runUntilScene("Level1", 3.0f));
  hideMountButtonWithoutRectangle();
  frames(90);  // the overlay fades out
  const Color health = imageColour("Canvas/HUD/HealthBar");
  const glm::ivec2 onBar = insideTopLeftOf("Canvas/HUD/HealthBar");
  EXPECT_LE(distance(play->window().paint().pixel(onBar.x, onBar.y), health), 12);
}

TEST_F(PlaySessionTest, ClosingTheWindowEndsTheGameInOrder) {
  ASSERT_TRUE(runUntilScene("Menu", 7.0f));
  // The menu has written the starting counts; closing must keep them.
  play->window().inject({WindowEvent::Kind::Quit, {}, {}, 0});
  EXPECT_FALSE(play->step());
  EXPECT_TRUE(play->over());
  EXPECT_TRUE(play->quit());
  play.reset();
  // Another game on the same folder starts on what was saved.
  EXPECT_TRUE(std::filesystem::exists(save / "progress.db"));
}

}  // namespace
}  // namespace tervanel
