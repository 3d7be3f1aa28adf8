#pragma once

namespace tervanel {

class Registry;

// Registers the engine's widgets and every component kind of the game.
void registerAllComponents(Registry& registry);

}  // namespace tervanel
