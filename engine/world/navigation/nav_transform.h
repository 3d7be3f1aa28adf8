#pragma once
// World transforms of scene objects, and moving an object to a world pose.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <string>

#include "game/platform/scene_object.h"

namespace tervanel {

// Moves the object so that its world position is `position` and, when
// `facing` is given, its world rotation is `facing`.
void placeObject(SceneObject& object, glm::vec3 position, const glm::quat* facing);

}  // namespace tervanel
