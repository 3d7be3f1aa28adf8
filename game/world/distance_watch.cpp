/*
 * Polls the distance between two authored objects on a repeating schedule and raises events from
 * it. Each check measures twice, so the near test sees the positions left by whatever the far
 * event triggered.
 */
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
  const SceneObject* following = followedObject.get();
  const SceneObject* follower = followerObject.get();
  // Tested on each measurement, so an object that disappears between the two only skips the near
  // test.
  if (!following || !follower) return std::nullopt;
  return Distance(following->worldPosition(), follower->worldPosition());
}

void DistanceWatch::CheckDistance() {
  const std::optional<float> apart = measure();
  if (!apart) return;
  // The bounds are inclusive and the event repeats at each check while they hold: with a maximum
  // of 10, a distance of 10 raises it and 9.9 does not.
  if (*apart >= static_cast<float>(maxDistance)) onTooFar.raise();
  // The far event's bindings may have moved either object, or removed one.
  const std::optional<float> again = measure();
  if (again && *again <= static_cast<float>(minDistance)) onTooClose.raise();
}

float DistanceWatch::Distance(glm::vec3 a, glm::vec3 b) {
  return glm::distance(a, b);
}

void registerDistanceWatch(Registry& registry) {
  registry.kind<DistanceWatch>("FollowSteahlt")
      .field("FollowingObj", &DistanceWatch::followedObject)
      .field("FollowerObj", &DistanceWatch::followerObject)
      .field("MinDist", &DistanceWatch::minDistance)
      .field("MaxDist", &DistanceWatch::maxDistance)
      .field("ArrivedMinDistance", &DistanceWatch::onTooClose)
      .field("ArrivedMaxDistance", &DistanceWatch::onTooFar)
      .operation(DistanceWatch::kCheckDistance, &DistanceWatch::CheckDistance);
}

}  // namespace tervanel
