#pragma once

namespace tervanel {

class Registry;

// Registers the engine's kinds, then the game's: every kind a scene may hold.
void registerAllComponents(Registry& registry);

}  // namespace tervanel
