#pragma once
// Turns an object about the vertical axis so that its forward axis (+z)
// points at a point seen at the object's own height: it stays upright.

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/platform/scene_object.h"

namespace tervanel {

inline void faceUpright(SceneObject& object, glm::vec3 point) {
  const glm::vec3 from = object.worldPosition();
  const float dx = point.x - from.x;
  const float dz = point.z - from.z;
  if (dx == 0.0f && dz == 0.0f) return;  // straight above or below: no heading to take
  object.setWorldPose(from, glm::angleAxis(std::atan2(dx, dz), glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace tervanel
