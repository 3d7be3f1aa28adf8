#include "game/world/tag_trigger.h"

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

void TagTrigger::onTriggerEnter(ObjectHandle other) {
  if (!other || (other->name() != Tag && other->tag() != Tag)) return;
  OnEnter.raise();
  // The event may have removed the object already; an empty handle is skipped.
  world().removeObject(object());
}

void registerTagTrigger(Registry& registry) {
  registry.kind<TagTrigger>("ColEntOtherTag")
      .field("Tag", &TagTrigger::Tag)
      .field("OnEnter", &TagTrigger::OnEnter);
}

}  // namespace tervanel
