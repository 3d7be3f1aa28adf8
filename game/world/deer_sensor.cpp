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
  deer->Yenile();
  if (isHero(other.get())) {
    // Both turns plan from the same spot, so with both flags the right turn wins.
    if (sol) deer->Sol();
    if (sag) deer->Sag();
  }
  deer->Yenile();
}

void registerDeerSensor(Registry& registry) {
  registry.kind<DeerSensor>("ColDetect").field("sag", &DeerSensor::sag).field("sol", &DeerSensor::sol);
}

}  // namespace tervanel
