#pragma once

namespace tervanel {

class Registry;

// Registers the engine's widgets and every component kind of the game, then
// stops the program with the faults of the registration if it has any.
void registerAllComponents(Registry& registry);

}  // namespace tervanel
