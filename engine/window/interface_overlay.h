#pragma once
// The game's interface drawn over what a paint target already shows (the
// window's world view): laid out on the screen the taps use (720 units tall,
// as wide as the target's shape; see InterfaceScale) and scaled to the
// target's pixels, by the same picture code as screen captures.

#include <memory>
#include <set>
#include <string>

#include "engine/window/paint_target.h"

namespace tervanel {

class InterfaceFonts;
class InterfacePicture;
class Runtime;

class InterfaceOverlay {
 public:
  InterfaceOverlay();
  ~InterfaceOverlay();
  InterfaceOverlay(const InterfaceOverlay&) = delete;
  InterfaceOverlay& operator=(const InterfaceOverlay&) = delete;

  // Draws the runtime's shown widgets on the target. What cannot be drawn
  // (no font, a text that cannot be shaped) is logged once per run.
  void draw(Runtime& runtime, PaintTarget& target);

  // The number of items the last draw laid out.
  std::size_t lastItems() const { return lastItems_; }

 private:
  std::unique_ptr<InterfaceFonts> fonts_;
  std::unique_ptr<InterfacePicture> picture_;
  void* pictureRenderer_ = nullptr;  // the renderer picture_ draws on
  std::set<std::string> logged_;
  std::size_t lastItems_ = 0;
};

}  // namespace tervanel
