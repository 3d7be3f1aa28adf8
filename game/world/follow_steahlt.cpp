/*
 * Measures two objects on a timer and raises an event at either end of a distance band. No state
 * is kept between checks, so an event is raised again at each check for as long as its condition
 * holds, and its bindings must stand being run repeatedly.
 */
#include "game/world/follow_steahlt.h"

#include <glm/geometric.hpp>

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

constexpr float kFirstCheckAfter = 3.0f;
constexpr float kCheckPeriod = 0.35f;

}  // namespace

void FollowSteahlt::onStart() {
  scheduleRepeating("Follower", kFirstCheckAfter, kCheckPeriod);
}

std::optional<float> FollowSteahlt::measure() const {
  const SceneObject* following = FollowingObj.get();
  const SceneObject* follower = FollowerObj.get();
  if (!following || !follower) return std::nullopt;
  return Distance(following->worldPosition(), follower->worldPosition());
}

void FollowSteahlt::Follower() {
  const std::optional<float> apart = measure();
  if (!apart) return;
  // Both limits are inclusive. With MinDist 3 and MaxDist 10, a distance of 10.0 raises the far
  // event, 3.0 the near one and 5.0 neither.
  if (*apart >= static_cast<float>(MaxDist)) ArrivedMaxDistance.raise();
  // The far event's bindings may have moved either object, or removed one.
  const std::optional<float> again = measure();
  // Both events can come from one check, for instance when the far event's bindings bring the pair
  // together.
  if (again && *again <= static_cast<float>(MinDist)) ArrivedMinDistance.raise();
}

float FollowSteahlt::Distance(glm::vec3 a, glm::vec3 b) {
  return glm::distance(a, b);
}

void registerFollowSteahlt(Registry& registry) {
  registry.kind<FollowSteahlt>("FollowSteahlt")
      .field("FollowingObj", &FollowSteahlt::FollowingObj)
      .field("FollowerObj", &FollowSteahlt::FollowerObj)
      .field("MinDist", &FollowSteahlt::MinDist)
      .field("MaxDist", &FollowSteahlt::MaxDist)
      .field("ArrivedMinDistance", &FollowSteahlt::ArrivedMinDistance)
      .field("ArrivedMaxDistance", &FollowSteahlt::ArrivedMaxDistance)
      .operation("Follower", &FollowSteahlt::Follower);
}

}  // namespace tervanel
