// The bows of the hero and of the horse, and the arrows they release.

#include "game/platform/bow.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/world/character/arrow_flight.h"
#include "engine/world/character/facing.h"
#include "engine/core/runtime/runtime.h"
#include "engine/world/physics/physics_system.h"
#include "game/platform/character.h"
#include "game/platform/hero_actions.h"
#include "game/platform/horse.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/riding.h"
#include "game/platform/scene_object.h"
#include "game/platform/virtual_input.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

constexpr const char* kAimTrigger = "LT";
// The arrow starts this far in front of the shooter, clear of its own body.
constexpr float kLaunchAhead = 0.6f;

bool isWithin(const SceneObject& object, const SceneObject& root) {
  for (const SceneObject* o = &object; o; o = o->parent().get()) {
    if (o == &root) return true;
  }
  return false;
}

}  // namespace

// --- the launcher ----------------------------------------------------------------

bool ArrowLauncher::aiming() const {
  return world().input().IsButtonDown(kAimTrigger);
}

void ArrowLauncher::onFrame() {
  const bool fireDown = world().input().IsButtonDown(fireButton);
  const bool pressed = fireDown && !fireWasDown_;
  fireWasDown_ = fireDown;
  if (!shootsNow()) return;
  SceneObject* body = shooter();
  if (body && aiming()) aimAtNearestEnemy(*body);
  if (pressed) Shoot();
}

void ArrowLauncher::aimAtNearestEnemy(SceneObject& body) {
  const ObjectHandle enemy = world().findNearestWithTag("Enemy", body.worldPosition());
  if (!enemy || glm::distance(enemy->worldPosition(), body.worldPosition()) > aimRange) return;
  kit::faceTowards(body, enemy->worldPosition());
}

bool ArrowLauncher::refuse(const char* why) {
  world().report(std::string(noun()) + " " + sceneObject().name() + " shot ignored: " + why);
  return false;
}

void ArrowLauncher::Shoot() {
  if (!shootsNow()) return;  // the other bow's turn: it answers for itself
  SceneObject* body = shooter();
  if (!body) {
    refuse("no shooter");
    return;
  }
  if (!aiming()) {
    refuse("not aiming");
    return;
  }
  if (world().shared<WeaponFlags>().Swimmming) {
    refuse("in the water");
    return;
  }
  if (Ref<HeroController> hero = world().findFirst<HeroController>(); hero && hero->IsDead()) {
    refuse("the hero is dead");
    return;
  }
  if (world().gameTime() < nextShotAt_) {
    refuse("drawing the next arrow");
    return;
  }
  const ObjectHandle arrow = world().instantiateTemplate(arrowTemplate);
  if (!arrow) return;  // the runtime has named the missing template
  ArrowFlight* flight = arrow->getComponent<ArrowFlight>().get();
  if (!flight) {
    world().log().error(std::string(noun()) + " \"" + sceneObject().path() + "\": template \"" +
                        arrowTemplate + "\" carries no ArrowFlight; the arrow is dropped.");
    world().removeObject(arrow);
    return;
  }
  const glm::vec3 forward = kit::forwardOf(*body);
  const glm::vec3 from =
      body->worldPosition() + glm::vec3(0.0f, launchHeight, 0.0f) + forward * kLaunchAhead;
  arrow->setWorldPosition(from);
  kit::faceAlong(*arrow, forward);
  ObjectHandle rider;
  if (Ref<HeroController> hero = world().findFirst<HeroController>()) rider = hero->object();
  flight->launch(forward, body->handle(), rider);
  nextShotAt_ = world().gameTime() + shotSeconds;
  ++shots_;
  world().report(std::string(noun()) + " " + sceneObject().name() + " shot");
  onShot.raise();
}

bool BowController::shootsNow() const {
  return !world().shared<WeaponFlags>().Mount;
}

SceneObject* BowController::shooter() const {
  return kit::selfOrAncestorWith<HeroController>(&sceneObject());
}

// --- the arrow -------------------------------------------------------------------

void ArrowFlight::launch(glm::vec3 direction, ObjectHandle shooter, ObjectHandle rider) {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(speed)) {
    world().log().error("ArrowFlight on \"" + sceneObject().name() +
                        "\": launched with no direction or speed; it is removed.");
    land();
    return;
  }
  velocity_ = direction / length * speed;
  shooter_ = shooter;
  rider_ = rider;
  age_ = 0.0;
  launched_ = true;
}

bool ArrowFlight::ignores(const SceneObject& object) const {
  for (const ObjectHandle& handle : {shooter_, rider_}) {
    const SceneObject* root = handle.get();
    if (root && (isWithin(object, *root) || isWithin(*root, object))) return true;
  }
  return isWithin(object, sceneObject());
}

void ArrowFlight::onPhysicsStep() {
  if (!launched_ || landed_) return;
  const float h = static_cast<float>(Runtime::kPhysicsStep);
  age_ += Runtime::kPhysicsStep;
  if (age_ > static_cast<double>(lifetime)) {
    land();
    return;
  }
  SceneObject& self = sceneObject();
  const glm::vec3 from = self.worldPosition();
  velocity_.y -= (std::isfinite(gravity) ? gravity : 0.0f) * h;
  const glm::vec3 to = from + velocity_ * h;
  if (const PhysicsSystem* physics = PhysicsSystem::find(world())) {
    const auto hit =
        physics->raycast(from, to, [this](const SceneObject& object) { return ignores(object); });
    if (hit) {
      SceneObject* struck = hit->collider ? &hit->collider->sceneObject() : nullptr;
      self.setWorldPosition(hit->point);
      world().report("arrow hits " + (struck ? struck->name() : std::string("nothing")));
      if (SceneObject* target = kit::selfOrAncestorWith<HealthComponent>(struck)) {
        target->getComponent<HealthComponent>()->Damage(damage);
      }
      land();
      return;
    }
  }
  self.setWorldPosition(to);
  kit::faceAlong(self, velocity_);
}

void ArrowFlight::land() {
  landed_ = true;
  launched_ = false;
  if (object()) world().removeObject(object());
}

void registerArrowFlight(Registry& registry) {
  registry.kind<ArrowFlight>("ArrowFlight")
      .field("speed", &ArrowFlight::speed)
      .field("gravity", &ArrowFlight::gravity)
      .field("lifetime", &ArrowFlight::lifetime)
      .field("damage", &ArrowFlight::damage);
}

}  // namespace tervanel
