// The hero's bow on foot, and the arrows both bows release.

#include "engine/world/character/hero_bow.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/runtime/quoted_name.h"
#include "engine/core/runtime/runtime.h"
#include "engine/world/character/arrow_flight.h"
#include "engine/world/character/facing.h"
#include "engine/world/physics/physics_system.h"
#include "game/platform/character.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/riding.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

// Compares by identity while climbing the parents; an object counts as within itself.
bool isWithin(const SceneObject& object, const SceneObject& root) {
  for (const SceneObject* o = &object; o; o = o->parent().get()) {
    if (o == &root) return true;
  }
  return false;
}

}  // namespace

// --- the bow on foot -----------------------------------------------------------

Ref<Animator> HeroBow::animator() const {
  return sceneObject().getComponent<Animator>();
}

// Asked anew on each call, so mounting takes effect at once. The shooter is the nearest object,
// from the bow upwards, that carries a HeroController; with none it is null, which shoot refuses.
ArrowLauncher::Turn HeroBow::turn() const {
  return {!world().shared<WeaponFlags>().Mount,
          kit::selfOrAncestorWith<HeroController>(&sceneObject())};
}

// --- the arrow -------------------------------------------------------------------

void ArrowFlight::launch(glm::vec3 direction, ObjectHandle shooter, ObjectHandle rider) {
  const float length = glm::length(direction);
  // The negated comparison also catches a NaN length, and the test must come before the division
  // below. A direction (0, 0, 2) with speed 30 gives the velocity (0, 0, 30), so the length of the
  // direction passed in does not matter.
  if (!(length > 0.0f) || !std::isfinite(length) || !std::isfinite(speed)) {
    world().log().error("ArrowFlight on " + quotedName(sceneObject().name()) +
                        ": launched with no direction or speed; it is removed.");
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
    // Tested both ways: a collider on a part of the shooter is passed over, and so is one on a
    // parent that the shooter hangs under. A handle that no longer leads to an object is skipped.
    if (root && (isWithin(object, *root) || isWithin(*root, object))) return true;
  }
  return isWithin(object, sceneObject());
}

void ArrowFlight::onPhysicsStep() {
  // An arrow that was created but not launched stays where it is and does not age.
  if (!launched_ || landed_) return;
  const float h = static_cast<float>(Runtime::kPhysicsStep);
  age_ += Runtime::kPhysicsStep;
  if (age_ > static_cast<double>(lifetime)) {
    land();
    return;
  }
  SceneObject& self = sceneObject();
  const glm::vec3 from = self.worldPosition();
  // Velocity changes before the position does, so this step's move already includes the fall: with
  // gravity 10 and a step of 0.02 s, the speed drops by 0.2 m/s and the arrow by an extra 0.004 m.
  // A gravity that is not finite counts as zero, which keeps it from spoiling the velocity.
  velocity_.y -= (std::isfinite(gravity) ? gravity : 0.0f) * h;
  const glm::vec3 to = from + velocity_ * h;
  if (const PhysicsSystem* physics = PhysicsSystem::find(world())) {
    // The ray covers the whole stretch of this step, so a fast arrow cannot jump over a thin
    // collider between two positions.
    const auto hit =
        physics->raycast(from, to, [this](const SceneObject& object) { return ignores(object); });
    if (hit) {
      SceneObject* struck = hit->collider ? &hit->collider->sceneObject() : nullptr;
      self.setWorldPosition(hit->point);
      world().report("arrow hits " + (struck ? struck->name() : std::string("nothing")));
      // The collider may sit on a limb while the health sits on the body, hence the climb. A null
      // struck object simply yields no target.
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
  // The flags are set before the removal is requested, so a further physics step on this arrow
  // would do nothing.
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
