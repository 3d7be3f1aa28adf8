#pragma once
// The weapon loadout's class-wide flags `Mount` and `Swimmming`; the kits
// that set them hold the definition.

#include "game/platform/riding.h"
