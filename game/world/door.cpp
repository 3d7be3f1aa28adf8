#include "game/world/door.h"

#include "game/platform/animation.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

void Door::open(ObjectHandle other) {
  // Only the tag counts here: an object merely named "Player" opens nothing.
  if (!other || other->tag() != "Player") return;
  if (SceneObject* door = doorObject.get()) {
    if (Ref<Animation> player = door->getComponent<Animation>()) player->Play(openingClip);
  }
  world().log().debug("Degdi");
  // Gone with its colliders, so the door opens only once.
  world().removeObject(object());
}

void registerDoor(Registry& registry) {
  registry.kind<Door>("Door").field("Doro", &Door::openingClip).field("Dor", &Door::doorObject);
}

}  // namespace tervanel
