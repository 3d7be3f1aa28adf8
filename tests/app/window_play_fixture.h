#pragma once
// A played game under SDL's dummy video driver, driven by injected window
// events and fixed frames of 1/60 s, so that a run is the same whatever the
// machine's speed: the window tests' shared fixture. It opens the game at the
// splash, at the menu or in a level, steps frames, finds where an interface
// element is drawn, taps, drags and presses keys there, and reads pixels.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/play_session.h"
#include "engine/interface/ui/interface_hit.h"
#include "engine/interface/ui/menu_screen.h"
#include "game/frontend/menu_camera_glide.h"
#include "game/platform/localization.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "support/temp_dir.h"

namespace tervanel::test_support {

// A language to play in: its stored flag ("English", "Arapca", ...) and the
// localization kit's language.
struct PlayedLanguage {
  std::string flag;
  SystemLanguage kit;
};

class WindowPlayTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  // The window's size where a test checks pixels or a layout that holds at
  // this size only.
  static constexpr glm::ivec2 kFullSize{1280, 720};
  // Elsewhere a small window keeps the frames cheap; the interface scales to it.
  static constexpr glm::ivec2 kSmallSize{640, 360};

  // The game as it starts, at the splash.
  void openGame(glm::ivec2 size = kSmallSize) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    PlayOptions options;
    options.content = TERVANEL_CONTENT_DIR;
    options.saveFolder = save.path();
    options.seed = 1;
    options.quiet = true;
    options.fixedFrameSeconds = kFrame;
    options.window.width = size.x;
    options.window.height = size.y;
    if (frameSeconds) {
      options.fixedFrameSeconds.reset();
      options.frameSeconds = frameSeconds;
    }
    std::string error;
    play = PlaySession::open(options, echo, error, std::move(recording));
    ASSERT_NE(play, nullptr) << error;
    // The full-screen ads' placeholder would cover what the tests look at
    // as a level starts; the ads' own test gives it its time.
    play->game().ads().setInterstitialSeconds(0.0);
    if (language) {
      // As the language screen leaves it: the chosen flag 1, the others 0.
      for (const char* flag : {"Turkce", "English", "Arapca", "Rusca", "Spanish", "Urduca"}) {
        play->runtime().settings().set(flag, language->flag == flag ? 1 : 0);
      }
      LocalizationService::of(play->runtime()).setCurrentLanguage(language->kit);
    }
  }

  // The language the game is played in from the next openGame (also through
  // openMenu and startLevel): English unless a test chooses another, or none
  // (the machine's, as a first start finds it).
  std::optional<PlayedLanguage> language = PlayedLanguage{"English", SystemLanguage::English};

  // The game at the menu without waiting out the splash: "Menu" loaded as
  // the splash loads it at its end, and two frames played.
  void openMenu(glm::ivec2 size = kSmallSize) {
    openGame(size);
    if (!play) return;
    play->runtime().scenes().loadScene("Menu");
    ASSERT_EQ(play->runtime().activeSceneName(), "Menu");
    frames(2);
  }

  // Straight into a level, as a level button would after the menu, with the
  // joystick mode the settings screen leaves in the store.
  void startLevel(std::string_view level, bool dynamicJoystick, glm::ivec2 size = kSmallSize) {
    openGame(size);
    if (!play) return;
    play->runtime().settings().set("DinamikJoystikAcik", dynamicJoystick ? 1 : 0);
    play->runtime().scenes().loadScene(level);
    frames(2);
    hideMountButtonWithoutRectangle();
  }

  // The shipped levels' mount button has no rectangle of its own yet: it
  // would fill the screen, take every touch and hide the view below it.
  void hideMountButtonWithoutRectangle() {
    SceneObject* mount = object("Canvas/Controls/MountButton");
    if (mount && !mount->getComponent<RectTransform>()) mount->setActive(false);
  }

  // A menu screen brought onto the window as its navigation button does: the
  // menu camera sent to the screen's mount, and the view's slide waited out.
  void bringIntoView(std::string_view screen) {
    SceneObject* found = object(screen);
    ASSERT_NE(found, nullptr) << screen;
    const MenuScreen* menuScreen = found->getComponent<MenuScreen>().get();
    ASSERT_NE(menuScreen, nullptr) << screen;
    const SceneObject* mount = menuScreen->mount.get();
    ASSERT_NE(mount, nullptr) << screen;
    MenuCameraGlide* camera = play->runtime().findFirst<MenuCameraGlide>().get();
    ASSERT_NE(camera, nullptr);
    camera->SetMount("CameraMounts/" + mount->name());
    frames(60);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) ASSERT_TRUE(play->step());
  }

  // Plays frames until the scene is shown, at most `seconds` of game time.
  bool runUntilScene(std::string_view scene, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (play->runtime().activeSceneName() == scene) return true;
      if (!play->step()) return false;
    }
    return play->runtime().activeSceneName() == scene;
  }

  // Plays frames until the loading overlay is gone, at most `seconds`.
  bool runUntilLoadingScreenGone(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      if (!object("LoadingScreen")) return true;
      if (!play->step()) return false;
    }
    return object("LoadingScreen") == nullptr;
  }

  // The active object at that path, or nullptr.
  SceneObject* object(std::string_view path) {
    return play->runtime().findActiveObject(path).get();
  }
  // The same, which must be there.
  SceneObject* shown(std::string_view path) {
    SceneObject* found = object(path);
    EXPECT_NE(found, nullptr) << path;
    return found;
  }

  InterfaceScale scale() const {
    return InterfaceScale::forWindow(glm::vec2(play->window().size()));
  }
  // An interface point (units, origin lower left) as a window pixel.
  glm::vec2 toWindow(glm::vec2 units) const {
    const InterfaceScale s = scale();
    return {units.x * s.pixelsPerUnit, (s.layoutSize.y - units.y) * s.pixelsPerUnit};
  }
  // An interface element's rectangle in units.
  RectTransform::Rect rectOf(std::string_view path) {
    const SceneObject* found = shown(path);
    return found ? screenRectOf(*found, scale().layoutSize) : RectTransform::Rect{};
  }
  // The window pixel at a fraction of the element's rectangle, from its top left.
  glm::vec2 at(std::string_view path, glm::vec2 fraction) {
    const RectTransform::Rect rect = rectOf(path);
    return toWindow({rect.min.x + (rect.max.x - rect.min.x) * fraction.x,
                     rect.max.y - (rect.max.y - rect.min.y) * fraction.y});
  }
  // The window pixel at the centre of an interface element.
  glm::vec2 centreOf(std::string_view path) { return at(path, {0.5f, 0.5f}); }
  bool inWindow(glm::vec2 pixel) const {
    const glm::ivec2 size = play->window().size();
    return pixel.x >= 0.0f && pixel.y >= 0.0f && pixel.x < static_cast<float>(size.x) &&
           pixel.y < static_cast<float>(size.y);
  }

  // A finger (pointer 1 + n) or the mouse's left button (pointer 0).
  void press(glm::vec2 at, std::int64_t pointer = 0) {
    play->window().inject({WindowEvent::Kind::PointerDown, {}, at, pointer});
  }
  void drag(glm::vec2 to, std::int64_t pointer = 0) {
    play->window().inject({WindowEvent::Kind::PointerMove, {}, to, pointer});
  }
  void lift(glm::vec2 at, std::int64_t pointer = 0) {
    play->window().inject({WindowEvent::Kind::PointerUp, {}, at, pointer});
  }
  // Down and up within the next frame.
  void tap(glm::vec2 at, std::int64_t pointer = 0) {
    press(at, pointer);
    lift(at, pointer);
  }
  void keyDown(const std::string& key) {
    play->window().inject({WindowEvent::Kind::KeyDown, key, {}, 0});
  }
  void keyUp(const std::string& key) {
    play->window().inject({WindowEvent::Kind::KeyUp, key, {}, 0});
  }
  // The window closed: the last frame ends the game, which then saves.
  void closeWindow() {
    play->window().inject({WindowEvent::Kind::Quit, {}, {}, 0});
    EXPECT_FALSE(play->step());
    EXPECT_TRUE(play->over());
    EXPECT_TRUE(play->quit());
    play.reset();
  }

  // The pixel of the last frame drawn.
  Color pixel(glm::vec2 where) const {
    return play->window().paint().pixel(static_cast<int>(where.x), static_cast<int>(where.y));
  }
  Color middlePixel() const {
    const glm::ivec2 size = play->window().size();
    return play->window().paint().pixel(size.x / 2, size.y / 2);
  }
  // The colour an element's Image is drawn in.
  Color imageColour(std::string_view path) {
    const SceneObject* found = shown(path);
    const Image* image = found ? found->getComponent<Image>().get() : nullptr;
    EXPECT_NE(image, nullptr) << path;
    if (!image) return {};
    auto channel = [](float c) { return static_cast<std::uint8_t>(std::lround(c * 255.0f)); };
    return {channel(image->color.r), channel(image->color.g), channel(image->color.b), 255};
  }
  static int distance(Color a, Color b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  }
  static int brightness(Color c) { return c.r + c.g + c.b; }

  // TERVANEL_CAPTURE_DIR=folder keeps the last frame as NAME.png, for the eye.
  void keep(const std::string& name) {
    const char* folder = std::getenv("TERVANEL_CAPTURE_DIR");
    if (!folder) return;
    std::string error;
    EXPECT_TRUE(
        play->window().paint().savePng(std::filesystem::path(folder) / (name + ".png"), error))
        << error;
  }

  glm::vec3 heroPosition() {
    SceneObject* hero = object("Hero");
    EXPECT_NE(hero, nullptr);
    return hero ? hero->worldPosition() : glm::vec3(0.0f);
  }

  TempDir save{"tervanel-window"};
  std::unique_ptr<PlaySession> play;
  // Set before openGame: where the timeline is printed, the recording the
  // session is written into, and frames of varying lengths instead of 1/60 s.
  std::ostream* echo = nullptr;
  std::unique_ptr<SessionRecording> recording;
  std::function<float()> frameSeconds;
};

}  // namespace tervanel::test_support
