/*
 * Tells the arrow launcher, on each shot and each frame, whether the bow's horse is ridden.
 */
#include "engine/world/horse/mounted_bow.h"

#include "engine/world/character/facing.h"
#include "engine/world/horse/horse.h"
#include "game/platform/scene_object.h"

namespace tervanel {

Ref<Animator> SaddleBow::animator() const {
  return sceneObject().getComponent<Animator>();
}

ArrowLauncher::Turn SaddleBow::turn() const {
  SceneObject* horse = kit::selfOrAncestorWith<HorseMount>(&sceneObject());
  // With no horse found, the flag is false and the horse null.
  const HorseMount* mount = horse ? horse->getComponent<HorseMount>().get() : nullptr;
  return {mount && mount->mounted(), horse};
}

}  // namespace tervanel
