#pragma once

namespace tervanel {

class Registry;

// Registers every component kind of the game. The engine's kinds, which the
// game's components find by their faces, are registered beside these by the
// program that wires the two (app/register_all.h), which then checks the
// whole registration.
void registerGameComponents(Registry& registry);

}  // namespace tervanel
