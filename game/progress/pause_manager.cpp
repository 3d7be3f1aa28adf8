/*
 * Keeps one pause status for the whole run and applies a change in a fixed order: the status, the
 * time scale and banner, the button's picture, then the subscribers' reactions. The state is held
 * in Shared and reached through the World, so other components can use the static calls without
 * holding a button. Time and banner change even when no button exists; the picture and the event
 * need one.
 */
#include "game/progress/pause_manager.h"

#include <algorithm>

#include "game/platform/ads.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {
namespace {

// Compares owners, not actions: an owner that subscribes again while raisePauseEvent is running
// still counts, and the action copied before the loop is the one called.
bool subscribed(const PauseManager::Shared& shared, const ComponentHandle& owner) {
  return std::any_of(shared.pauseEvent.begin(), shared.pauseEvent.end(),
                     [&](const PauseManager::Subscriber& s) { return s.owner == owner; });
}

}  // namespace

bool PauseManager::Status(World& world) {
  return world.shared<Shared>().status;
}

void PauseManager::Status(World& world, bool value) {
  Shared& shared = world.shared<Shared>();
  shared.status = value;
  world.log().debug(std::string("Pause status set to ") + (value ? "True" : "False"));
  OnChange(world, value);
  PauseManager* button = shared.instance.get();
  if (CheckLinks(button)) {
    button->image->picture = value ? button->pausedSprite : button->playingSprite;
  } else {
    world.log().error(
        "Links missing on PauseManager component. Please check the pauseManagerButton object for "
        "missing references.");
  }
  // Subscribers hear of a change only if a button exists and has useEvent set; missing pictures do
  // not hold the event back.
  if (button && button->useEvent) raisePauseEvent(world, value);
}

void PauseManager::Subscribe(World& world, ComponentHandle owner, PauseAction action) {
  // Removing first keeps one entry per owner and moves an owner that subscribes again to the end
  // of the call order.
  Unsubscribe(world, owner);
  world.shared<Shared>().pauseEvent.push_back(Subscriber{owner, std::move(action)});
}

void PauseManager::Unsubscribe(World& world, ComponentHandle owner) {
  std::erase_if(world.shared<Shared>().pauseEvent,
                [&](const Subscriber& s) { return s.owner == owner; });
}

void PauseManager::TogglePause() {
  Status(world(), !Status(world()));
}

void PauseManager::Pause() {
  // Toggles just as TogglePause does, so a call during a pause resumes the game.
  Status(world(), !Status(world()));
}

void PauseManager::onLoad() {
  image = sceneObject().getComponent<Image>();
}

void PauseManager::onStart() {
  Ref<PauseManager>& instance = world().shared<Shared>().instance;
  // The reference is empty again once the earlier button is gone, which lets the button of a later
  // scene take its place.
  if (!instance) {
    instance = ref<PauseManager>();
  } else if (instance.get() != this) {
    world().removeComponent(handle());  // the first pause button of a scene wins
  }
}

bool PauseManager::CheckLinks(const PauseManager* button) {
  return button && button->image && !button->playingSprite.empty() && !button->pausedSprite.empty();
}

void PauseManager::OnChange(World& world, bool paused) {
  world.setTimeScale(paused ? 0.0f : 1.0f);
  if (paused) {
    world.ads().ShowBanner();
  } else {
    world.ads().HideBanner();
  }
}

void PauseManager::raisePauseEvent(World& world, bool paused) {
  Shared& shared = world.shared<Shared>();
  std::erase_if(shared.pauseEvent, [](const Subscriber& s) { return !s.owner; });
  // A reaction may subscribe or unsubscribe others: call those of this moment
  // that are still subscribed when their turn comes.
  const std::vector<Subscriber> subscribers = shared.pauseEvent;
  for (const Subscriber& subscriber : subscribers) {
    // The owner is tested again because an earlier reaction in this loop may have removed it since
    // the sweep above.
    if (subscriber.owner && subscribed(shared, subscriber.owner)) subscriber.action(paused);
  }
}

void registerPauseManager(Registry& registry) {
  registry.kind<PauseManager>("PauseManager")
      .field("useEvent", &PauseManager::useEvent)
      .field("pausedSprite", &PauseManager::pausedSprite)
      .field("playingSprite", &PauseManager::playingSprite)
      .operation("TogglePause", &PauseManager::TogglePause)
      .operation("Pause", &PauseManager::Pause);
}

}  // namespace tervanel
