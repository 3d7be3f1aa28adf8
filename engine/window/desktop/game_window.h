#pragma once
// The game's window: an SDL window with its renderer, the events a player
// makes in it (keys, mouse, touch, resizing, closing) as the game's own
// events, and the pacing of frames in real time.

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/window/desktop/paint_target.h"

namespace tervanel {

// Why no window can be opened here, or nothing when one can: no display
// named (neither DISPLAY nor WAYLAND_DISPLAY, and no SDL_VIDEODRIVER chosen),
// or the video system does not start.
std::optional<std::string> displayUnavailable();

struct WindowEvent {
  enum class Kind { Quit, Resized, KeyDown, KeyUp, PointerDown, PointerUp, PointerMove };
  Kind kind = Kind::Quit;
  // KeyDown, KeyUp: a lowercase letter or digit, or "space", "return",
  // "escape", "tab", "up", "down", "left", "right"; other keys are not passed on.
  std::string key;
  // Pointer events: window pixels from the top left; Resized: the new size.
  glm::vec2 position{0.0f};
  // Pointer events: which pointer (0 the mouse, 1 + n the touch finger n).
  std::int64_t pointer = 0;
};

struct WindowOptions {
  std::string title = "Tervanel";
  int width = 1280;
  int height = 720;
  bool vsync = true;
};

class GameWindow {
 public:
  // Opens the window, or nullptr with `error` set.
  static std::unique_ptr<GameWindow> open(const WindowOptions& options, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // The events since the last call, oldest first.
  std::vector<WindowEvent> pollEvents();
  // Puts an event in the window's queue as if the player had made it (tests,
  // tools): it comes out of pollEvents like a real one.
  void inject(const WindowEvent& event);

  // The drawing area's size in pixels.
  glm::ivec2 size() const;
  // Draws into the window; shown by present().
  PaintTarget& paint() { return *paint_; }
  void present();

 private:
  struct Impl;
  explicit GameWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<PaintTarget> paint_;
};

// Real frame times for a game loop capped at `fps` frames per second: next()
// waits out what is left of the frame (when vsync has not already) and
// returns the real time since the previous call, at most kLongestFrame so that
// a stall does not throw the game forward.
class FramePacer {
 public:
  static constexpr float kLongestFrame = 0.1f;
  explicit FramePacer(int fps = 60);
  float next();

 private:
  std::uint64_t frequency_;
  std::uint64_t last_;
  std::uint64_t frameTicks_;
};

}  // namespace tervanel
