#pragma once
// The keyboard: keys by name ("k", "space"), each going down in one frame.
// The run's keyboard is reached through Keyboard::of(world).

#include <string_view>

namespace tervanel {

class World;

class Keyboard {
 public:
  static Keyboard& of(World& world);

  // True during the frame in which the key went down.
  virtual bool GetKeyDown(std::string_view key) const = 0;

 protected:
  ~Keyboard() = default;  // the world owns the keyboard
};

}  // namespace tervanel
