/*
 * Registers the riding kinds under text names, binding each listed field and operation to a C++
 * member.
 */
#include "game/platform/riding.h"

#include "game/platform/animator.h"
#include "game/platform/hero_actions.h"
#include "game/platform/horse.h"
#include "game/platform/registry.h"

namespace tervanel {

void registerRidingKits(Registry& registry) {
  registry.kind<Animator>("Animator").operation("Rebind", &Animator::Rebind);
  // Registered by name alone, with no fields or operations, as is MountedBow below.
  registry.kind<BowController>("BowController");
  registry.kind<SwimmingAction>("SwimmingAction")
      .field("onGoingUnderWater", &SwimmingAction::onGoingUnderWater)
      .operation("EnterWater", &SwimmingAction::EnterWater)
      .operation("LeaveWater", &SwimmingAction::LeaveWater);
  registry.kind<FootstepEffects>("FootstepEffects").operation("Step", &FootstepEffects::Step);
  registry.kind<HorseMount>("HorseMount")
      .field("onMount", &HorseMount::onMount)
      .field("onDismount", &HorseMount::onDismount)
      .operation("Mount", &HorseMount::Mount)
      .operation("Dismount", &HorseMount::Dismount);
  // SwimmingAction has operations of the same names; the kind they are registered on decides which
  // class's method is bound.
  registry.kind<HorseSwimState>("HorseSwimState")
      .operation("EnterWater", &HorseSwimState::EnterWater)
      .operation("LeaveWater", &HorseSwimState::LeaveWater);
  registry.kind<MountedBow>("MountedBow");
}

}  // namespace tervanel
