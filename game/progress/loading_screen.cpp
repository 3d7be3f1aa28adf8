#include "game/progress/loading_screen.h"

#include "game/platform/device.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {

void LoadingScreen::LoadScene(World& world, const std::string& sceneName) {
  Ref<LoadingScreen>& instance = world.shared<Shared>().instance;
  // The overlay swallows every tap while it is shown and fades only in game
  // time: shown over a frozen game, it would never fade in, over the very
  // panel (pause, level end) whose buttons could let the game run again.
  if (world.timeScale() == 0.0f) {
    world.log().debug("LoadingScreen cannot fade in while the game is frozen: request for " +
                      sceneName + " ignored.");
    return;
  }
  if (!instance) {
    ObjectHandle overlay = world.instantiateTemplate("LoadingScreen");
    Ref<LoadingScreen> created =
        overlay ? overlay->getComponent<LoadingScreen>() : Ref<LoadingScreen>();
    if (!created) {
      world.log().error("The LoadingScreen template is missing: no scene change can be made.");
      if (overlay) overlay->remove();
      return;
    }
    instance = created;
    overlay->keepAcrossScenes();
  }
  LoadingScreen& screen = *instance;
  // While a load is still pending the overlay already covers the screen: a
  // second request is refused so that no scene is loaded twice.
  if (screen.loadingProcess_ && !screen.loadFinished() &&
      screen.sceneObject().activeInHierarchy()) {
    world.log().debug("LoadingScreen is busy: request for " + sceneName + " ignored.");
    return;
  }
  screen.sceneObject().setActive(true);
  screen.loadingProcess_ = world.scenes().loadSceneInBackground(sceneName);
}

void LoadingScreen::onLoad() {
  if (Image* image = panel.get()) image->color.a = 0.0f;
  if (Text* label = text.get()) label->color.a = 0.0f;
}

void LoadingScreen::addOpacity(float delta) {
  if (Image* image = panel.get()) image->color.a += delta;
  if (Text* label = text.get()) label->color.a += delta;
}

void LoadingScreen::onFrame() {
  const float step = animationSpeed * world().deltaTime();
  Text* label = text.get();
  if (!label) return;  // the template's text is required: nothing to fade by
  if (!loadFinished()) {
    addOpacity(step);
    if (label->color.a >= 1.0f) loadingProcess_.allowActivation();
    return;
  }
  ConnectionTest();
  addOpacity(-step);
  if (label->color.a <= 0.0f) sceneObject().setActive(false);
}

void LoadingScreen::ConnectionTest() {
  const bool online = world().device().networkReachable();
  world().setTimeScale(online ? 1.0f : 0.0f);
  if (SceneObject* offlinePanel = NotConnected.get()) offlinePanel->setActive(!online);
}

void registerLoadingScreen(Registry& registry) {
  registry.kind<LoadingScreen>("LoadingScreen")
      .field("panel", &LoadingScreen::panel)
      .field("text", &LoadingScreen::text)
      .field("animationSpeed", &LoadingScreen::animationSpeed)
      .field("NotConnected", &LoadingScreen::NotConnected)
      .operation("ConnectionTest", &LoadingScreen::ConnectionTest);
}

}  // namespace tervanel
