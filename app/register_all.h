#pragma once

namespace tervanel {

class Registry;

// Registers the engine's kinds, then the game's: every kind a scene may hold.
// Then checks the whole registration (duplicate names, self-calls to
// operations a kind does not register) and stops the program on a fault.
void registerAllComponents(Registry& registry);

}  // namespace tervanel
