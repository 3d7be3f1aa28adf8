#include "game/world/deer_sensor.h"

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/world/deer.h"

namespace tervanel {

namespace {

bool isHero(const SceneObject* object) {
  return object && (object->name() == "Player" || object->tag() == "Player");
}

}  // namespace

void DeerSensor::onTriggerEnter(ObjectHandle other) {
  SceneObject* parent = sceneObject().parent().get();
  if (!parent) return;
  Ref<Deer> deer = parent->getComponent<Deer>();
  if (!deer) return;
  deer->Refresh();
  if (isHero(other.get())) {
    // Both turns plan from the same spot, so with both flags the right turn wins.
    if (turnsLeft) deer->TurnLeft();
    if (turnsRight) deer->TurnRight();
  }
  deer->Refresh();
}

void registerDeerSensor(Registry& registry) {
  registry.kind<DeerSensor>("ColDetect")
      .field("sag", &DeerSensor::turnsRight)
      .field("sol", &DeerSensor::turnsLeft);
}

}  // namespace tervanel
