/*
 * Keeps a villager walking between two ends by giving its navigation agent a new destination on
 * each arrival. No direction is stored: the agent's current destination tells which leg it is on.
 */
#include "game/world/villager.h"

#include <glm/geometric.hpp>

#include "game/platform/log.h"
#include "game/platform/navigation.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

constexpr float kFirstCheckAfter = 10.0f;
constexpr float kCheckPeriod = 1.0f;
// Two points closer than this (squared distance) are the same point.
constexpr float kSamePointSquared = 1e-10f;

// Works on squared lengths, so the 1e-10 limit means a gap of 0.00001.
bool samePoint(glm::vec3 a, glm::vec3 b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d) < kSamePointSquared;
}

}  // namespace

void Villager::onStart() {
  // Replaces any value a scene gave StartPos.
  home = sceneObject().worldPosition();
  agent = sceneObject().getComponent<NavigationAgent>();
  if (agent) {
    agent->setDestination(farPoint);
  } else {
    world().log().error("Halk on \"" + sceneObject().path() +
                        "\" has no NavigationAgent; the villager stays where it is.");
  }
  scheduleRepeating(kCheckRoute, kFirstCheckAfter, kCheckPeriod);
}

void Villager::CheckRoute() {
  farPoint.y = sceneObject().worldPosition().y;
  NavigationAgent* walker = agent.get();
  if (!walker) return;
  if (walker->pathPending()) return;
  if (walker->remainingDistance() > walker->stoppingDistance) return;
  const glm::vec3 v = walker->velocity();
  // Being within stopping distance is not enough: an agent that has a path must also have come to
  // a standstill, while one without a path may be sent on at once.
  if (walker->hasPath() && glm::dot(v, v) != 0.0f) return;
  // Any destination other than the far point, home included, leads to the far point next.
  walker->setDestination(samePoint(walker->destination(), farPoint) ? home : farPoint);
}

void registerVillager(Registry& registry) {
  registry.kind<Villager>("Halk")
      .field("agent", &Villager::agent)
      .field("StartPos", &Villager::home)
      .field("Hedef", &Villager::farPoint)
      .operation(Villager::kCheckRoute, &Villager::CheckRoute);
}

}  // namespace tervanel
