#pragma once
// World transforms of scene objects, and moving an object to a world pose.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <string>

#include "game/platform/scene_object.h"

namespace tervanel {

// Position, then rotation, then scale, as the runtime composes parents.
glm::mat4 localMatrix(const Transform& transform);
glm::mat4 worldMatrix(const SceneObject& object);
glm::quat worldRotation(const SceneObject& object);

// Moves the object so that its world position is `position` and, when
// `facing` is given, its world rotation is `facing`.
void placeObject(SceneObject& object, glm::vec3 position, const glm::quat* facing);

// "Parent/Child": the object's path from its root.
std::string objectPath(const SceneObject& object);

}  // namespace tervanel
