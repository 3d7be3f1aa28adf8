#include "game/equipment/control_layout_switch.h"

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

constexpr float kLayoutDelaySeconds = 2.0f;

void show(const ObjectHandle& handle, bool visible) {
  if (SceneObject* object = handle.get()) object->setActive(visible);
}

}  // namespace

void ControlLayoutSwitch::Mounted() {
  ThirdOff();
  schedule(kShowRidingLayout, kLayoutDelaySeconds);
}

void ControlLayoutSwitch::UnMounted() {
  HorseOff();
  schedule(kShowFootLayout, kLayoutDelaySeconds);
}

void ControlLayoutSwitch::HorseOn() {
  show(HorseUI, true);
}

void ControlLayoutSwitch::HorseOff() {
  show(HorseUI, false);
}

void ControlLayoutSwitch::ThirdOn() {
  show(ThirdUI, true);
}

void ControlLayoutSwitch::ThirdOff() {
  show(ThirdUI, false);
}

void registerControlLayoutSwitch(Registry& registry) {
  registry.kind<ControlLayoutSwitch>("MountedStartEnd")
      .field("ThirdUI", &ControlLayoutSwitch::ThirdUI)
      .field("HorseUI", &ControlLayoutSwitch::HorseUI)
      .operation("Mounted", &ControlLayoutSwitch::Mounted)
      .operation("UnMounted", &ControlLayoutSwitch::UnMounted)
      .operation(ControlLayoutSwitch::kShowRidingLayout, &ControlLayoutSwitch::HorseOn)
      .operation("HorseOff", &ControlLayoutSwitch::HorseOff)
      .operation(ControlLayoutSwitch::kShowFootLayout, &ControlLayoutSwitch::ThirdOn)
      .operation("ThirdOff", &ControlLayoutSwitch::ThirdOff);
}

}  // namespace tervanel
