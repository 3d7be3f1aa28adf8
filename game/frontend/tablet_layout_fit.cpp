/*
 * Adapts the control layer to narrower screens in a single pass while the component loads. The
 * stick is looked up first, on wide screens too, and the camera's aspect then decides whether
 * anything moves. The layer's own rectangle comes before the stick, so a layer without one leaves
 * the stick where it is as well.
 */
#include "game/frontend/tablet_layout_fit.h"

#include <glm/vec2.hpp>

#include "game/platform/device.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {
// Up to 3:2 (1.5) the layout is adapted; 16:10 (1.6) and wider keep it.
constexpr double kWidestAdapted = 1.51;
constexpr glm::vec2 kAnalogPosition{100.0f, 0.0f};
}  // namespace

void TabletLayoutFit::onLoad() {
  analogStick = world().findActiveObject("Analog");
  const double aspect = world().device().mainCameraAspect();
  // A 4:3 screen gives about 1.333 and goes on; 16:9 gives about 1.778 and returns with the layout
  // untouched.
  if (aspect > kWidestAdapted) return;
  RectTransform* rect = sceneObject().getComponent<RectTransform>().get();
  if (!rect) {
    world().log().error("RectTrans on " + sceneObject().path() +
                        " has no RectTransform on its object.");
    return;
  }
  rect->anchorMin = glm::vec2(0.0f, 0.0f);
  rect->anchorMax = glm::vec2(1.0f, 1.0f);
  // Bottom and top, then left and right.
  rect->setOffsetMin(glm::vec2(rect->offsetMin().x, 0.0f));
  // Each setter takes both axes, so the axis not being cleared is read back and passed through
  // unchanged.
  rect->setOffsetMax(glm::vec2(rect->offsetMax().x, 0.0f));
  rect->setOffsetMin(glm::vec2(0.0f, rect->offsetMin().y));
  rect->setOffsetMax(glm::vec2(0.0f, rect->offsetMax().y));
  SceneObject* analog = analogStick.get();
  // Without an active "Analog" object the layer stays stretched and no error is written.
  if (!analog) return;
  if (RectTransform* stick = analog->getComponent<RectTransform>().get()) {
    stick->anchoredPosition = kAnalogPosition;
  } else {
    world().log().error("RectTrans: the object " + analog->path() +
                        " has no RectTransform; the analog stick stays where it is.");
  }
}

void registerTabletLayoutFit(Registry& registry) {
  registry.kind<TabletLayoutFit>("RectTrans").field("Analog", &TabletLayoutFit::analogStick);
}

}  // namespace tervanel
