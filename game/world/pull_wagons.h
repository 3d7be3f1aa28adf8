#pragma once
// Drives a wagon from the directional input: "Vertical" pulls it along its
// forward direction, "Horizontal" turns it about the world's up axis around
// a pivot, at every physics step.

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;
class RigidBody;

class PullWagons : public Component {
 public:
  ObjectHandle rotationPivot;  // the point it turns around; its own object when left empty
  float pullSpeed = 5.0f;      // forward speed at full input, metres per second
  float turnStep = 10.0f;      // turn per physics step at full input, degrees

 protected:
  void onStart() override;
  void onPhysicsStep() override;

 private:
  void pull(float input);
  void turn(float input);

  Ref<RigidBody> rigidBody;  // on its own object; without one the wagon only turns
};

void registerPullWagons(Registry& registry);

}  // namespace tervanel
