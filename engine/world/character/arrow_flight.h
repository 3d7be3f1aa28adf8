#pragma once
// A flying arrow: the component an arrow template carries. Launched along a
// direction, it flies at `speed`, falling by `gravity` (0 flies straight),
// one move per fixed physics step. A move that meets a solid collider ends
// the flight there: the HealthComponent of what it hit (the object's own,
// else its nearest ancestor's) takes `damage`, and the arrow is removed, as
// it is once `lifetime` has passed. The shooter's objects are never hit.

#include <glm/vec3.hpp>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;

class ArrowFlight : public Component {
 public:
  float speed = 40.0f;    // authored, m/s
  float gravity = 2.0f;   // authored, m/s² downwards; 0: straight
  float lifetime = 3.0f;  // authored, s of game time
  float damage = 25.0f;   // authored

  // Starts the flight along `direction` (any length but 0); the shooter and
  // the rider (either may be empty), with their parents and children, are
  // passed through.
  void launch(glm::vec3 direction, ObjectHandle shooter, ObjectHandle rider);
  glm::vec3 velocity() const { return velocity_; }
  bool flying() const { return launched_; }

 protected:
  void onPhysicsStep() override;

 private:
  bool ignores(const SceneObject& object) const;
  void land();

  glm::vec3 velocity_{0.0f};
  ObjectHandle shooter_;
  ObjectHandle rider_;
  double age_ = 0.0;
  bool launched_ = false;
  bool landed_ = false;
};

void registerArrowFlight(Registry& registry);

}  // namespace tervanel
