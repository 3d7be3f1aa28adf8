#include "app/register_all.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/register_kits.h"
#include "game/platform/registry.h"
#include "game/register_components.h"

namespace tervanel {

void registerAllComponents(Registry& registry) {
  registerEngineKinds(registry);
  registerGameComponents(registry);
  // A registration fault is one of the build: no start goes on with it.
  const std::vector<std::string> faults = registry.verify();
  for (const std::string& fault : faults) {
    std::fprintf(stderr, "tervanel: component registry: %s\n", fault.c_str());
  }
  if (!faults.empty()) std::abort();
}

}  // namespace tervanel
