/*
 * Keeps the shared weapon flags in step with the hero's way in and out of water, and counts
 * footsteps taken off the mount. The frame step of SwimmingAction finds the crossings and calls
 * EnterWater and LeaveWater; the Swimmming flag they write is what makes ArrowLauncher refuse a
 * shot.
 */
#include "engine/world/character/hero_actions.h"

#include <string>

#include "engine/world/character/water_volume.h"
#include "game/platform/riding.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

// The loadout's class-wide operations, called by kind and name so that the
// kit does not depend on the game.
constexpr const char* kLoadoutKind = "Silah";

}  // namespace

void SwimmingAction::EnterWater() {
  if (inWater_) return;
  inWater_ = true;
  world().report("swim " + sceneObject().name() + " enter water");
  WeaponFlags& flags = world().shared<WeaponFlags>();
  if (!flags.Mount) world().invokeStatic(kLoadoutKind, "AllRemove");
  flags.Swimmming = true;
}

void SwimmingAction::LeaveWater() {
  if (!inWater_) return;
  inWater_ = false;
  world().report("swim " + sceneObject().name() + " leave water");
  WeaponFlags& flags = world().shared<WeaponFlags>();
  // Read once, before the loadout is called, so that both tests below use the same answer.
  const bool riding = flags.Mount;
  if (!riding) world().invokeStatic(kLoadoutKind, "AllAdd");
  flags.Swimmming = false;
  if (riding) return;
  ++leaveWaterEffects_;
  world().report("swim " + sceneObject().name() + " leave-water effect");
  onGoingUnderWater.raise();
}

void SwimmingAction::onFrame() {
  const bool inside = WaterVolume::anyContains(world(), sceneObject().worldPosition());
  // Acts only on a crossing, so a direct call to EnterWater outside any volume is not undone by
  // the next frame.
  if (inside == insideVolume_) return;
  insideVolume_ = inside;
  if (inside) {
    EnterWater();
  } else {
    LeaveWater();
  }
}

void FootstepEffects::Step() {
  if (world().shared<WeaponFlags>().Mount) {
    ++skipped_;
    return;
  }
  ++played_;
  world().report("footsteps " + sceneObject().name() + " step");
}

}  // namespace tervanel
