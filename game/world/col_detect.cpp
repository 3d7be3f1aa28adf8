#include "game/world/col_detect.h"

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/world/geyik.h"

namespace tervanel {

namespace {

bool isHero(const SceneObject* object) {
  return object && (object->name() == "Player" || object->tag() == "Player");
}

}  // namespace

void ColDetect::onTriggerEnter(ObjectHandle other) {
  SceneObject* parent = sceneObject().parent().get();
  if (!parent) return;
  Ref<Geyik> deer = parent->getComponent<Geyik>();
  if (!deer) return;
  deer->Yenile();
  if (isHero(other.get())) {
    // Both turns plan from the same spot, so with both flags the right turn wins.
    if (sol) deer->Sol();
    if (sag) deer->Sag();
  }
  deer->Yenile();
}

void registerColDetect(Registry& registry) {
  registry.kind<ColDetect>("ColDetect").field("sag", &ColDetect::sag).field("sol", &ColDetect::sol);
}

}  // namespace tervanel
