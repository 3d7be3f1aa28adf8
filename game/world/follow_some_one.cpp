/*
 * Makes a patrol wait by changing only its speed: a repeating check measures the distance and
 * hands the controller either Speed or 0, leaving its route alone.
 */
#include "game/world/follow_some_one.h"

#include <glm/geometric.hpp>

#include "game/platform/character.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

constexpr float kFirstCheckAfter = 1.0f;
constexpr float kCheckPeriod = 1.5f;

}  // namespace

void FollowSomeOne::onStart() {
  scheduleRepeating("WaitPlayer", kFirstCheckAfter, kCheckPeriod);
}

void FollowSomeOne::WaitPlayer() {
  const SceneObject* player = Player.get();
  if (!player) return;
  Ref<NpcController> patrol = sceneObject().getComponent<NpcController>();
  if (!patrol) return;
  const float d = Distance(player->worldPosition(), sceneObject().worldPosition());
  // Exactly at the limit still counts as keeping up: with stopDistance 4, a distance of 4.0 walks
  // on and 4.1 halts. Speed is set again at each check, so a new value takes effect within one
  // period.
  patrol->SetPatrolSpeed(d > static_cast<float>(stopDistance) ? 0.0f : Speed);
}

float FollowSomeOne::Distance(glm::vec3 a, glm::vec3 b) const {
  return glm::distance(a, b);
}

void registerFollowSomeOne(Registry& registry) {
  registry.kind<FollowSomeOne>("FollowSomeOne")
      .field("Player", &FollowSomeOne::Player)
      .field("Speed", &FollowSomeOne::Speed)
      .field("stopDistance", &FollowSomeOne::stopDistance)
      .operation("WaitPlayer", &FollowSomeOne::WaitPlayer);
}

}  // namespace tervanel
