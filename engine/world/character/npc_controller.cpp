// The patrol controller of computer-driven characters: it walks the authored
// route with the object's NavigationAgent and applies the patrol speed.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/register_kits.h"
#include "game/platform/character.h"
#include "game/platform/log.h"
#include "game/platform/navigation.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

// A waypoint counts as reached this close to it even with a stopping
// distance of 0 (the agent's own arrival tolerance).
constexpr float kReachedWithin = 0.05f;

bool reached(const NavigationAgent& agent) {
  return agent.hasPath() && !agent.pathPending() &&
         agent.remainingDistance() <= std::max(agent.stoppingDistance, kReachedWithin);
}

}  // namespace

void NpcController::SetPatrolSpeed(float speed) {
  if (!std::isfinite(speed) || speed < 0.0f) {
    world().log().error("NpcController on \"" + sceneObject().path() + "\": patrol speed " +
                        std::to_string(speed) + " is not a speed of 0 or more; it halts.");
    speed = 0.0f;
  }
  patrolSpeed = speed;
  if (NavigationAgent* agent = findAgent()) applySpeed(*agent);
}

void NpcController::onStart() {
  SetPatrolSpeed(patrolSpeed);
}

void NpcController::onFrame() {
  NavigationAgent* agent = findAgent();
  if (!agent) return;
  // The speed may also have been written straight into the field.
  if (!speedApplied_ || patrolSpeed != appliedSpeed_) applySpeed(*agent);
  if (agent->isStopped()) return;  // halted: keeps its place on the route
  if (current_ < 0) {
    if (const int first = nextWaypoint(static_cast<int>(waypoints.size()) - 1); first >= 0) {
      headFor(*agent, first);
    }
    return;
  }
  if (!headed_) {
    headFor(*agent, current_);  // the agent could not move before: try again
    return;
  }
  if (!reached(*agent)) return;
  const int next = nextWaypoint(current_);
  // A route of one point ends there.
  if (next >= 0 && next != current_) headFor(*agent, next);
}

NavigationAgent* NpcController::findAgent() {
  if (!agent_) agent_ = sceneObject().getComponent<NavigationAgent>();
  if (!agent_ && !reportedNoAgent_) {
    reportedNoAgent_ = true;
    world().log().error("NpcController on \"" + sceneObject().path() +
                        "\" has no NavigationAgent; it stands still.");
  }
  return agent_.get();
}

void NpcController::applySpeed(NavigationAgent& agent) {
  speedApplied_ = true;
  appliedSpeed_ = patrolSpeed;
  const bool walks = std::isfinite(patrolSpeed) && patrolSpeed > 0.0f;
  if (walks) agent.speed = patrolSpeed;
  agent.setIsStopped(!walks);
}

void NpcController::headFor(NavigationAgent& agent, int index) {
  current_ = index;
  const SceneObject* waypoint = waypoints[static_cast<std::size_t>(index)].get();
  // A waypoint removed on the way: walk on to the one after it.
  if (!waypoint) {
    headed_ = true;
    return;
  }
  headed_ = agent.setDestination(waypoint->worldPosition());
}

int NpcController::nextWaypoint(int index) const {
  const int count = static_cast<int>(waypoints.size());
  for (int step = 1; step <= count; ++step) {
    const int candidate = (index + step) % count;
    if (waypoints[static_cast<std::size_t>(candidate)]) return candidate;
  }
  return -1;
}

void registerNpcController(Registry& registry) {
  registry.kind<NpcController>("NpcController")
      .field("waypoints", &NpcController::waypoints)
      .field("patrolSpeed", &NpcController::patrolSpeed)
      .operation("SetPatrolSpeed", &NpcController::SetPatrolSpeed);
}

}  // namespace tervanel
