#pragma once
// Drags on the models a menu shows (engine/window/desktop/viewer_models.h), from the
// window's pointer events: a press that no control took begins on the model
// drawn under it, or on nothing where models are shown but none is under it;
// while the pointer that pressed is held, its movement is the pointer's
// "Mouse X" and "Mouse Y" for the coming frame (interface units, right and up
// positive, every move of the frame summed); lifting it ends the drag. Only
// one pointer drags at a time. Where no model is shown, presses do not reach
// the world's pointer at all.

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>

#include "engine/window/desktop/game_window.h"

namespace tervanel {

class MenuView;
class Runtime;

class ModelDrag {
 public:
  // One window event; `view` tells which models are shown, `tapReached`
  // whether this press already reached a control of the interface.
  // `windowPixels` is the window's drawing size.
  void handle(Runtime& runtime, const MenuView& view, const WindowEvent& event,
              glm::vec2 windowPixels, bool tapReached);
  // After each game frame, which has read the movement.
  void afterFrame() { moved_ = glm::vec2(0.0f); }

  bool held() const { return pointer_.has_value(); }

 private:
  std::optional<std::int64_t> pointer_;  // the pointer that pressed
  glm::vec2 last_{0.0f};                 // its last window position
  glm::vec2 moved_{0.0f};                // its movement this frame, units
};

}  // namespace tervanel
