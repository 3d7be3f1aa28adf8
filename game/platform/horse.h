#pragma once
// The mounted bow: the bow the hero shoots from the saddle. The mount
// itself and its swim state are the engine's (engine/world/horse/horse.h).

#include "game/platform/bow.h"

namespace tervanel {

// Shoots the bow from horseback (see Bow) while the horse is ridden; the
// horse is the nearest object up its parents with a HorseMount.
class MountedBow : public Bow {};

}  // namespace tervanel
