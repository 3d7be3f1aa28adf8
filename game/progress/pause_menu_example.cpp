/*
 * Reacts to pause changes instead of asking for the status each frame: it is subscribed while
 * enabled and drops out when disabled. ResumeGame does not hide the panel itself; it changes the
 * status, and the panel follows through onPauseChanged if the pause button has useEvent set.
 */
#include "game/progress/pause_menu_example.h"

#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"
#include "game/progress/pause_manager.h"

namespace tervanel {

void PauseMenuExample::onLoad() {
  ObjectHandle found = sceneObject().findChild("PauseMenuPanel");
  if (!found) {
    world().log().error("PauseMenuPanel object not found.");
    return;
  }
  panel_ = found;
  found->setActive(false);
}

void PauseMenuExample::onEnable() {
  // The reaction captures a Ref instead of this, so a call after the component is gone finds null
  // and does nothing.
  PauseManager::Subscribe(world(), handle(), [self = ref<PauseMenuExample>()](bool paused) {
    if (PauseMenuExample* menu = self.get()) menu->onPauseChanged(paused);
  });
}

void PauseMenuExample::onDisable() {
  PauseManager::Unsubscribe(world(), handle());
}

void PauseMenuExample::onPauseChanged(bool paused) {
  if (SceneObject* panel = panel_.get()) panel->setActive(paused);
}

void PauseMenuExample::ResumeGame() {
  PauseManager::Status(world(), false);
}

void registerPauseMenuExample(Registry& registry) {
  registry.kind<PauseMenuExample>("PauseMenuExample")
      .operation("ResumeGame", &PauseMenuExample::ResumeGame);
}

}  // namespace tervanel
