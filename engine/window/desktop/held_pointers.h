#pragma once
// The pointers held down on the window: each finger, and the mouse while its
// left button is down (one more finger). For each, where it is now and what
// it took when it went down: the on-screen joystick, or a control it keeps
// holding (an attack button), or nothing. The interface draws the control
// under any held pointer pressed; the touches (play_touches.h) decide what a
// pointer takes and when it lets go.

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <vector>

#include "game/platform/handles.h"

namespace tervanel {

class Joystick;

class HeldPointers {
 public:
  struct Held {
    glm::vec2 pixel{0.0f};   // window pixels, origin top left
    Ref<Joystick> joystick;  // set while it holds the joystick
    ObjectHandle button;     // set while it holds a control down
  };
  using Map = std::map<std::int64_t, Held>;

  // The pointer goes down: held from now at `pixel`, holding nothing yet. One
  // already held (its lift was lost) starts over.
  Held& press(std::int64_t pointer, glm::vec2 pixel);
  // A held pointer moves; nullptr, and nothing changes, for one not held.
  Held* move(std::int64_t pointer, glm::vec2 pixel);
  // The pointer lifts: what it held, or nullopt when it was not held.
  std::optional<Held> release(std::int64_t pointer);

  // The held pointers by id, lowest first.
  Map& all() { return held_; }
  const Map& all() const { return held_; }
  // Where they are, in window pixels, in the order of their ids.
  std::vector<glm::vec2> positions() const;

 private:
  Map held_;
};

}  // namespace tervanel
