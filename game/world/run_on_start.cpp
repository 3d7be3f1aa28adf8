#include "game/world/run_on_start.h"

#include "game/platform/registry.h"

namespace tervanel {

void registerRunOnStart(Registry& registry) {
  registry.kind<RunOnStart>("RunOnStart")
      .field("time", &RunOnStart::time)
      .field("OnStart", &RunOnStart::OnStart)
      .operation(RunOnStart::kRaise, &RunOnStart::Baslat);
}

}  // namespace tervanel
