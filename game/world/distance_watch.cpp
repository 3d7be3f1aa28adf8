#include "game/world/distance_watch.h"

#include <glm/geometric.hpp>

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

constexpr float kFirstCheckAfter = 3.0f;
constexpr float kCheckPeriod = 0.35f;

}  // namespace

void DistanceWatch::onStart() {
  scheduleRepeating(kCheckDistance, kFirstCheckAfter, kCheckPeriod);
}

std::optional<float> DistanceWatch::measure() const {
  const SceneObject* following = FollowingObj.get();
  const SceneObject* follower = FollowerObj.get();
  if (!following || !follower) return std::nullopt;
  return Distance(following->worldPosition(), follower->worldPosition());
}

void DistanceWatch::Follower() {
  const std::optional<float> apart = measure();
  if (!apart) return;
  if (*apart >= static_cast<float>(MaxDist)) ArrivedMaxDistance.raise();
  // The far event's bindings may have moved either object, or removed one.
  const std::optional<float> again = measure();
  if (again && *again <= static_cast<float>(MinDist)) ArrivedMinDistance.raise();
}

float DistanceWatch::Distance(glm::vec3 a, glm::vec3 b) {
  return glm::distance(a, b);
}

void registerDistanceWatch(Registry& registry) {
  registry.kind<DistanceWatch>("FollowSteahlt")
      .field("FollowingObj", &DistanceWatch::FollowingObj)
      .field("FollowerObj", &DistanceWatch::FollowerObj)
      .field("MinDist", &DistanceWatch::MinDist)
      .field("MaxDist", &DistanceWatch::MaxDist)
      .field("ArrivedMinDistance", &DistanceWatch::ArrivedMinDistance)
      .field("ArrivedMaxDistance", &DistanceWatch::ArrivedMaxDistance)
      .operation(DistanceWatch::kCheckDistance, &DistanceWatch::Follower);
}

}  // namespace tervanel
