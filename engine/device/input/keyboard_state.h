#pragma once
// The keyboard's state for one run: which keys go down in which frame, and
// the implementation of the Keyboard face. Fed by scenario steps (and by a
// window's key events), read through Keyboard::GetKeyDown.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "game/platform/keyboard.h"

namespace tervanel {

class World;

class KeyboardState final : public Keyboard {
 public:
  static KeyboardState& of(World& world);

  // A key name: a lowercase letter or digit, or one of the named keys
  // ("space", "return", "escape", "tab", "backspace", "up", "down", "left", "right").
  static bool isKeyName(std::string_view key);

  // The key goes down in the next frame that begins: the one about to run
  // between frames, the following one during a frame. Reported ("key k down").
  // False, and nothing pressed, for a name that is no key.
  bool press(World& world, std::string_view key);
  // True during the frame in which the key went down.
  bool GetKeyDown(std::string_view key) const override;

 private:
  World* world_ = nullptr;  // set by KeyboardState::of
  std::map<std::string, std::uint64_t, std::less<>> downInFrame_;
};

}  // namespace tervanel
