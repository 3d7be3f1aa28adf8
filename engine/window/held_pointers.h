#pragma once
// The pointers held down in the window (the mouse's button, each touching
// finger) and where they are now, from the window's pointer events: the
// interface draws the control under a held pointer pressed.

#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <vector>

#include "engine/window/game_window.h"

namespace tervanel {

class HeldPointers {
 public:
  // A press starts holding its pointer, a move moves a held one, a release
  // ends it; other events change nothing.
  void handle(const WindowEvent& event);
  // Where the held pointers are, in window pixels, in the order of their ids.
  std::vector<glm::vec2> positions() const;

 private:
  std::map<std::int64_t, glm::vec2> held_;
};

}  // namespace tervanel
