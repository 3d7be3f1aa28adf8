#pragma once
// The game's interface drawn over what a paint target already shows (the
// window's world view): laid out on the screen the taps use (720 units tall,
// as wide as the target's shape; see InterfaceScale) and scaled to the
// target's pixels, by the same picture code as screen captures.

#include <glm/vec2.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/window/desktop/paint_target.h"

namespace tervanel {

class InterfaceFonts;
class InterfacePicture;
class InterfaceSprites;
class Runtime;

class InterfaceOverlay {
 public:
  InterfaceOverlay();
  ~InterfaceOverlay();
  InterfaceOverlay(const InterfaceOverlay&) = delete;
  InterfaceOverlay& operator=(const InterfaceOverlay&) = delete;

  // Draws the runtime's shown widgets on the target, with the sprites of the
  // content's sprites/ folder; a control under one of `heldPointers` (target
  // pixels, origin top left) is drawn pressed. What cannot be drawn (no font,
  // a text that cannot be shaped, a sprite the folder lacks) is logged once
  // per run.
  void draw(Runtime& runtime, PaintTarget& target, const std::vector<glm::vec2>& heldPointers = {});

  // The number of items the last draw laid out.
  std::size_t lastItems() const { return lastItems_; }

 private:
  std::unique_ptr<InterfaceFonts> fonts_;
  std::unique_ptr<InterfaceSprites> sprites_;  // none for content held in memory
  std::unique_ptr<InterfacePicture> picture_;
  void* pictureRenderer_ = nullptr;  // the renderer picture_ draws on
  std::set<std::string> logged_;
  std::size_t lastItems_ = 0;
};

}  // namespace tervanel
