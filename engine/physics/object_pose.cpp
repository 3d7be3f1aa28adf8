/*
 * Reads and sets an object's world pose; the scale is the product of its own and its parents'
 * scales, axis by axis, without regard to their rotations.
 */
#include "engine/physics/object_pose.h"

#include "game/platform/scene_object.h"

namespace tervanel {

WorldPose worldPose(const SceneObject& object) {
  glm::vec3 scale = object.transform().scale;
  for (SceneObject* p = object.parent().get(); p; p = p->parent().get()) {
    scale = p->transform().scale * scale;
  }
  return {object.worldPosition(), object.worldRotation(), scale};
}

void setWorldPose(SceneObject& object, glm::vec3 position, glm::quat rotation) {
  object.setWorldPose(position, rotation);
}

}  // namespace tervanel
