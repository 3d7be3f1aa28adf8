#include "game/register_components.h"

#include "game/equipment/choosen.h"
#include "game/equipment/envanter_secim.h"
#include "game/equipment/mounted_start_end.h"
#include "game/equipment/silah.h"
#include "game/frontend/splash_fade.h"
#include "game/platform/animation.h"
#include "game/platform/audio.h"
#include "game/platform/character.h"
#include "game/platform/items.h"
#include "game/platform/light.h"
#include "game/platform/localization.h"
#include "game/platform/navigation.h"
#include "game/platform/physics.h"
#include "game/platform/registry.h"
#include "game/platform/renderer.h"
#include "game/platform/riding.h"
#include "game/platform/widgets.h"
#include "game/progress/arrow_manager.h"
#include "game/progress/can_bari.h"
#include "game/progress/can_manager.h"
#include "game/progress/earn_gold.h"
#include "game/progress/load_scene.h"
#include "game/progress/loading_screen.h"
#include "game/progress/money_manager.h"
#include "game/progress/over.h"
#include "game/progress/pause_manager.h"
#include "game/progress/pause_menu_example.h"
#include "game/progress/vexa_reklam.h"
#include "game/world/run_on_start.h"

namespace tervanel {

void registerAllComponents(Registry& registry) {
  registerWidgets(registry);
  registerCharacterKit(registry);
  registerPhysicsKit(registry);
  registerItemManager(registry);
  registerRidingKits(registry);
  registerAnimation(registry);
  registerLights(registry);
  registerRenderers(registry);
  registerAudio(registry);
  registerLocalization(registry);
  registerNavigation(registry);
  // Progress and player state.
  registerLoadScene(registry);
  registerLoadingScreen(registry);
  registerCanBari(registry);
  registerOver(registry);
  registerPauseManager(registry);
  registerPauseMenuExample(registry);
  registerMoneyManager(registry);
  registerEarnGold(registry);
  registerVexaReklam(registry);
  registerCanManager(registry);
  registerArrowManager(registry);
  // Equipment and heroes.
  registerSilah(registry);
  registerMountedStartEnd(registry);
  registerEnvanterSecim(registry);
  registerChoosen(registry);
  // World actors.
  registerRunOnStart(registry);
  // Front end and settings.
  registerSplashFade(registry);
}

}  // namespace tervanel
