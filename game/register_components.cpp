#include "game/register_components.h"

#include "game/frontend/splash_fade.h"
#include "game/platform/character.h"
#include "game/platform/items.h"
#include "game/platform/registry.h"
#include "game/platform/widgets.h"
#include "game/progress/load_scene.h"
#include "game/progress/loading_screen.h"

namespace tervanel {

void registerAllComponents(Registry& registry) {
  registerWidgets(registry);
  registerCharacterKit(registry);
  registerItemManager(registry);
  // Progress and player state.
  registerLoadScene(registry);
  registerLoadingScreen(registry);
  // Front end and settings.
  registerSplashFade(registry);
}

}  // namespace tervanel
