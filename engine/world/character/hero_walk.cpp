/*
 * Moves the hero by plain addition to its position, without a navigation mesh, and mounts or
 * dismounts the horse. Both entry points first look for a HeroLocomotion: if one exists,
 * afterFrameSteps() only copies its standing or moving state into walking_, and toggleMount()
 * hands over to the horse's own action.
 */
#include "engine/world/character/hero_walk.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/world/character/hero_locomotion.h"
#include "engine/world/character/ridden_mount.h"
#include "game/platform/character.h"
#include "game/platform/scene_object.h"
#include "game/platform/virtual_input.h"

namespace tervanel {

namespace {

RiddenMount* horseOf(Runtime& runtime) {
  return Ref<RiddenMount>(runtime.findFirstComponent(typeid(RiddenMount))).get();
}

// Yaw about +y, measured from +z: a stick of (0, 1) gives 0 degrees and (1, 0) gives 90 degrees,
// facing +x.
glm::quat facingAlong(glm::vec2 direction) {
  return glm::angleAxis(std::atan2(direction.x, direction.y), glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace

void HeroWalk::afterFrameSteps(float dt) {
  walking_ = false;
  // A level whose hero has the kit's locomotion moves it over the navigation
  // mesh itself; this simpler walk is only for scenes without it.
  if (HeroLocomotion* kit =
          Ref<HeroLocomotion>(runtime_.findFirstComponent(typeid(HeroLocomotion))).get()) {
    walking_ = kit->gait() != HeroLocomotion::Gait::Stand;
    return;
  }
  HeroController* hero =
      Ref<HeroController>(runtime_.findFirstComponent(typeid(HeroController))).get();
  if (!hero || hero->IsDead() || dt <= 0.0f) return;
  glm::vec2 stick(runtime_.input().GetAxis("Horizontal"), runtime_.input().GetAxis("Vertical"));
  const float length = glm::length(stick);
  if (length < 0.05f) return;
  // Only pushes longer than 1 are shortened, so a lighter push moves slower: half travel on foot
  // gives 2.25 m/s.
  if (length > 1.0f) stick /= length;
  RiddenMount* horse = horseOf(runtime_);
  const bool riding = horse && horse->mounted() && horse->object();
  const float speed = riding ? kRideSpeed : kWalkSpeed;
  const glm::vec3 step = glm::vec3(stick.x, 0.0f, stick.y) * (speed * dt);
  const glm::quat facing = facingAlong(stick);
  SceneObject& body = hero->sceneObject();
  body.setWorldPose(body.worldPosition() + step, facing);
  // Here the hero leads and the horse is placed on it, the reverse of HeroLocomotion, where the
  // horse moves and carries the rider.
  if (riding) {
    SceneObject* mount = horse->object().get();
    mount->setWorldPose(body.worldPosition(), facing);
  }
  walking_ = true;
}

bool HeroWalk::toggleMount() {
  RiddenMount* horse = horseOf(runtime_);
  HeroController* hero =
      Ref<HeroController>(runtime_.findFirstComponent(typeid(HeroController))).get();
  if (!horse || !hero || !horse->object()) return false;
  if (runtime_.findFirstComponent(typeid(HeroLocomotion))) {
    // The kit's own mount action: in reach it mounts, riding it dismounts.
    const bool was = horse->mounted();
    // MountAction() returns nothing and may refuse, so success is read from whether mounted()
    // changed.
    horse->MountAction();
    return horse->mounted() != was;
  }
  if (horse->mounted()) {
    horse->Dismount();
    // Down beside the horse.
    SceneObject& body = hero->sceneObject();
    // The offset runs along the world's +x, whichever way the horse faces. It is applied after
    // Dismount() because a mount may place the hero itself, as HorseMount does, and this position
    // has to be the last one set.
    body.setWorldPosition(horse->object()->worldPosition() + glm::vec3(1.2f, 0.0f, 0.0f));
    return true;
  }
  const glm::vec3 apart = horse->object()->worldPosition() - hero->sceneObject().worldPosition();
  // Height is ignored: a horse 2 m away on both x and z is 2.83 m off and within reach, even on
  // higher ground.
  if (glm::length(glm::vec2(apart.x, apart.z)) > kMountReach) return false;
  horse->Mount();
  hero->sceneObject().setWorldPosition(horse->object()->worldPosition());
  return true;
}

}  // namespace tervanel
