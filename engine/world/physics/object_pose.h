#pragma once
// An object's place in the world: its transform composed with its parents'.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace tervanel {

class SceneObject;

struct WorldPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};  // the product of the scales up the chain
};

WorldPose worldPose(const SceneObject& object);

// Sets the object's own transform so that its world position and rotation
// are these; its scale stays.
void setWorldPose(SceneObject& object, glm::vec3 position, glm::quat rotation);

}  // namespace tervanel
