/*
 * Swaps two scene objects as the player mounts or dismounts. Each switch hides the layout being
 * left and schedules, by operation name, the operation that shows the other, so control returns
 * here through the registry after the delay.
 */
#include "game/equipment/control_layout_switch.h"

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

constexpr float kLayoutDelaySeconds = 2.0f;

void show(const ObjectHandle& handle, bool visible) {
  // A handle that yields no object is skipped, so either layout may be absent.
  if (SceneObject* object = handle.get()) object->setActive(visible);
}

}  // namespace

void ControlLayoutSwitch::Mounted() {
  HideFootLayout();
  schedule(kShowRidingLayout, kLayoutDelaySeconds);
}

void ControlLayoutSwitch::Dismounted() {
  HideRidingLayout();
  schedule(kShowFootLayout, kLayoutDelaySeconds);
}

void ControlLayoutSwitch::ShowRidingLayout() {
  show(ridingLayout, true);
}

void ControlLayoutSwitch::HideRidingLayout() {
  show(ridingLayout, false);
}

void ControlLayoutSwitch::ShowFootLayout() {
  show(footLayout, true);
}

void ControlLayoutSwitch::HideFootLayout() {
  show(footLayout, false);
}

void registerControlLayoutSwitch(Registry& registry) {
  // Scene files refer to these strings, which differ from the method names: Dismounted answers to
  // "UnMounted". The two scheduled operations register under the same constants that schedule
  // uses.
  registry.kind<ControlLayoutSwitch>("MountedStartEnd")
      .field("ThirdUI", &ControlLayoutSwitch::footLayout)
      .field("HorseUI", &ControlLayoutSwitch::ridingLayout)
      .operation("Mounted", &ControlLayoutSwitch::Mounted)
      .operation("UnMounted", &ControlLayoutSwitch::Dismounted)
      .operation(ControlLayoutSwitch::kShowRidingLayout, &ControlLayoutSwitch::ShowRidingLayout)
      .operation("HorseOff", &ControlLayoutSwitch::HideRidingLayout)
      .operation(ControlLayoutSwitch::kShowFootLayout, &ControlLayoutSwitch::ShowFootLayout)
      .operation("ThirdOff", &ControlLayoutSwitch::HideFootLayout);
}

}  // namespace tervanel
