#include "engine/world/physics/object_pose.h"

#include "game/platform/scene_object.h"

namespace tervanel {

// One walk up the parents, composing as SceneObject::worldPosition and
// worldRotation do (the same operations in the same order, so the same values).
WorldPose worldPose(const SceneObject& object) {
  const Transform& own = object.transform();
  WorldPose pose{own.position, own.rotation, own.scale};
  for (SceneObject* p = object.parent().get(); p; p = p->parent().get()) {
    const Transform& t = p->transform();
    pose.position = t.position + t.rotation * (t.scale * pose.position);
    pose.rotation = t.rotation * pose.rotation;
    pose.scale = t.scale * pose.scale;
  }
  return pose;
}

void setWorldPose(SceneObject& object, glm::vec3 position, glm::quat rotation) {
  object.setWorldPose(position, rotation);
}

}  // namespace tervanel
