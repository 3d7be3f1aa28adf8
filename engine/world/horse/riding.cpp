/*
 * Gives the registry the kinds of the riding kit by name, together with those of the hero's bow,
 * swimming, footsteps and water. A kind is built up in a chain: the class, the face it answers for
 * where it has one, then its fields and operations as member pointers. Both bows pass through one
 * shared helper, so they offer the same fields.
 */
#include "game/platform/riding.h"

#include <string>

#include "engine/world/animation/animator.h"
#include "engine/world/character/hero_actions.h"
#include "engine/world/character/hero_bow.h"
#include "engine/world/character/water_volume.h"
#include "engine/world/horse/horse.h"
#include "engine/world/horse/mounted_bow.h"
#include "engine/register_kits.h"
#include "game/platform/animator.h"
#include "game/platform/registry.h"

namespace tervanel {

namespace {

// The fields and the operation both bows share.
template <class C>
KindBuilder<C>& bowFields(KindBuilder<C>& kind) {
  // &Bow::Shoot is a pointer to a member of Bow, so the cast turns it into one of C, the class
  // being registered. C must derive from Bow for this to compile.
  return kind.field("arrowTemplate", &Bow::arrowTemplate)
      .field("fireButton", &Bow::fireButton)
      .field("shotSeconds", &Bow::shotSeconds)
      .field("aimRange", &Bow::aimRange)
      .field("launchHeight", &Bow::launchHeight)
      .field("onShot", &Bow::onShot)
      .operation("Shoot", static_cast<void (C::*)()>(&Bow::Shoot));
}

}  // namespace

void registerRidingKits(Registry& registry) {
  registry.kind<StateMachineAnimator>("Animator")
      .face<Animator>()
      .operation("Rebind", &StateMachineAnimator::Rebind);
  bowFields(registry.kind<HeroBow>("BowController").face<BowController>());
  registry.kind<SwimmingAction>("SwimmingAction")
      .field("onGoingUnderWater", &SwimmingAction::onGoingUnderWater)
      .operation("EnterWater", &SwimmingAction::EnterWater)
      .operation("LeaveWater", &SwimmingAction::LeaveWater);
  registry.kind<FootstepEffects>("FootstepEffects").operation("Step", &FootstepEffects::Step);
  registry.kind<HorseMount>("HorseMount")
      .face<RiddenMount>()
      .field("onMount", &HorseMount::onMount)
      .field("onDismount", &HorseMount::onDismount)
      .field("mountDistance", &HorseMount::mountDistance)
      .field("dismountOffset", &HorseMount::dismountOffset)
      .operation("MountAction", &HorseMount::MountAction)
      .operation("Mount", &HorseMount::Mount)
      .operation("Dismount", &HorseMount::Dismount);
  registry.kind<HorseSwimState>("HorseSwimState")
      .operation("EnterWater", &HorseSwimState::EnterWater)
      .operation("LeaveWater", &HorseSwimState::LeaveWater);
  // The registered name is not the class name: SaddleBow goes by MountedBow, as HeroBow goes by
  // BowController.
  bowFields(registry.kind<SaddleBow>("MountedBow").face<MountedBow>());
  registerWaterVolume(registry);
}

}  // namespace tervanel
