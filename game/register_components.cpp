#include "game/register_components.h"

#include "game/equipment/choosen.h"
#include "game/equipment/envanter_secim.h"
#include "game/equipment/mounted_start_end.h"
#include "game/equipment/shop_tile_mark.h"
#include "game/equipment/silah.h"
#include "game/frontend/button_sound.h"
#include "game/frontend/dil.h"
#include "game/frontend/exit.h"
#include "game/frontend/launch_url.h"
#include "game/frontend/localization_dropdown.h"
#include "game/frontend/menu_cam_control.h"
#include "game/frontend/quality.h"
#include "game/frontend/rect_trans.h"
#include "game/frontend/rotate_object.h"
#include "game/frontend/share_and_rate.h"
#include "game/frontend/splash_fade.h"
#include "game/frontend/ss.h"
#include "game/frontend/talk_text_local.h"
#include "game/frontend/volume.h"
#include "game/missions/gorev.h"
#include "game/missions/mission.h"
#include "game/missions/mission_panels.h"
#include "game/platform/animation.h"
#include "game/platform/audio.h"
#include "game/platform/character.h"
#include "game/platform/items.h"
#include "game/platform/joystick.h"
#include "game/platform/light.h"
#include "game/platform/localization.h"
#include "game/platform/menu_screen.h"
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
#include "game/world/bot.h"
#include "game/world/col_detect.h"
#include "game/world/col_ent.h"
#include "game/world/col_ent_other_tag.h"
#include "game/world/door.h"
#include "game/world/dusmana_bak.h"
#include "game/world/enemy_can.h"
#include "game/world/fire_light_script.h"
#include "game/world/follow_some_one.h"
#include "game/world/follow_steahlt.h"
#include "game/world/geyik.h"
#include "game/world/halk.h"
#include "game/world/lock_axis.h"
#include "game/world/pull_wagons.h"
#include "game/world/run_on_start.h"
#include "game/world/twinkle.h"

namespace tervanel {

void registerAllComponents(Registry& registry) {
  registerWidgets(registry);
  registerCharacterKit(registry);
  registerNpcController(registry);
  registerMeleeInput(registry);
  registerPhysicsKit(registry);
  registerItemManager(registry);
  registerRidingKits(registry);
  registerAnimation(registry);
  registerLights(registry);
  registerRenderers(registry);
  registerAudio(registry);
  registerLocalization(registry);
  registerJoystick(registry);
  registerMenuScreen(registry);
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
  registerDoor(registry);
  registerColEnt(registry);
  registerColEntOtherTag(registry);
  registerRunOnStart(registry);
  registerGeyik(registry);
  registerColDetect(registry);
  registerHalk(registry);
  registerFollowSomeOne(registry);
  registerFollowSteahlt(registry);
  registerTwinkle(registry);
  registerFireLightScript(registry);
  registerLockAxis(registry);
  registerPullWagons(registry);
  registerBot(registry);
  registerDusmanaBak(registry);
  registerEnemyCan(registry);
  // Missions.
  registerMission(registry);
  registerGorev(registry);
  registerMissionPanels(registry);
  registerShopTileMark(registry);
  // Front end and settings.
  registerSplashFade(registry);
  registerQuality(registry);
  registerVolume(registry);
  registerButtonSound(registry);
  registerMenuCamControl(registry);
  registerRotateObject(registry);
  registerLaunchURL(registry);
  registerExit(registry);
  registerShareAndRate(registry);
  registerSS(registry);
  registerDil(registry);
  registerTalkTextLocal(registry);
  registerLocalizationDropdown(registry);
  registerRectTrans(registry);
}

}  // namespace tervanel
