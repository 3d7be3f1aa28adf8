#pragma once
// The hero's bow on foot, whose animator the game restarts.

#include "game/platform/bow.h"

namespace tervanel {

// Shoots the hero's bow on foot (see Bow); the hero is the nearest object up
// its parents with a HeroController.
class BowController : public Bow {};

}  // namespace tervanel
