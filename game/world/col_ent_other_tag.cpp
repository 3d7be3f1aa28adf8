#include "game/world/col_ent_other_tag.h"

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

void ColEntOtherTag::onTriggerEnter(ObjectHandle other) {
  if (!other || (other->name() != Tag && other->tag() != Tag)) return;
  OnEnter.raise();
  // The event may have removed the object already; an empty handle is skipped.
  world().removeObject(object());
}

void registerColEntOtherTag(Registry& registry) {
  registry.kind<ColEntOtherTag>("ColEntOtherTag")
      .field("Tag", &ColEntOtherTag::Tag)
      .field("OnEnter", &ColEntOtherTag::OnEnter);
}

}  // namespace tervanel
