// The viewer's models drawn as the top view draws them. Apart from the
// models' places, which a headless replay needs too: painting is the window
// module's.

#include <algorithm>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/window/desktop/play_controls.h"
#include "engine/window/desktop/viewer_models.h"

namespace tervanel {

namespace {
constexpr Color kOutline{20, 20, 24, 255};
constexpr Color kFacingMark{30, 24, 20, 255};
}  // namespace

void paintViewerModels(PaintTarget& target, const std::vector<ViewerModel>& models,
                       const InterfaceScale& scale) {
  const float ppu = scale.pixelsPerUnit;
  auto toPixels = [&](glm::vec2 units) {
    return glm::vec2(units.x * ppu, (scale.layoutSize.y - units.y) * ppu);
  };
  for (const ViewerModel& model : models) {
    const glm::vec2 centre = toPixels(model.centre);
    const float radius = model.radius * ppu;
    target.fillDisc(centre, radius, kOutline);
    target.fillDisc(centre, radius - std::max(2.0f, 0.04f * radius), viewerModelColor(model));
    // The facing mark: a wedge from near the centre to the rim, window y down.
    const glm::vec2 dir(model.facing.x, -model.facing.y);
    const glm::vec2 side(-dir.y, dir.x);
    const glm::vec2 tip = centre + dir * (radius * 0.92f);
    const glm::vec2 base = centre + dir * (radius * 0.15f);
    target.fillTriangle(tip, base + side * (radius * 0.3f), base - side * (radius * 0.3f),
                        kFacingMark);
  }
}

}  // namespace tervanel
