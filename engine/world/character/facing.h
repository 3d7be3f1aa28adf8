#pragma once
// Small pieces the character kit's movers share: turning an object upright
// towards a point or along a direction, and finding the nearest object up
// the parents that carries a kind of component.

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/platform/scene_object.h"

namespace tervanel::kit {

// Turns `object` about the vertical to face along the horizontal part of
// `direction`; a direction with no horizontal part leaves it as it is.
inline void faceAlong(SceneObject& object, glm::vec3 direction) {
  if (direction.x * direction.x + direction.z * direction.z < 1e-10f) return;
  const float yaw = std::atan2(direction.x, direction.z);
  object.setWorldPose(object.worldPosition(), glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

inline void faceTowards(SceneObject& object, glm::vec3 point) {
  faceAlong(object, point - object.worldPosition());
}

// The object's facing: its local +z in the world.
inline glm::vec3 forwardOf(const SceneObject& object) {
  return object.worldRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}

template <class T>
SceneObject* selfOrAncestorWith(SceneObject* object) {
  for (; object; object = object->parent().get()) {
    if (object->getComponent<T>()) return object;
  }
  return nullptr;
}

}  // namespace tervanel::kit
