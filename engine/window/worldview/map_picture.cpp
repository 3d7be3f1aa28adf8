/*
 * Paints the level into a picture of its own and copies that onto the target, inside the map
 * panel. The panel's rectangle is in layout units with y upwards, so it is inset, scaled to pixels
 * and flipped on the way. The picture is kept between calls and made anew only when its size in
 * pixels changes.
 */
#include "engine/window/worldview/map_picture.h"

#include <algorithm>
#include <cmath>

#include "engine/window/desktop/play_controls.h"
#include "engine/core/runtime/runtime.h"
#include "engine/interface/ui/interface_hit.h"
#include "engine/window/worldview/world_painter.h"
#include "engine/window/worldview/world_scene.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

// The map keeps clear of the panel's frame and its close button.
constexpr float kInset = 0.12f;

}  // namespace

bool MapPicture::draw(const Runtime& runtime, PaintTarget& target) {
  const SceneObject* panel = runtime.findActiveObject("Canvas/Map").get();
  if (!panel || !panel->activeInHierarchy()) return false;
  const InterfaceScale scale =
      InterfaceScale::forWindow(glm::vec2(target.width(), target.height()));
  const RectTransform::Rect rect = screenRectOf(*panel, scale.layoutSize);
  // An inset on both sides leaves 0.76 of the panel: 500 units wide gives a map of 380, starting
  // 60 in.
  const glm::vec2 size = (rect.max - rect.min) * (1.0f - 2.0f * kInset);
  const glm::vec2 topLeftUnits(rect.min.x + (rect.max.x - rect.min.x) * kInset,
                               rect.max.y - (rect.max.y - rect.min.y) * kInset);
  const glm::ivec2 pixels(glm::max(glm::vec2(1.0f), glm::round(size * scale.pixelsPerUnit)));
  if (!picture_ || picture_->width() != pixels.x || picture_->height() != pixels.y) {
    std::string error;
    picture_ = PaintTarget::picture(pixels.x, pixels.y, error);
    if (!picture_) return false;
  }
  const WorldPicture world = gatherWorld(runtime);
  // The whole ground fitted in, else the hero's surroundings.
  WorldCamera camera = WorldCamera::following(world, pixels.y);
  for (const WorldShape& shape : world.shapes) {
    if (shape.kind != WorldKind::Ground) continue;
    camera.centre = shape.centre;
    // The smaller ratio lets both sides fit: 400 by 300 pixels over a ground of 100 by 100 gives
    // min(4, 3) = 3 pixels per metre.
    camera.pixelsPerMetre = std::max(0.1f, std::min(static_cast<float>(pixels.x) / shape.size.x,
                                                    static_cast<float>(pixels.y) / shape.size.y));
    break;
  }
  paintWorld(*picture_, world, camera);
  // Layout y grows upwards and pixel rows grow downwards, hence the subtraction from the layout's
  // height.
  const glm::vec2 at(topLeftUnits.x * scale.pixelsPerUnit,
                     (scale.layoutSize.y - topLeftUnits.y) * scale.pixelsPerUnit);
  target.drawPicture(*picture_, glm::round(at));
  return true;
}

}  // namespace tervanel
