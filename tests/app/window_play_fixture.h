#pragma once
// A played game under SDL's dummy video driver, driven by injected window
// events and fixed frames of 1/60 s, so that a run is the same whatever the
// machine's speed: the window and touch tests' shared fixture.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "app/play_session.h"
#include "engine/ui/interface_hit.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "support/temp_dir.h"

namespace tervanel::test_support {

class WindowPlayTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  // A small window keeps the frames cheap; the interface scales to it.
  void openGame(int width = 640, int height = 360) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    PlayOptions options;
    options.content = TERVANEL_CONTENT_DIR;
    options.saveFolder = save.path();
    options.seed = 1;
    options.quiet = true;
    options.fixedFrameSeconds = kFrame;
    options.window.width = width;
    options.window.height = height;
    std::string error;
    play = PlaySession::open(options, nullptr, error);
    ASSERT_NE(play, nullptr) << error;
  }

  // Straight into a level, as a level button would after the menu, with the
  // joystick mode the settings screen leaves in the store.
  void startLevel(std::string_view level, bool dynamicJoystick) {
    openGame();
    if (!play) return;
    play->runtime().settings().set("DinamikJoystikAcik", dynamicJoystick ? 1 : 0);
    play->runtime().scenes().loadScene(level);
    frames(2);
    // The shipped levels' mount button has no rectangle of its own yet: it
    // would fill the screen and take every touch.
    SceneObject* mount = object("Canvas/Controls/MountButton");
    if (mount && !mount->getComponent<RectTransform>()) mount->setActive(false);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(play->step());
  }

  SceneObject* object(std::string_view path) {
    return play->runtime().findActiveObject(path).get();
  }

  InterfaceScale scale() { return InterfaceScale::forWindow(glm::vec2(play->window().size())); }
  // An interface point (units, origin lower left) as a window pixel.
  glm::vec2 toWindow(glm::vec2 units) {
    const InterfaceScale s = scale();
    return {units.x * s.pixelsPerUnit, (s.layoutSize.y - units.y) * s.pixelsPerUnit};
  }
  // The window pixel at the centre of an interface element.
  glm::vec2 centreOf(std::string_view path) {
    SceneObject* found = object(path);
    EXPECT_NE(found, nullptr) << path;
    if (!found) return {};
    const RectTransform::Rect rect = screenRectOf(*found, scale().layoutSize);
    return toWindow((rect.min + rect.max) * 0.5f);
  }

  // A finger (pointer 1 + n) or the mouse's left button (pointer 0).
  void press(glm::vec2 at, std::int64_t pointer) {
    play->window().inject({WindowEvent::Kind::PointerDown, {}, at, pointer});
  }
  void drag(glm::vec2 to, std::int64_t pointer) {
    play->window().inject({WindowEvent::Kind::PointerMove, {}, to, pointer});
  }
  void lift(glm::vec2 at, std::int64_t pointer) {
    play->window().inject({WindowEvent::Kind::PointerUp, {}, at, pointer});
  }

  glm::vec3 heroPosition() {
    SceneObject* hero = object("Hero");
    EXPECT_NE(hero, nullptr);
    return hero ? hero->worldPosition() : glm::vec3(0.0f);
  }

  static int distance(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }

  TempDir save{"tervanel-window"};
  std::unique_ptr<PlaySession> play;
};

}  // namespace tervanel::test_support
