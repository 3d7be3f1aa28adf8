/*
 * Opens the delayed event to scenes: its delay, its event and the operation that raises it.
 */
#include "game/world/run_on_start.h"

#include "game/platform/registry.h"

namespace tervanel {

void registerRunOnStart(Registry& registry) {
  registry.kind<RunOnStart>("RunOnStart")
      .field("time", &RunOnStart::delay)
      .field("OnStart", &RunOnStart::onDelay)
      .operation(RunOnStart::kRaise, &RunOnStart::Raise);
}

}  // namespace tervanel
