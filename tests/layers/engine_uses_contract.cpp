// An engine source that includes its own headers and the contract: it builds.
#include "engine/core/runtime/runtime.h"
#include "game/platform/world.h"

namespace tervanel {
int layerProbeEngineUsesContract() {
  return 0;
}
}  // namespace tervanel
