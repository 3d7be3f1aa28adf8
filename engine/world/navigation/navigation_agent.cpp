// NavigationAgent forwards to the runtime's NavigationSystem, which keeps
// the agent's state; without one (a world that is not a Runtime) the agent
// stands still and says so once.

#include "engine/world/navigation/nav_geometry.h"
#include "engine/world/navigation/navigation_system.h"
#include "engine/register_kits.h"
#include "game/platform/log.h"
#include "game/platform/navigation.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

// Null unless the world is a Runtime that has the system, which is why each caller below carries a
// fallback of its own.
NavigationSystem* navigationOf(const NavigationAgent& agent) {
  return NavigationSystem::find(agent.world());
}

}  // namespace

// Holds the point as asked for until NavigationSystem requests it from the crowd, then the nearest
// point on the mesh. With no destination it is the object's own place, so the distance to it is
// zero.
glm::vec3 NavigationAgent::destination() const {
  return hasDestination_ ? destination_ : sceneObject().worldPosition();
}

bool NavigationAgent::setDestination(glm::vec3 target) {
  if (NavigationSystem* navigation = navigationOf(*this)) {
    return navigation->setDestination(*this, target);
  }
  if (!reportedStuck_) {
    // Later calls fail quietly. The target is not stored, so destination() is unchanged.
    reportedStuck_ = true;
    world().log().error("NavigationAgent on \"" + sceneObject().name() +
                        "\" cannot move: this world has no navigation");
  }
  return false;
}

void NavigationAgent::ResetPath() {
  if (NavigationSystem* navigation = navigationOf(*this)) {
    navigation->resetPath(*this);
  } else {
    // There is no crowd target to clear here, so dropping the flag is enough for destination() to
    // fall back to the object.
    hasDestination_ = false;
  }
}

bool NavigationAgent::pathPending() const {
  const NavigationSystem* navigation = navigationOf(*this);
  return navigation && navigation->pathPending(*this);
}

bool NavigationAgent::hasPath() const {
  const NavigationSystem* navigation = navigationOf(*this);
  return navigation && navigation->hasPath(*this);
}

float NavigationAgent::remainingDistance() const {
  const NavigationSystem* navigation = navigationOf(*this);
  return navigation ? navigation->remainingDistance(*this) : 0.0f;
}

glm::vec3 NavigationAgent::velocity() const {
  const NavigationSystem* navigation = navigationOf(*this);
  return navigation ? navigation->velocity(*this) : glm::vec3(0.0f);
}

void NavigationAgent::setIsStopped(bool stopped) {
  if (NavigationSystem* navigation = navigationOf(*this)) {
    navigation->setStopped(*this, stopped);
  } else {
    // Kept on the agent so that isStopped() agrees; place() reads it and halts the agent when it
    // joins a crowd.
    stopped_ = stopped;
  }
}

// This queues the agent; it gets its crowd entry later, in place().
void NavigationAgent::onEnable() {
  if (NavigationSystem* navigation = NavigationSystem::ensure(world())) {
    navigation->addAgent(*this);
  }
}

// Takes the agent out of the crowd and the list, but its destination and stopped flag stay, so an
// agent enabled again takes up where it left off once placed.
void NavigationAgent::onDisable() {
  if (NavigationSystem* navigation = NavigationSystem::find(world())) {
    navigation->removeAgent(*this);
  }
}

void registerNavigation(Registry& registry) {
  registry.kind<NavigationAgent>("NavigationAgent")
      .field("speed", &NavigationAgent::speed)
      .field("acceleration", &NavigationAgent::acceleration)
      .field("stoppingDistance", &NavigationAgent::stoppingDistance)
      .field("radius", &NavigationAgent::radius)
      .field("height", &NavigationAgent::height)
      .operation("ResetPath", &NavigationAgent::ResetPath);
  registry.kind<NavigationGround>("NavigationGround")
      .field("size", &NavigationGround::size)
      .field("center", &NavigationGround::center);
  registry.kind<NavigationObstacle>("NavigationObstacle")
      .field("size", &NavigationObstacle::size)
      .field("center", &NavigationObstacle::center);
}

}  // namespace tervanel
