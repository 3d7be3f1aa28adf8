// Colliders and rigid bodies: the components' side of the physics world.

#include "engine/world/physics/colliders.h"

#include <typeinfo>

#include "engine/world/physics/physics_system.h"
#include "engine/register_kits.h"
#include "engine/core/runtime/quoted_name.h"
#include "game/platform/log.h"
#include "game/platform/physics.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

// Ties collider and rigid body components to the physics system, which owns the simulated bodies.
// Loading looks up the system and logs unusable values; enabling and disabling then put the
// collider's body into the world or take it out. A rigid body has no shape of its own: it drives a
// solid collider on the same object, chosen again whenever either kind comes or goes. Before
// loading, the system pointer is null, so calls that may come that early check it.
std::optional<ColliderShape> colliderShapeFromName(std::string_view name) {
  if (name == "Box") return ColliderShape::Box;
  if (name == "Capsule") return ColliderShape::Capsule;
  if (name == "Sphere") return ColliderShape::Sphere;
  return std::nullopt;
}

// The first match in component order wins, enabled or not. A collider with an unknown shape name
// has no kind and so matches nothing.
Ref<Collider> findCollider(const SceneObject& object, ColliderShape shape) {
  for (const ComponentHandle& handle : object.components()) {
    Component* c = handle.get();
    if (c && typeid(*c) == typeid(PhysicsCollider) && static_cast<Collider*>(c)->shapeKind() == shape) {
      return Ref<Collider>(handle);
    }
  }
  return {};
}

ContactColliders reportedContact(World& world) {
  PhysicsSystem* system = PhysicsSystem::find(world);
  return system ? system->reportedContact() : ContactColliders{};
}

// --- Collider ------------------------------------------------------------------

PhysicsCollider::~PhysicsCollider() {
  if (system_) system_->destroy(*this);
}

bool PhysicsCollider::inWorld() const {
  return system_ && system_->bodyCenter(*this).has_value();
}

void PhysicsCollider::fieldWritten() {
  if (system_) system_->changed(*this);
}

void PhysicsCollider::onLoad() {
  system_ = &PhysicsSystem::of(world());
  // Only logged here: entering the world runs the same check and leaves a bad collider out.
  const std::string problem = PhysicsSystem::problemWith(*this);
  if (!problem.empty()) world().log().error(problem);
}

void PhysicsCollider::onEnable() {
  system_->enter(*this);
}

void PhysicsCollider::onDisable() {
  system_->leave(*this);
}

// --- RigidBody -----------------------------------------------------------------

PhysicsRigidBody::~PhysicsRigidBody() {
  // Clears the body's pointer to this component, which would otherwise dangle.
  if (system_) system_->forget(*this);
}

glm::vec3 PhysicsRigidBody::velocity() const {
  return system_ ? system_->velocityOf(*this) : velocity_;
}

void PhysicsRigidBody::setVelocity(glm::vec3 velocity) {
  if (system_) {
    system_->setVelocityOf(*this, velocity);
  } else {
    // Kept until a body is driven, which then starts with this velocity.
    velocity_ = velocity;
  }
}

void PhysicsRigidBody::onLoad() {
  system_ = &PhysicsSystem::of(world());
  const std::string problem = PhysicsSystem::problemWith(*this);
  if (!problem.empty()) world().log().error(problem);
}

void PhysicsRigidBody::onEnable() {
  system_->refreshMotion(sceneObject());
}

void PhysicsRigidBody::onStart() {
  // Bad mass was already logged on load, and a kinematic body is meant to drive nothing, so
  // neither is reported here.
  if (PhysicsSystem::problemWith(*this).empty() && !isKinematic && !simulated()) {
    world().log().error("RigidBody on " + quotedName(sceneObject().name()) +
                        ": its object has no solid collider in the world; it is not simulated.");
  }
}

void PhysicsRigidBody::onDisable() {
  // Releasing first saves the body's current velocity in this component and frees the collider for
  // another rigid body on the object.
  system_->release(*this);
  // Removed or switched off: the object's colliders follow its transform again.
  if (object()) system_->refreshMotion(sceneObject());
}

void registerPhysicsKit(Registry& registry) {
  registry.kind<PhysicsCollider>("Collider")
      .face<Collider>()
      .field("shape", &Collider::shape)
      .field("isTrigger", &Collider::isTrigger)
      .field("center", &Collider::center)
      .field("size", &Collider::size)
      .field("radius", &Collider::radius)
      .field("height", &Collider::height)
      .afterFieldWrite(&PhysicsCollider::fieldWritten);
  // No write hook here: new values are read when the system next sets up the body.
  registry.kind<PhysicsRigidBody>("RigidBody")
      .face<RigidBody>()
      .field("mass", &RigidBody::mass)
      .field("useGravity", &RigidBody::useGravity)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("freezeRotation", &RigidBody::freezeRotation);
}

}  // namespace tervanel
