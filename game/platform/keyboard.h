#pragma once
// The keyboard: keys by name ("k", "space"), each going down in one frame.

#include <string_view>

namespace tervanel {

class World;

class Keyboard {
 public:
  // True during the frame in which the key went down.
  static bool GetKeyDown(World& world, std::string_view key);
};

}  // namespace tervanel
