/*
 * Reports a horse's mounting and swimming to the world, then raises the matching mount event or
 * sets the swimming flag in the world's shared SilahFlags.
 */
#include "game/platform/horse.h"

#include <string>

#include "game/platform/riding.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

void HorseMount::Mount() {
  if (mounted_) return;
  // Changed before the event is raised, so a handler calling Mount again stops at the guard.
  mounted_ = true;
  world().report("horse " + sceneObject().name() + " mount");
  onMount.raise();
}

void HorseMount::Dismount() {
  if (!mounted_) return;
  mounted_ = false;
  world().report("horse " + sceneObject().name() + " dismount");
  onDismount.raise();
}

void HorseSwimState::EnterWater() {
  world().report("horse " + sceneObject().name() + " enter water");
  // No horse is recorded with the flag.
  world().shared<SilahFlags>().Swimmming = true;
}

void HorseSwimState::LeaveWater() {
  world().report("horse " + sceneObject().name() + " leave water");
  world().shared<SilahFlags>().Swimmming = false;
}

Ref<Animator> MountedBow::animator() const {
  return sceneObject().getComponent<Animator>();
}

}  // namespace tervanel
