#include "engine/physics/object_pose.h"

#include <cmath>

#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

// Undoes a scale; an axis scaled to nothing gives nothing back.
float unscale(float value, float scale) {
  return std::fabs(scale) > 1e-12f ? value / scale : 0.0f;
}

}  // namespace

WorldPose worldPose(const SceneObject& object) {
  const Transform& own = object.transform();
  WorldPose pose{own.position, own.rotation, own.scale};
  for (SceneObject* p = object.parent().get(); p; p = p->parent().get()) {
    const Transform& t = p->transform();
    pose.position = t.position + t.rotation * (t.scale * pose.position);
    pose.rotation = t.rotation * pose.rotation;
    pose.scale = t.scale * pose.scale;
  }
  return pose;
}

void setWorldPose(SceneObject& object, glm::vec3 position, glm::quat rotation) {
  Transform& own = object.transform();
  SceneObject* parent = object.parent().get();
  if (!parent) {
    own.position = position;
    own.rotation = rotation;
    return;
  }
  const WorldPose frame = worldPose(*parent);
  const glm::quat inverse = glm::inverse(frame.rotation);
  const glm::vec3 local = inverse * (position - frame.position);
  own.position = {unscale(local.x, frame.scale.x), unscale(local.y, frame.scale.y),
                  unscale(local.z, frame.scale.z)};
  own.rotation = inverse * rotation;
}

}  // namespace tervanel
