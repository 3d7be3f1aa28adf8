// A game source that includes the contract alone: it builds with the game's flags.
#include "game/platform/component.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {
int layerProbeGameUsesContract() {
  return 0;
}
}  // namespace tervanel
