#include "game/world/player_trigger.h"

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

void PlayerTrigger::onTriggerEnter(ObjectHandle other) {
  if (!other || (other->name() != "Player" && other->tag() != "Player")) return;
  OnEnter.raise();
  // The event may have removed the object already; an empty handle is skipped.
  world().removeObject(object());
}

void registerPlayerTrigger(Registry& registry) {
  registry.kind<PlayerTrigger>("ColEnt").field("OnEnter", &PlayerTrigger::OnEnter);
}

}  // namespace tervanel
