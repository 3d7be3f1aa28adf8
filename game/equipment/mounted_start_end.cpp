/*
 * Swaps two control layouts around mounting: Mounted and UnMounted each hide one layout directly
 * and leave showing the other to a delayed call. The four show and hide steps are operations of
 * their own, so they can also be called singly by name.
 */
#include "game/equipment/mounted_start_end.h"

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

constexpr float kLayoutDelaySeconds = 2.0f;

void show(const ObjectHandle& handle, bool visible) {
  // An empty layout handle is skipped, so one layout can be missing without stopping the other.
  if (SceneObject* object = handle.get()) object->setActive(visible);
}

}  // namespace

void MountedStartEnd::Mounted() {
  ThirdOff();
  schedule("HorseOn", kLayoutDelaySeconds);
}

void MountedStartEnd::UnMounted() {
  HorseOff();
  schedule("ThirdOn", kLayoutDelaySeconds);
}

void MountedStartEnd::HorseOn() {
  show(HorseUI, true);
}

void MountedStartEnd::HorseOff() {
  show(HorseUI, false);
}

void MountedStartEnd::ThirdOn() {
  show(ThirdUI, true);
}

void MountedStartEnd::ThirdOff() {
  show(ThirdUI, false);
}

void registerMountedStartEnd(Registry& registry) {
  registry.kind<MountedStartEnd>("MountedStartEnd")
      .field("ThirdUI", &MountedStartEnd::ThirdUI)
      .field("HorseUI", &MountedStartEnd::HorseUI)
      .operation("Mounted", &MountedStartEnd::Mounted)
      .operation("UnMounted", &MountedStartEnd::UnMounted)
      .operation("HorseOn", &MountedStartEnd::HorseOn)
      .operation("HorseOff", &MountedStartEnd::HorseOff)
      .operation("ThirdOn", &MountedStartEnd::ThirdOn)
      .operation("ThirdOff", &MountedStartEnd::ThirdOff);
}

}  // namespace tervanel
