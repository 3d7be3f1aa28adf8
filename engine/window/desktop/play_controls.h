#pragma once
// A player's keys, mouse and touches, turned into the game's input: the
// joystick axes from WASD and the arrow keys, the virtual buttons from their
// keys (each key taps the on-screen button that does the same, so a covered
// or disabled button does nothing here either), and the fingers and the
// mouse through PlayTouches: taps and held attack buttons on the interface,
// the on-screen joystick elsewhere. The keys' and the joystick's axes add
// up, each axis held to -1 … 1.

#include <glm/vec2.hpp>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/window/desktop/game_window.h"
#include "engine/window/desktop/play_touches.h"

namespace tervanel {

class HeadlessInput;
class Runtime;

// One key's action, as the help line and docs/window.md list them.
struct KeyBinding {
  std::string_view keys;    // "w / up"
  std::string_view action;  // "walk forward"
};

// How the interface, laid out for a screen kReferenceHeight units tall,
// stands in a window: the scale from units to pixels and the layout's size.
struct InterfaceScale {
  static constexpr float kReferenceHeight = 720.0f;
  float pixelsPerUnit = 1.0f;
  glm::vec2 layoutSize{1280.0f, 720.0f};

  static InterfaceScale forWindow(glm::vec2 windowPixels);
  // A window pixel (origin top left) as a layout point (origin lower left).
  glm::vec2 toLayout(glm::vec2 windowPixel) const;
};

class PlayControls {
 public:
  PlayControls(Runtime& runtime, HeadlessInput& input);

  static const std::vector<KeyBinding>& keyBindings();
  // "Keys: w a s d / arrows walk, space attack, ..." in one line.
  static std::string helpLine();

  // Applies one window event; `windowPixels` is the window's drawing size.
  void handle(const WindowEvent& event, glm::vec2 windowPixels);
  // Whether the last pointer press reached a control.
  bool lastTapReached() const { return lastTapReached_; }
  // Once a frame, before the game's: what the held fingers do.
  void beforeFrame();
  const PlayTouches& touches() const { return touches_; }
  // The held pointers (fingers, the mouse's held button): the interface
  // draws the controls under them pressed.
  const HeldPointers& pointers() const { return touches_.pointers(); }

 private:
  void keyDown(const std::string& key);
  void keyUp(const std::string& key);
  void updateAxes();
  bool tapButton(std::string_view path);
  void attack(std::string_view operation);
  void pointer(const WindowEvent& event, glm::vec2 windowPixels);
  void updateAttackButton();

  Runtime& runtime_;
  HeadlessInput& input_;
  PlayTouches touches_;
  std::set<std::string, std::less<>> held_;
  bool lastTapReached_ = false;
  // The interface's size in units at the last event: where a key's button is.
  glm::vec2 screen_{InterfaceScale().layoutSize};
};

}  // namespace tervanel
