/*
 * Lays the interface out afresh on each draw and paints it over the target. Fonts, sprites and the
 * picture are kept between draws, and the picture is tied to the renderer it was made on. Held
 * pointers are turned into layout units first, so that the layout can compare them with its
 * controls.
 */
#include "engine/window/desktop/interface_overlay.h"

#include <vector>

#include "engine/interface/canvas/interface_layout.h"
#include "engine/interface/canvas/interface_picture.h"
#include "engine/core/runtime/runtime.h"
#include "engine/window/desktop/play_controls.h"
#include "game/platform/log.h"

namespace tervanel {

InterfaceOverlay::InterfaceOverlay() : fonts_(std::make_unique<InterfaceFonts>()) {}

InterfaceOverlay::~InterfaceOverlay() = default;

void InterfaceOverlay::draw(Runtime& runtime, PaintTarget& target,
                            const std::vector<glm::vec2>& heldPointers) {
  if (!picture_ || pictureRenderer_ != target.renderer()) {
    picture_ = InterfacePicture::onRenderer(target.renderer(), target.pixelFormat());
    pictureRenderer_ = target.renderer();
  }
  // Tried on each draw until the content has a root folder; until then sprites_ stays null and the
  // picture is handed a null pointer.
  if (!sprites_ && !runtime.content().root().empty()) {
    sprites_ = std::make_unique<InterfaceSprites>(runtime.content().root() / "sprites");
  }
  const glm::vec2 pixels(static_cast<float>(target.width()), static_cast<float>(target.height()));
  const InterfaceScale scale = InterfaceScale::forWindow(pixels);
  std::vector<glm::vec2> held;
  held.reserve(heldPointers.size());
  for (const glm::vec2 pointer : heldPointers) held.push_back(scale.toLayout(pointer));
  const std::vector<InterfaceItem> items = layOutInterface(runtime, scale.layoutSize, held);
  lastItems_ = items.size();
  std::vector<std::string> problems;
  picture_->draw(items, scale.pixelsPerUnit, *fonts_, sprites_.get(), problems);
  for (const std::string& problem : problems) {
    if (logged_.insert(problem).second) runtime.log().error("Window: " + problem + ".");
  }
}

}  // namespace tervanel
