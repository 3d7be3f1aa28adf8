#include "game/world/col_ent.h"

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

void ColEnt::onTriggerEnter(ObjectHandle other) {
  if (!other || (other->name() != "Player" && other->tag() != "Player")) return;
  OnEnter.raise();
  // The event may have removed the object already; an empty handle is skipped.
  world().removeObject(object());
}

void registerColEnt(Registry& registry) {
  registry.kind<ColEnt>("ColEnt").field("OnEnter", &ColEnt::OnEnter);
}

}  // namespace tervanel
