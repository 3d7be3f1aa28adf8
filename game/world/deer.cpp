/*
 * Moves a deer by events instead of polling. A hit or a turn sets a new destination, refreshes the
 * clip at once and queues a series of later refreshes, which swap running for standing once the
 * agent arrives. Dead sets the flag that turns refreshes, bolts and turns into no-ops, then takes
 * the deer's components away in delayed steps.
 */
#include "game/world/deer.h"

#include <glm/vec3.hpp>

#include "game/platform/animation.h"
#include "game/platform/character.h"
#include "game/platform/log.h"
#include "game/platform/navigation.h"
#include "game/platform/physics.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

// Seconds after an event at which the clip is refreshed again, while the deer runs.
constexpr float kRefreshesAfterHit[] = {
    0.5f,  1.0f,  1.5f,  1.75f, 2.0f,  2.25f, 2.5f,  2.75f, 3.0f,  3.15f, 3.25f,
    3.35f, 3.5f,  3.65f, 3.75f, 3.85f, 4.0f,  4.25f, 4.5f,  4.75f, 5.0f,  5.25f,
    5.5f,  5.75f, 6.0f,  6.25f, 6.5f,  6.75f, 7.0f,  7.25f, 7.5f,  7.75f, 8.0f};
// Ends at 5.5 s where the list for a hit runs to 8 s; a deer still running after the last entry
// keeps its clip until another event refreshes it.
constexpr float kRefreshesAfterTurn[] = {0.5f, 1.0f,  1.5f,  1.75f, 2.0f, 2.25f, 2.5f,  2.75f,
                                         3.0f, 3.15f, 3.25f, 3.35f, 3.5f, 3.65f, 3.75f, 3.85f,
                                         4.0f, 4.25f, 4.5f,  4.75f, 5.0f, 5.5f};

// A bolt goes up to this far from the deer along world x and z.
constexpr float kBoltRangeX = 25.0f;
constexpr float kBoltRangeZ = 45.0f;
// A turn goes this far ahead along world x and this far aside along world z.
constexpr float kTurnAhead = 8.0f;
constexpr float kTurnAside = 8.0f;

// Both delays count from the call to Dead.
constexpr float kDestroyCapsuleAfter = 0.4f;
constexpr float kDestroyAfter = 2.0f;

}  // namespace

void Deer::onStart() {
  Refresh();
  // Refresh returns early on a deer that starts out dead, so the parts are looked up here as well.
  findParts();
}

void Deer::findParts() {
  agent = sceneObject().getComponent<NavigationAgent>();
  anim = sceneObject().getComponent<Animation>();
}

void Deer::Refresh() {
  // Keeps refreshes that were queued before death from replacing the death clip.
  if (isDead) return;
  findParts();
  NavigationAgent* walker = agent.get();
  if (!walker) {
    reportMissingAgent();
    return;
  }
  // A path still being computed counts as running. With a stopping distance of 1, a remaining
  // distance of 1 is idle and 1.5 is running.
  if (!walker->pathPending() && walker->remainingDistance() <= walker->stoppingDistance) {
    Idle();
  } else {
    Run();
  }
}

void Deer::Idle() {
  crossFadeTo(idle);
}

void Deer::Run() {
  crossFadeTo(run);
}

void Deer::crossFadeTo(const std::string& clip) {
  if (Animation* player = anim.get()) player->CrossFade(clip);
}

void Deer::BoltWhenHit() {
  if (isDead) return;
  // This first refresh also looks up the agent that goBy needs, and reports it if missing; the one
  // after goBy picks the clip for the new destination.
  Refresh();
  // Two statements keep the draws in a fixed order, x before z; as arguments of one call their
  // order would be unspecified.
  const float dx = world().randomRange(-kBoltRangeX, kBoltRangeX);
  const float dz = world().randomRange(-kBoltRangeZ, kBoltRangeZ);
  goBy(dx, dz);
  Refresh();
  for (float delay : kRefreshesAfterHit) schedule(kRefresh, delay);
}

void Deer::TurnRight() {
  if (isDead) return;
  Refresh();
  goBy(kTurnAhead, kTurnAside);
  Refresh();
  for (float delay : kRefreshesAfterTurn) schedule(kRefresh, delay);
}

void Deer::TurnLeft() {
  if (isDead) return;
  Refresh();
  goBy(kTurnAhead, -kTurnAside);
  Refresh();
  for (float delay : kRefreshesAfterTurn) schedule(kRefresh, delay);
}

// Offsets follow the world axes, whichever way the deer faces: from (10, 0, 10) a right turn heads
// for (18, 0, 18) and a left turn for (18, 0, 2). The height is kept.
void Deer::goBy(float dx, float dz) {
  NavigationAgent* walker = agent.get();
  if (!walker) return;  // reported by the refresh
  const glm::vec3 at = sceneObject().worldPosition();
  walker->setDestination(glm::vec3(at.x + dx, at.y, at.z + dz));
}

void Deer::Dead() {
  if (isDead) return;
  isDead = true;
  findParts();
  if (Animation* player = anim.get()) player->Play(dead);
  // The sensors go first, so that the hero's approach no longer moves the body.
  for (const char* sensor : {"Sag", "Sol"}) {
    if (ObjectHandle child = sceneObject().findChild(sensor)) world().removeObject(child);
  }
  if (agent) world().removeComponent(agent);
  schedule(kDestroyCapsule, kDestroyCapsuleAfter);
  schedule(kDestroy, kDestroyAfter);
}

void Deer::DestroyCapsule() {
  if (Ref<Collider> capsule = findCollider(sceneObject(), ColliderShape::Capsule)) {
    world().removeComponent(capsule);
  }
}

// Strips components only; the object itself stays in the scene as the body.
void Deer::Destroy() {
  // Removing this component last drops the refreshes it still has scheduled.
  if (Ref<HealthComponent> health = sceneObject().getComponent<HealthComponent>()) {
    world().removeComponent(health);
  }
  if (Ref<Animation> player = sceneObject().getComponent<Animation>()) {
    world().removeComponent(player);
  }
  world().removeComponent(handle());
}

// Reports once per component, since a single hit queues 33 refreshes that would each repeat the
// message.
void Deer::reportMissingAgent() {
  if (reportedNoAgent_) return;
  reportedNoAgent_ = true;
  world().log().error("Geyik on \"" + sceneObject().path() +
                      "\" has no NavigationAgent; its clip is not refreshed.");
}

void registerDeer(Registry& registry) {
  registry.kind<Deer>("Geyik")
      .field("run", &Deer::run)
      .field("idle", &Deer::idle)
      .field("dead", &Deer::dead)
      .field("anim", &Deer::anim)
      .field("die", &Deer::isDead)
      .field("agent", &Deer::agent)
      .operation(Deer::kRefresh, &Deer::Refresh)
      .operation("Idle", &Deer::Idle)
      .operation("Run", &Deer::Run)
      .operation("HitedRun", &Deer::BoltWhenHit)
      .operation("Sag", &Deer::TurnRight)
      .operation("Sol", &Deer::TurnLeft)
      .operation("Dead", &Deer::Dead)
      .operation(Deer::kDestroyCapsule, &Deer::DestroyCapsule)
      .operation(Deer::kDestroy, &Deer::Destroy);
}

}  // namespace tervanel
