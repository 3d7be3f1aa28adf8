/*
 * Keeps one map entry per pressed pointer, keyed by its id, which gives the positions their steady
 * order.
 */
#include "engine/window/held_pointers.h"

namespace tervanel {

void HeldPointers::handle(const WindowEvent& event) {
  switch (event.kind) {
    case WindowEvent::Kind::PointerDown:
      held_[event.pointer] = event.position;
      break;
    case WindowEvent::Kind::PointerMove:
      // Moves also come from pointers that are not pressed, such as a hovering mouse; operator[]
      // here would wrongly start a hold.
      if (const auto found = held_.find(event.pointer); found != held_.end()) {
        found->second = event.position;
      }
      break;
    case WindowEvent::Kind::PointerUp:
      held_.erase(event.pointer);
      break;
    default:
      break;
  }
}

std::vector<glm::vec2> HeldPointers::positions() const {
  std::vector<glm::vec2> out;
  out.reserve(held_.size());
  for (const auto& [pointer, position] : held_) out.push_back(position);
  return out;
}

}  // namespace tervanel
