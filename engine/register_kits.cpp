/*
 * Runs the kits' registration functions one after another on the caller's registry, widgets first
 * and navigation last; a new kit takes part here once its call is added to the list.
 */
#include "engine/register_kits.h"

namespace tervanel {

void registerEngineKinds(Registry& registry) {
  registerWidgets(registry);
  registerCharacterKit(registry);
  registerNpcController(registry);
  registerMeleeInput(registry);
  registerPhysicsKit(registry);
  registerDamageOnContact(registry);
  registerItemManager(registry);
  registerRidingKits(registry);
  registerAnimation(registry);
  registerLights(registry);
  registerRenderers(registry);
  registerAudio(registry);
  registerLocalization(registry);
  registerJoystick(registry);
  registerMenuScreen(registry);
  registerNavigation(registry);
}

}  // namespace tervanel
