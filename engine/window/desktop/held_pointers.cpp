/*
 * Keeps one record per pointer id in an ordered map: press creates or resets it, move changes only
 * its pixel, and release takes it out.
 */
#include "engine/window/desktop/held_pointers.h"

namespace tervanel {

HeldPointers::Held& HeldPointers::press(std::int64_t pointer, glm::vec2 pixel) {
  // The reference returned points into the map itself, so it stays good while other pointers come
  // and go, until this entry is erased.
  Held& held = held_[pointer];
  held = Held{};
  held.pixel = pixel;
  return held;
}

HeldPointers::Held* HeldPointers::move(std::int64_t pointer, glm::vec2 pixel) {
  const auto found = held_.find(pointer);
  if (found == held_.end()) return nullptr;
  found->second.pixel = pixel;
  return &found->second;
}

std::optional<HeldPointers::Held> HeldPointers::release(std::int64_t pointer) {
  const auto found = held_.find(pointer);
  if (found == held_.end()) return std::nullopt;
  Held held = std::move(found->second);
  held_.erase(found);
  return held;
}

std::vector<glm::vec2> HeldPointers::positions() const {
  std::vector<glm::vec2> out;
  out.reserve(held_.size());
  for (const auto& [pointer, held] : held_) out.push_back(held.pixel);
  return out;
}

}  // namespace tervanel
