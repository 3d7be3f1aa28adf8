/*
 * Reads the object's world position each frame, zeroes the coordinates whose flags are set and
 * writes it back; with the default flags, (5, 2, 3) becomes (0, 2, 3).
 */
#include "game/world/lock_axis.h"

#include <glm/vec3.hpp>

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {

void LockAxis::onFrame() {
  SceneObject& self = sceneObject();
  glm::vec3 position = self.worldPosition();
  if (LockX) position.x = 0.0f;
  if (LockY) position.y = 0.0f;
  if (LockZ) position.z = 0.0f;
  self.setWorldPosition(position);
}

void registerLockAxis(Registry& registry) {
  registry.kind<LockAxis>("LockAxis")
      .field("LockX", &LockAxis::LockX)
      .field("LockY", &LockAxis::LockY)
      .field("LockZ", &LockAxis::LockZ);
}

}  // namespace tervanel
