/*
 * Turns the fire button into arrows in flight, on behalf of whichever bow holds the launcher. The
 * frame step follows the button, turns an aiming shooter and then calls shoot, which runs its
 * refusals in order before it creates, places and launches an arrow. Button state and cooldown
 * live in the launcher, so each holder has its own. A direct call to shoot needs no earlier frame
 * step, which is why it tests the turn again.
 */
#include "engine/world/character/arrow_launcher.h"

#include <glm/geometric.hpp>
#include <string>

#include "engine/core/runtime/quoted_name.h"
#include "engine/world/character/arrow_flight.h"
#include "engine/world/character/facing.h"
#include "game/platform/bow.h"
#include "game/platform/character.h"
#include "game/platform/log.h"
#include "game/platform/riding.h"
#include "game/platform/scene_object.h"
#include "game/platform/virtual_input.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

constexpr const char* kAimTrigger = "LT";
// The arrow starts this far in front of the shooter, clear of its own body.
constexpr float kLaunchAhead = 0.6f;

}  // namespace

bool ArrowLauncher::aiming(World& world) {
  return world.input().IsButtonDown(kAimTrigger);
}

void ArrowLauncher::frame(Bow& bow, const Turn& turn) {
  World& world = bow.world();
  const bool fireDown = world.input().IsButtonDown(bow.fireButton);
  const bool pressed = fireDown && !fireWasDown_;
  // Stored before the turn test, so a button already held when the turn comes over does not count
  // as a fresh press.
  fireWasDown_ = fireDown;
  if (!turn.shootsNow) return;
  // Turning comes before shooting, because shoot reads the arrow's direction from the body's
  // facing.
  if (turn.shooter && aiming(world)) aimAtNearestEnemy(bow, *turn.shooter);
  if (pressed) shoot(bow, turn);
}

void ArrowLauncher::aimAtNearestEnemy(const Bow& bow, SceneObject& body) const {
  const ObjectHandle enemy = bow.world().findNearestWithTag("Enemy", body.worldPosition());
  if (!enemy || glm::distance(enemy->worldPosition(), body.worldPosition()) > bow.aimRange) return;
  kit::faceTowards(body, enemy->worldPosition());
}

void ArrowLauncher::refuse(const Bow& bow, const char* why) const {
  bow.world().report(std::string(noun_) + " " + bow.sceneObject().name() + " shot ignored: " + why);
}

void ArrowLauncher::shoot(Bow& bow, const Turn& turn) {
  if (!turn.shootsNow) return;  // the other bow's turn: it answers for itself
  World& world = bow.world();
  SceneObject* body = turn.shooter;
  if (!body) return refuse(bow, "no shooter");
  if (!aiming(world)) return refuse(bow, "not aiming");
  if (world.shared<WeaponFlags>().Swimmming) return refuse(bow, "in the water");
  if (Ref<HeroController> hero = world.findFirst<HeroController>(); hero && hero->IsDead()) {
    return refuse(bow, "the hero is dead");
  }
  // With shotSeconds 0.8, a shot at game time 10.0 blocks others until 10.8, when one passes
  // again. A refused shot leaves the cooldown as it was.
  if (world.gameTime() < nextShotAt_) return refuse(bow, "drawing the next arrow");
  const ObjectHandle arrow = world.instantiateTemplate(bow.arrowTemplate);
  if (!arrow) return;  // the runtime has named the missing template
  ArrowFlight* flight = arrow->getComponent<ArrowFlight>().get();
  if (!flight) {
    world.log().error(std::string(noun_) + " " + quotedName(bow.sceneObject().path()) +
                      ": template " + quotedName(bow.arrowTemplate) +
                      " carries no ArrowFlight; the arrow is dropped.");
    world.removeObject(arrow);
    return;
  }
  const glm::vec3 forward = kit::forwardOf(*body);
  // A shooter at (2, 0, 5) facing +z with launchHeight 1.4 releases from (2, 1.4, 5.6).
  const glm::vec3 from =
      body->worldPosition() + glm::vec3(0.0f, bow.launchHeight, 0.0f) + forward * kLaunchAhead;
  arrow->setWorldPosition(from);
  kit::faceAlong(*arrow, forward);
  // The hero is passed beside the shooter, so that an arrow shot by the horse also ignores the
  // hero.
  ObjectHandle rider;
  if (Ref<HeroController> hero = world.findFirst<HeroController>()) rider = hero->object();
  flight->launch(forward, body->handle(), rider);
  nextShotAt_ = world.gameTime() + bow.shotSeconds;
  ++shots_;
  world.report(std::string(noun_) + " " + bow.sceneObject().name() + " shot");
  bow.onShot.raise();
}

}  // namespace tervanel
