/*
 * Drives a patrol by its speed alone: a repeating check measures the gap to the watched object and
 * passes either the authored speed or 0 to the controller.
 */
#include "game/world/guide.h"

#include <glm/geometric.hpp>

#include "game/platform/character.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

constexpr float kFirstCheckAfter = 1.0f;
constexpr float kCheckPeriod = 1.5f;

}  // namespace

void Guide::onStart() {
  scheduleRepeating(kCheckWatched, kFirstCheckAfter, kCheckPeriod);
}

void Guide::CheckWatched() {
  // With nothing to watch, the patrol keeps the speed last set.
  const SceneObject* player = watched.get();
  if (!player) return;
  Ref<NpcController> patrol = sceneObject().getComponent<NpcController>();
  if (!patrol) return;
  const float d = Distance(player->worldPosition(), sceneObject().worldPosition());
  // The limit itself still counts as near: with stopDistance 5, a gap of 5.0 walks on and 5.1
  // halts.
  patrol->SetPatrolSpeed(d > static_cast<float>(stopDistance) ? 0.0f : speed);
}

float Guide::Distance(glm::vec3 a, glm::vec3 b) const {
  return glm::distance(a, b);
}

void registerGuide(Registry& registry) {
  registry.kind<Guide>("FollowSomeOne")
      .field("Player", &Guide::watched)
      .field("Speed", &Guide::speed)
      .field("stopDistance", &Guide::stopDistance)
      .operation(Guide::kCheckWatched, &Guide::CheckWatched);
}

}  // namespace tervanel
