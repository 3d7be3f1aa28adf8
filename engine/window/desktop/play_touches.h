#pragma once
// What the fingers on the screen do (and the mouse, whose held left button
// is one more finger): each goes down on a control, on the on-screen joystick
// or on nothing, and keeps what it took until it lifts. The pointers and what
// each holds are kept in one HeldPointers, which the interface's pressed
// looks read too.
//
// - A finger down on a control taps it through the interface's pointer path.
//   On an attack button it also holds that button while it stays down on it
//   (the controls hold the virtual button "Attack" meanwhile) and swings
//   again each time the last swing has struck; it lets go when the finger
//   lifts or slides off. Other controls
//   (the aim button, which holds "LT" from one tap to the next, among them)
//   take the tap only.
// - A finger down elsewhere may take the joystick (game/platform/joystick.h):
//   while it holds it, the knob follows the finger and gives the stick's
//   axes.
// Several fingers work at once: one on the joystick, one on a button.

#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/window/desktop/game_window.h"
#include "engine/window/desktop/held_pointers.h"

namespace tervanel {

class Joystick;
class Runtime;

class PlayTouches {
 public:
  explicit PlayTouches(Runtime& runtime);

  // One pointer event (down, move, up; others change nothing) of a window
  // whose drawing size is `windowPixels`; true when a press reached a
  // control.
  bool handle(const WindowEvent& event, glm::vec2 windowPixels);

  // Once a frame, before the game's: lets go of a joystick that is gone or
  // hidden, and swings again for a held attack button.
  void beforeFrame();

  // The joystick's axes ("Horizontal", "Vertical") while a finger holds it.
  glm::vec2 stick() const;
  // Whether a finger holds an attack button down.
  bool attackHeld() const;
  // Every held pointer, where it is and what it holds.
  const HeldPointers& pointers() const { return pointers_; }

 private:
  // Points are interface units (origin lower left) on a screen of `screen`
  // units; `pixel` is the same point in the window.
  bool down(std::int64_t pointer, glm::vec2 pixel, glm::vec2 point, glm::vec2 screen);
  void move(std::int64_t pointer, glm::vec2 pixel, glm::vec2 point, glm::vec2 screen);
  void up(std::int64_t pointer);

  Runtime& runtime_;
  HeldPointers pointers_;
};

}  // namespace tervanel
