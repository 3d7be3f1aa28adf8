/*
 * Computes an object's world matrix and rotation by walking up from it, multiplying each parent's
 * local transform in on the left. placeObject uses the parent's results to turn a world pose into
 * the local one an object stores. Nothing is cached, so each call walks the chain again.
 */
#include "engine/navigation/nav_transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tervanel {

glm::mat4 localMatrix(const Transform& transform) {
  return glm::scale(
      glm::translate(glm::mat4(1.0f), transform.position) * glm::mat4_cast(transform.rotation),
      transform.scale);
}

glm::mat4 worldMatrix(const SceneObject& object) {
  glm::mat4 matrix = localMatrix(object.transform());
  for (SceneObject* p = object.parent().get(); p; p = p->parent().get()) {
    matrix = localMatrix(p->transform()) * matrix;
  }
  return matrix;
}

glm::quat worldRotation(const SceneObject& object) {
  glm::quat rotation = object.transform().rotation;
  for (SceneObject* p = object.parent().get(); p; p = p->parent().get()) {
    rotation = p->transform().rotation * rotation;
  }
  return rotation;
}

void placeObject(SceneObject& object, glm::vec3 position, const glm::quat* facing) {
  SceneObject* parent = object.parent().get();
  if (!parent) {
    object.transform().position = position;
    if (facing) object.transform().rotation = *facing;
    return;
  }
  // The inverse needs nonzero scales along the chain. With an unrotated, unscaled parent at (10,
  // 0, 0), the world position (12, 0, 0) is stored as (2, 0, 0).
  object.transform().position =
      glm::vec3(glm::inverse(worldMatrix(*parent)) * glm::vec4(position, 1.0f));
  if (facing) object.transform().rotation = glm::inverse(worldRotation(*parent)) * *facing;
}

std::string objectPath(const SceneObject& object) {
  std::string path = object.name();
  for (SceneObject* p = object.parent().get(); p; p = p->parent().get()) {
    path = p->name() + "/" + path;
  }
  return path;
}

}  // namespace tervanel
