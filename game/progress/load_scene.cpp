/*
 * Marks the buttons of locked levels when the scene starts and later turns a tapped button's name
 * into a scene change. Both halves read the same saved unlock flags, so a level shown with the
 * lock picture is also refused on tap. Accepted requests go through LoadingScreen, which may still
 * ignore them.
 */
#include "game/progress/load_scene.h"

#include "game/platform/ads.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scenes.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"
#include "game/progress/loading_screen.h"
#include "game/progress/progress_keys.h"

namespace tervanel {

void LoadScene::onStart() {
  // LoadingScreen ignores requests while the time scale is zero, so the level buttons need running
  // time.
  world().setTimeScale(1.0f);
  if (!useLevelSystem) return;
  // Level 1 has no flag and is open from the beginning, hence the start at 2; level 2 sits at
  // element 1.
  for (int n = 2; n <= keys::kLastLevel; ++n) {
    const std::size_t element = static_cast<std::size_t>(n - 1);
    if (element >= levelButtons.size()) {
      world().log().error("LoadScene.Leveller holds " + std::to_string(levelButtons.size()) +
                          " of " + std::to_string(keys::kLastLevel) + " level buttons.");
      // Buttons before the gap are already marked; the list is filled from the front, so later
      // elements are missing too.
      return;
    }
    if (keys::isSet(world().settings().get(keys::level(n)))) continue;
    if (Image* button = levelButtons[element].get()) button->picture = lockPicture;
  }
}

void LoadScene::ChangeToScene(const std::string& sceneName) {
  world().ads().HideBanner();
  if (sceneName == "Restart") {
    LoadingScreen::LoadScene(world(), world().scenes().activeSceneName());
    return;
  }
  if (sceneName == "Menu") {
    LoadingScreen::LoadScene(world(), sceneName);
    return;
  }
  const std::optional<int> level = keys::levelNumber(sceneName);
  // Names that are neither a command nor an exact level name end here without a log line.
  if (!level) return;
  // The scene name doubles as the settings key: "Level7" is both the scene and its unlock flag.
  if (*level == keys::kFirstLevel || keys::isSet(world().settings().get(sceneName))) {
    LoadingScreen::LoadScene(world(), sceneName);
  } else {
    world().log().debug("LevelKilitli!");
  }
}

void registerLoadScene(Registry& registry) {
  registry.kind<LoadScene>("LoadScene")
      .field("UseLevelSystem", &LoadScene::useLevelSystem)
      .field("kilittexture", &LoadScene::lockPicture)
      .field("Leveller", &LoadScene::levelButtons)
      .operation("ChangeToScene", &LoadScene::ChangeToScene);
}

}  // namespace tervanel
