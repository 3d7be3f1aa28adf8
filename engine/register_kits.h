#pragma once
// The engine's component kinds: the kits that implement the contract's faces
// and those only the engine's own kits use. registerEngineKinds registers
// them all, in one order; the others register one kit, for tests that build
// a registry of a few kinds.

namespace tervanel {

class Registry;

void registerEngineKinds(Registry& registry);

void registerWidgets(Registry& registry);
void registerCharacterKit(Registry& registry);
void registerNpcController(Registry& registry);
void registerMeleeInput(Registry& registry);
void registerPhysicsKit(Registry& registry);
void registerDamageOnContact(Registry& registry);
void registerItemManager(Registry& registry);
void registerRidingKits(Registry& registry);
void registerAnimation(Registry& registry);
void registerLights(Registry& registry);
void registerRenderers(Registry& registry);
void registerAudio(Registry& registry);
void registerLocalization(Registry& registry);
void registerJoystick(Registry& registry);
void registerMenuScreen(Registry& registry);
void registerNavigation(Registry& registry);

}  // namespace tervanel
