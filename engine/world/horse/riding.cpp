#include "game/platform/riding.h"

#include <string>

#include "engine/world/character/hero_actions.h"
#include "engine/world/character/water_volume.h"
#include "engine/world/horse/horse.h"
#include "engine/register_kits.h"
#include "game/platform/animator.h"
#include "game/platform/hero_actions.h"
#include "game/platform/horse.h"
#include "game/platform/registry.h"

namespace tervanel {

namespace {

// The fields both bows share.
template <class C>
KindBuilder<C>& launcherFields(KindBuilder<C>& kind) {
  return kind.field("arrowTemplate", static_cast<std::string C::*>(&ArrowLauncher::arrowTemplate))
      .field("fireButton", static_cast<std::string C::*>(&ArrowLauncher::fireButton))
      .field("shotSeconds", static_cast<float C::*>(&ArrowLauncher::shotSeconds))
      .field("aimRange", static_cast<float C::*>(&ArrowLauncher::aimRange))
      .field("launchHeight", static_cast<float C::*>(&ArrowLauncher::launchHeight))
      .field("onShot", static_cast<SceneEvent C::*>(&ArrowLauncher::onShot))
      .operation("Shoot", static_cast<void (C::*)()>(&ArrowLauncher::Shoot));
}

}  // namespace

void registerRidingKits(Registry& registry) {
  registry.kind<Animator>("Animator").operation("Rebind", &Animator::Rebind);
  auto bow = registry.kind<BowController>("BowController");
  launcherFields(bow);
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
  auto mountedBow = registry.kind<MountedBow>("MountedBow");
  launcherFields(mountedBow);
  registerWaterVolume(registry);
}

}  // namespace tervanel
