#include "game/frontend/rotate_object.h"

#include <glm/gtc/quaternion.hpp>

#include "game/platform/pointer.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {
// Keeps the turn small: degrees per pointer unit at a rotSpeed of 1.
constexpr float kDegreesPerUnit = 0.01745329f;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
}  // namespace

void RotateObject::onFrame() {
  const Pointer& pointer = Pointer::of(world());
  if (!pointer.isDragging(object())) return;
  const float degrees = -(pointer.GetAxis(Pointer::kAxisX) * rotSpeed * kDegreesPerUnit);
  Transform& transform = sceneObject().transform();
  // About the object's own up axis.
  transform.rotation =
      glm::normalize(transform.rotation * glm::angleAxis(glm::radians(degrees), kUp));
}

void registerRotateObject(Registry& registry) {
  registry.kind<RotateObject>("RotateObject").field("rotSpeed", &RotateObject::rotSpeed);
}

}  // namespace tervanel
