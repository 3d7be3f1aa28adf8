/*
 * Gathers the registration of the game's components in one function, so that a caller holding a
 * Registry makes a single call. The registry is handed in turn to one function per component,
 * grouped by area, and those functions describe their own kinds, fields and operations. A new
 * component needs its header included here and its call added to the fitting group.
 */
#include "game/register_components.h"

#include "game/equipment/control_layout_switch.h"
#include "game/equipment/hero_viewer.h"
#include "game/equipment/shop_panel.h"
#include "game/equipment/weapon_loadout.h"
#include "game/frontend/button_sound.h"
#include "game/frontend/exit.h"
#include "game/frontend/language_settings.h"
#include "game/frontend/launch_url.h"
#include "game/frontend/localization_dropdown.h"
#include "game/frontend/localized_label.h"
#include "game/frontend/menu_camera_glide.h"
#include "game/frontend/quality.h"
#include "game/frontend/rotate_object.h"
#include "game/frontend/screenshot_key.h"
#include "game/frontend/share_and_rate.h"
#include "game/frontend/splash_fade.h"
#include "game/frontend/tablet_layout_fit.h"
#include "game/frontend/volume.h"
#include "game/missions/mission.h"
#include "game/missions/mission_menu.h"
#include "game/platform/registry.h"
#include "game/progress/arrow_manager.h"
#include "game/progress/earn_gold.h"
#include "game/progress/ending_buttons.h"
#include "game/progress/level_bars.h"
#include "game/progress/load_scene.h"
#include "game/progress/loading_screen.h"
#include "game/progress/money_manager.h"
#include "game/progress/pause_manager.h"
#include "game/progress/pause_panel.h"
#include "game/progress/potion_manager.h"
#include "game/progress/rewarded_video_offer.h"
#include "game/world/ally_soldier.h"
#include "game/world/deer.h"
#include "game/world/deer_sensor.h"
#include "game/world/distance_watch.h"
#include "game/world/door.h"
#include "game/world/enemy_focus.h"
#include "game/world/enemy_health_bar.h"
#include "game/world/fire_light.h"
#include "game/world/guide.h"
#include "game/world/lock_axis.h"
#include "game/world/player_trigger.h"
#include "game/world/pull_wagons.h"
#include "game/world/run_on_start.h"
#include "game/world/tag_trigger.h"
#include "game/world/torch_glow.h"
#include "game/world/villager.h"

namespace tervanel {

// Nothing is returned or checked between the calls, so a caller gets no result to test.
void registerGameComponents(Registry& registry) {
  // Progress and player state.
  registerLoadScene(registry);
  // Scene changes depend on this component: LoadingScreen::LoadScene looks for it on the overlay
  // it creates and gives up with an error when it is not there.
  registerLoadingScreen(registry);
  // PotionManager looks for this component on its bar object after a potion is drunk and logs an
  // error if it finds none.
  registerLevelBars(registry);
  registerEndingButtons(registry);
  registerPauseManager(registry);
  // The panel subscribes to the pause status when it is enabled, not while it is being registered,
  // so it needs nothing from the call before it.
  registerPausePanel(registry);
  // RewardedVideoOffer searches for this component in its start step and pays its gold through it.
  registerMoneyManager(registry);
  registerEarnGold(registry);
  // The kind's name is the string given inside the function, here "VexaReklam", and need not match
  // the class name.
  registerRewardedVideoOffer(registry);
  // Registered as "CanManager". It also registers the operation that the component schedules on
  // itself for the shield raise, under the constant used for scheduling.
  registerPotionManager(registry);
  registerArrowManager(registry);
  // Equipment and heroes.
  registerWeaponLoadout(registry);
  registerControlLayoutSwitch(registry);
  registerShopPanel(registry);
  registerHeroViewer(registry);
  // World actors.
  registerDoor(registry);
  registerPlayerTrigger(registry);
  registerTagTrigger(registry);
  registerRunOnStart(registry);
  registerDeer(registry);
  registerDeerSensor(registry);
  registerVillager(registry);
  registerGuide(registry);
  registerDistanceWatch(registry);
  registerTorchGlow(registry);
  registerFireLight(registry);
  registerLockAxis(registry);
  registerPullWagons(registry);
  registerAllySoldier(registry);
  registerEnemyFocus(registry);
  registerEnemyHealthBar(registry);
  // Missions.
  registerMission(registry);
  registerMissionMenu(registry);
  // Front end and settings.
  registerSplashFade(registry);
  registerQuality(registry);
  registerVolume(registry);
  registerButtonSound(registry);
  registerMenuCameraGlide(registry);
  registerRotateObject(registry);
  registerLaunchURL(registry);
  registerExit(registry);
  registerShareAndRate(registry);
  registerScreenshotKey(registry);
  registerLanguageSettings(registry);
  registerLocalizedLabel(registry);
  registerLocalizationDropdown(registry);
  registerTabletLayoutFit(registry);
}

}  // namespace tervanel
