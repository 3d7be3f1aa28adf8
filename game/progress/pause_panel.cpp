/*
 * Keeps a child panel's visibility in step with the pause status. Loading finds the child and
 * hides it, enabling subscribes to pause changes, and disabling unsubscribes.
 */
#include "game/progress/pause_panel.h"

#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"
#include "game/progress/pause_manager.h"

namespace tervanel {

void PausePanel::onLoad() {
  ObjectHandle found = sceneObject().findChild("PauseMenuPanel");
  if (!found) {
    world().log().error("PauseMenuPanel object not found.");
    // panel_ stays empty, so later pause changes have nothing to show or hide.
    return;
  }
  panel_ = found;
  found->setActive(false);
}

void PausePanel::onEnable() {
  // The reaction holds a reference instead of a bare pointer, so a call after this component is
  // gone does nothing.
  PauseManager::Subscribe(world(), handle(), [self = ref<PausePanel>()](bool paused) {
    if (PausePanel* menu = self.get()) menu->onPauseChanged(paused);
  });
}

void PausePanel::onDisable() {
  PauseManager::Unsubscribe(world(), handle());
}

void PausePanel::onPauseChanged(bool paused) {
  if (SceneObject* panel = panel_.get()) panel->setActive(paused);
}

void PausePanel::ResumeGame() {
  // Only the status is changed here; hiding the panel is left to onPauseChanged.
  PauseManager::Status(world(), false);
}

void registerPausePanel(Registry& registry) {
  registry.kind<PausePanel>("PauseMenuExample").operation("ResumeGame", &PausePanel::ResumeGame);
}

}  // namespace tervanel
