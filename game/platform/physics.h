#pragma once
// Physics as the game uses it: colliders (box, capsule, sphere), each a
// trigger volume or a solid; and rigid bodies with a velocity.
//
// The world is stepped once per fixed physics step (0.02 s of game time),
// after the components' physics steps. Before each step every collider that
// no simulated rigid body drives is placed where its object is (objects moved
// by their transform or by an agent carry it along). After the step, contacts
// that began in it are reported to every enabled component of both objects,
// through Component::onTriggerEnter (one of the two colliders is a trigger)
// or Component::onCollisionEnter (both are solid), in the order the two
// colliders first entered the world. Solids that no rigid body simulates
// report collisions with each other too (nothing pushes them apart). A
// collider never touches colliders of its own object or of that object's
// ancestors and descendants.

#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "game/platform/component.h"

namespace tervanel {

class World;
class SceneObject;

enum class ColliderShape { Box, Capsule, Sphere };

// The shape a text names ("Box", "Capsule", "Sphere"), or none.
std::optional<ColliderShape> colliderShapeFromName(std::string_view name);

// A collision volume on its object. It is in the world while it is enabled,
// its object is active and its authored values are valid; its shape values
// are read each time it enters the world, and again at the next physics step
// after one of its fields is written through the registry (a scenario's `set
// value`). A rebuilt collider keeps the contacts it still has.
class Collider : public Component {
 public:
  std::string shape = "Box";  // authored: "Box", "Capsule" or "Sphere"
  bool isTrigger = false;     // authored: reports entries, stops nothing
  glm::vec3 center{0.0f};     // authored: in the object's own space
  glm::vec3 size{1.0f};       // authored: Box edge lengths
  float radius = 0.5f;        // authored: Capsule and Sphere
  float height = 2.0f;        // authored: Capsule, end to end along the object's up axis

  // The shape named by `shape`, or none when it names no shape.
  std::optional<ColliderShape> shapeKind() const { return colliderShapeFromName(shape); }
  virtual bool inWorld() const = 0;
};

// The first collider of this shape on the object, or empty.
Ref<Collider> findCollider(const SceneObject& object, ColliderShape shape);

// Makes the first solid collider of its own object a simulated body: moved by
// its velocity, gravity and contacts. Writing the object's transform moves the
// body there. A kinematic rigid body follows its transform like a collider
// without one. Its authored values are read when it starts simulating.
class RigidBody : public Component {
 public:
  float mass = 1.0f;            // authored, above 0
  bool useGravity = true;       // authored
  bool isKinematic = false;     // authored
  bool freezeRotation = false;  // authored: contacts never turn it

  // Linear velocity in world space, metres per second.
  virtual glm::vec3 velocity() const = 0;
  virtual void setVelocity(glm::vec3 velocity) = 0;
  // A collider of its object is simulated by it.
  virtual bool simulated() const = 0;
};

}  // namespace tervanel
