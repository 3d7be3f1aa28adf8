#pragma once
// The keyboard's state for one run: which keys go down in which frame. Fed
// by scenario steps (and by a window's key events), read through
// Keyboard::GetKeyDown.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace tervanel {

class World;

class KeyboardState {
 public:
  static KeyboardState& of(World& world);

  // A key name: a lowercase letter or digit, or one of the named keys
  // ("space", "return", "escape", "tab", "backspace", "up", "down", "left", "right").
  static bool isKeyName(std::string_view key);

  // The key goes down in the next frame that begins: the one about to run
  // between frames, the following one during a frame. Reported ("key k down").
  // False, and nothing pressed, for a name that is no key.
  bool press(World& world, std::string_view key);
  bool wentDown(World& world, std::string_view key) const;

 private:
  std::map<std::string, std::uint64_t, std::less<>> downInFrame_;
};

}  // namespace tervanel
