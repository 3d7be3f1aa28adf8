#include "app/register_all.h"

#include "engine/register_kits.h"
#include "game/register_components.h"

namespace tervanel {

void registerAllComponents(Registry& registry) {
  registerEngineKinds(registry);
  registerGameComponents(registry);
}

}  // namespace tervanel
