#include "engine/world/character/facing.h"
#include "engine/world/horse/horse.h"
#include "game/platform/horse.h"
#include "game/platform/scene_object.h"

namespace tervanel {

Ref<Animator> MountedBow::animator() const {
  return sceneObject().getComponent<Animator>();
}

bool MountedBow::shootsNow() const {
  const SceneObject* horse = shooter();
  const HorseMount* mount = horse ? horse->getComponent<HorseMount>().get() : nullptr;
  return mount && mount->mounted();
}

SceneObject* MountedBow::shooter() const {
  return kit::selfOrAncestorWith<HorseMount>(&sceneObject());
}

}  // namespace tervanel
