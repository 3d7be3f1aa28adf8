#pragma once
// The physics world of one runtime: every collider that is in the world is a
// body of a Bullet dynamics world, stepped once per fixed physics step (no
// sub-steps), after the components' physics steps:
//   1. colliders no simulated rigid body drives are placed where their objects
//      are; a simulated body whose object was moved by its transform is moved
//      there too;
//   2. one step of the world;
//   3. simulated bodies write their place back to their objects;
//   4. contacts that began in this step are reported (see game/platform/physics.h).
// Bullet's types stay in physics_system.cpp.

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/runtime/runtime.h"
#include "engine/world/physics/colliders.h"
#include "game/platform/physics.h"

namespace tervanel {

class PhysicsSystem final : public EngineSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  // The world's physics system, added to its runtime on first use.
  static PhysicsSystem& of(World& world);
  // The world's physics system, or null while it has none.
  static PhysicsSystem* find(World& world);

  void afterPhysicsStep(double step) override;

  std::size_t bodiesInWorld() const;
  // Pairs of colliders touching after the last step.
  std::size_t touchingPairs() const { return touching_.size(); }
  // The centre of the collider's body in the world, while it is in the world.
  std::optional<glm::vec3> bodyCenter(const Collider& collider) const;
  const ContactColliders& reportedContact() const { return reporting_; }

  // The first solid collider the segment from `from` to `to` meets, as the
  // bodies stood at the last step, with where it meets it. Trigger volumes
  // and the colliders `skip` accepts are passed through.
  struct RayHit {
    Ref<Collider> collider;
    glm::vec3 point{0.0f};
  };
  std::optional<RayHit> raycast(glm::vec3 from, glm::vec3 to,
                                const std::function<bool(const SceneObject&)>& skip) const;

  // How far along the segment from `from` to `to` (0 … 1) a sphere of
  // `radius` moving along it first touches a solid collider, as the bodies
  // stood at the last step; none when it touches nothing. Trigger volumes
  // and the colliders `skip` accepts are passed through.
  std::optional<float> sphereCast(glm::vec3 from, glm::vec3 to, float radius,
                                  const std::function<bool(const SceneObject&)>& skip) const;

  // What the collider's authored values get wrong, or empty when they are valid.
  static std::string problemWith(const Collider& collider);
  static std::string problemWith(const RigidBody& rigidBody);

  // Called by Collider and RigidBody.
  void enter(PhysicsCollider& collider);
  void leave(PhysicsCollider& collider);
  void destroy(PhysicsCollider& collider);
  // The collider's values changed: its body is built again at the next step.
  void changed(PhysicsCollider& collider);
  void refreshMotion(SceneObject& object);
  void release(PhysicsRigidBody& rigidBody);
  void forget(PhysicsRigidBody& rigidBody);
  glm::vec3 velocityOf(const PhysicsRigidBody& rigidBody) const;
  void setVelocityOf(PhysicsRigidBody& rigidBody, glm::vec3 velocity);

 private:
  struct Bullet;
  struct Body;
  // Two colliders touching, by the order their bodies were made.
  struct Touch {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    friend bool operator<(const Touch& a, const Touch& b) {
      return a.first != b.first ? a.first < b.first : a.second < b.second;
    }
    friend bool operator==(const Touch& a, const Touch& b) {
      return a.first == b.first && a.second == b.second;
    }
  };
  struct Found {
    Touch touch;
    Body* bodies[2];
  };
  // A contact that began in this step, as it is reported.
  struct Entry {
    Ref<Collider> collider[2];
    std::uint32_t body[2] = {0, 0};
    std::uint32_t entries[2] = {0, 0};
    bool trigger = false;
  };

  Body& bodyOf(std::uint32_t id) const;
  // Whether a ray or sphere cast may hit this Bullet collision object: a
  // solid collider whose object `skip` does not pass over.
  bool castMayHit(const void* collisionObject,
                  const std::function<bool(const SceneObject&)>& skip) const;
  Body& makeBody(PhysicsCollider& collider);
  void buildShape(Body& body, glm::vec3 scale);
  void configure(Body& body, PhysicsRigidBody* driver);
  void setDriver(Body& body, PhysicsRigidBody* driver);
  void addToWorld(Body& body);
  void removeFromWorld(Body& body);
  void rebuildChanged();
  void rebuild(PhysicsCollider& collider);
  void placeBodies();
  void writeBackBodies();
  void testOverlap(Body& a, Body& b);
  void collectContacts(std::vector<Entry>& entered);
  bool stillTouching(const Entry& entry) const;
  void report(const std::vector<Entry>& entered);

  std::unique_ptr<Bullet> bullet_;
  std::vector<std::unique_ptr<Body>> bodies_;  // by id - 1; null for a free id
  std::vector<std::uint32_t> freeIds_;
  std::uint64_t nextSerial_ = 1;
  std::vector<ComponentHandle> changed_;  // colliders to build again at the next step
  std::vector<Touch> touching_;  // sorted
  std::vector<Touch> scratch_;
  // Touching pairs found in this step: those with a moved body here, those of
  // unmoved bodies as a mark beside their entry in touching_.
  std::vector<Found> overlaps_;
  std::vector<std::uint8_t> stillTouching_;
  ContactColliders reporting_;
};

}  // namespace tervanel
