/*
 * Converts a world pose into the local transform that yields it under the object's current parent.
 */
#include "engine/world/navigation/nav_transform.h"

#include <glm/gtc/matrix_transform.hpp>

namespace tervanel {

void placeObject(SceneObject& object, glm::vec3 position, const glm::quat* facing) {
  SceneObject* parent = object.parent().get();
  if (!parent) {
    object.transform().position = position;
    if (facing) object.transform().rotation = *facing;
    return;
  }
  // Under an unturned, unscaled parent at x = 10, world x = 12 becomes local 2.
  object.transform().position =
      glm::vec3(glm::inverse(parent->worldMatrix()) * glm::vec4(position, 1.0f));
  if (facing) object.transform().rotation = glm::inverse(parent->worldRotation()) * *facing;
}

}  // namespace tervanel
