/*
 * Moves the hero, or the horse under it, once per frame over the navigation mesh. onFrame() resets
 * the frame's result to Stand at speed 0, then passes a chain of checks, and a failed one leaves
 * that result in place. The stick's travel picks a gait in gaitFor(), speedOf() turns the gait
 * into metres per second, and the mesh decides where the step ends. gait() and speed() therefore
 * report movement only for a frame whose step the mesh accepted.
 */
#include "engine/world/character/hero_locomotion.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/world/character/facing.h"
#include "engine/world/character/hero_actions.h"
#include "engine/world/character/ridden_mount.h"
#include "engine/world/navigation/navigation_system.h"
#include "game/platform/character.h"
#include "game/platform/hero_actions.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/riding.h"
#include "game/platform/scene_object.h"
#include "game/platform/virtual_input.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

constexpr const char* kAimTrigger = "LT";

// Turns a negative, infinite or NaN authored speed into 0, which onFrame() treats as standing
// still.
float usable(float speed) {
  return std::isfinite(speed) && speed > 0.0f ? speed : 0.0f;
}

}  // namespace

const char* gaitName(HeroLocomotion::Gait gait) {
  switch (gait) {
    case HeroLocomotion::Gait::Stand:
      return "Stand";
    case HeroLocomotion::Gait::Walk:
      return "Walk";
    case HeroLocomotion::Gait::Run:
      return "Run";
    case HeroLocomotion::Gait::Swim:
      return "Swim";
    case HeroLocomotion::Gait::Ride:
      return "Ride";
  }
  return "Stand";
}

// Riding is tested first because the shared water flag is also set by the horse's swim state; a
// mounted hero must stay in Ride, and speedOf() then reads the flag. On foot, a SwimmingAction on
// the hero outranks the flag.
HeroLocomotion::Gait HeroLocomotion::gaitFor(float travel, bool riding) const {
  if (riding) return Gait::Ride;
  const SwimmingAction* swim = sceneObject().getComponent<SwimmingAction>().get();
  const bool swimming = swim ? swim->inWater() : world().shared<WeaponFlags>().Swimmming;
  if (swimming) return Gait::Swim;
  return travel > runAbove ? Gait::Run : Gait::Walk;
}

float HeroLocomotion::speedOf(Gait gait) const {
  switch (gait) {
    case Gait::Walk:
      return usable(walkSpeed);
    case Gait::Run:
      return usable(runSpeed);
    case Gait::Swim:
      return usable(swimSpeed);
    case Gait::Ride:
      // The horse in water wades.
      return usable(world().shared<WeaponFlags>().Swimmming ? rideSwimSpeed : rideSpeed);
    case Gait::Stand:
      break;
  }
  return 0.0f;
}

void HeroLocomotion::onFrame() {
  speed_ = 0.0f;
  gait_ = Gait::Stand;
  const float dt = world().deltaTime();
  // Written as a negation so that a NaN frame time stops here too, along with zero.
  if (!(dt > 0.0f)) return;
  SceneObject& hero = sceneObject();
  RiddenMount* mount = horse.get();
  const bool riding = mount && mount->mounted();
  SceneObject* mover = riding ? &mount->sceneObject() : &hero;
  // The rider sits where the horse is, whether it moves or not.
  if (riding) hero.setWorldPose(mover->worldPosition(), mover->worldRotation());
  if (Ref<HeroController> controller = hero.getComponent<HeroController>();
      controller && controller->IsDead()) {
    return;
  }
  VirtualInput& input = world().input();
  glm::vec3 stick(input.GetAxis("Horizontal"), 0.0f, input.GetAxis("Vertical"));
  if (!std::isfinite(stick.x) || !std::isfinite(stick.z)) return;
  // Capped because a diagonal of (1, 1) has length 1.41. Travel only selects the gait and does not
  // scale the speed: with the default fields (0.3, 0.4) gives 0.5 and walks at 2 m/s, while (0.6,
  // 0.8) gives 1 and runs at 5 m/s.
  const float travel = std::min(1.0f, glm::length(stick));
  // The second test matters when deadZone is 0 or less: a centred stick would otherwise reach the
  // division by its length below.
  if (travel < deadZone || travel <= 0.0f) return;
  const Gait gait = gaitFor(travel, riding);
  const float speed = speedOf(gait);
  if (speed <= 0.0f) return;
  const NavigationSystem* navigation = NavigationSystem::find(world());
  const NavMesh* mesh = navigation ? navigation->mesh() : nullptr;
  if (!mesh) {
    complainOnce("the scene has no navigation mesh");
    return;
  }
  const glm::vec3 direction = stick / glm::length(stick);
  const glm::vec3 from = mover->worldPosition();
  const std::optional<glm::vec3> reached =
      mesh->moveAlongSurface(from, from + direction * speed * dt);
  if (!reached) {
    complainOnce("it stands off the navigation mesh");
    return;
  }
  complained_ = false;
  mover->setWorldPosition(*reached);
  // Aiming, the bow turns the hero to its target: the hero steps sideways.
  if (!input.IsButtonDown(kAimTrigger)) kit::faceAlong(*mover, direction);
  // Seats the rider again after the step; the pose set earlier in the frame is where the horse was
  // before it moved.
  if (riding) hero.setWorldPose(mover->worldPosition(), mover->worldRotation());
  speed_ = speed;
  gait_ = gait;
}

// Logs one error per spell of trouble: complained_ stays set, whatever the reason, until a step
// succeeds in onFrame().
void HeroLocomotion::complainOnce(const char* why) {
  if (complained_) return;
  complained_ = true;
  world().log().error("HeroLocomotion on \"" + sceneObject().path() + "\": " + why +
                      "; the hero cannot move.");
}

void registerHeroLocomotion(Registry& registry) {
  registry.kind<HeroLocomotion>("HeroLocomotion")
      .field("walkSpeed", &HeroLocomotion::walkSpeed)
      .field("runSpeed", &HeroLocomotion::runSpeed)
      .field("swimSpeed", &HeroLocomotion::swimSpeed)
      .field("rideSpeed", &HeroLocomotion::rideSpeed)
      .field("rideSwimSpeed", &HeroLocomotion::rideSwimSpeed)
      .field("deadZone", &HeroLocomotion::deadZone)
      .field("runAbove", &HeroLocomotion::runAbove)
      .field("horse", &HeroLocomotion::horse);
}

}  // namespace tervanel
