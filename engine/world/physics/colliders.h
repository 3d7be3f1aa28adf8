#pragma once
// The engine's colliders and rigid bodies, the implementations of the
// Collider and RigidBody faces, and the contacts the physics reports to
// components.

#include <cstdint>
#include <glm/vec3.hpp>

#include "game/platform/handles.h"
#include "game/platform/physics.h"

namespace tervanel {

class PhysicsSystem;

class PhysicsCollider final : public Collider {
 public:
  PhysicsCollider() = default;
  ~PhysicsCollider() override;

  bool inWorld() const override;
  // After a write of one of its registered fields: once loaded, its body is
  // built again from its values at the next step.
  void fieldWritten();

 protected:
  void onLoad() override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsSystem;

  PhysicsSystem* system_ = nullptr;  // set on load; systems outlive components
  std::uint32_t body_ = 0;           // the system's body of this collider, 0 before the first entry
};

class PhysicsRigidBody final : public RigidBody {
 public:
  PhysicsRigidBody() = default;
  ~PhysicsRigidBody() override;

  glm::vec3 velocity() const override;
  void setVelocity(glm::vec3 velocity) override;
  bool simulated() const override { return body_ != 0; }

 protected:
  void onLoad() override;
  void onEnable() override;
  void onStart() override;
  void onDisable() override;

 private:
  friend class PhysicsSystem;

  PhysicsSystem* system_ = nullptr;
  std::uint32_t body_ = 0;  // the body it drives, 0 while it drives none
  glm::vec3 velocity_{0.0f};
};

// While a contact is being reported: the receiving object's collider and the
// other object's one. Both empty outside a report.
struct ContactColliders {
  Ref<Collider> own;
  Ref<Collider> other;
};
ContactColliders reportedContact(World& world);

}  // namespace tervanel
