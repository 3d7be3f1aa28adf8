#pragma once
// The hero's movement by the joystick: the virtual axes "Horizontal" (x) and
// "Vertical" (z) move the hero over the level's navigation mesh, facing the
// way it goes. Below `runAbove` of the stick's travel the hero walks, above
// it runs; in water it swims, on the horse it rides (the horse carries it).
// The hero never leaves the mesh: it slides along the mesh's edges.

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class RiddenMount;
class Registry;

class HeroLocomotion : public Component {
 public:
  enum class Gait { Stand, Walk, Run, Swim, Ride };

  float walkSpeed = 2.0f;      // authored, m/s
  float runSpeed = 5.0f;       // authored, m/s
  float swimSpeed = 1.2f;      // authored, m/s
  float rideSpeed = 9.0f;      // authored, m/s: the horse on dry ground
  float rideSwimSpeed = 3.0f;  // authored, m/s: the horse in water
  float deadZone = 0.1f;       // authored: less travel than this and the hero stands
  float runAbove = 0.6f;       // authored: more travel than this and the hero runs
  Ref<RiddenMount> horse;      // authored, may be empty: the horse the hero rides

  Gait gait() const { return gait_; }
  // This frame's speed, m/s.
  float speed() const { return speed_; }

 protected:
  void onFrame() override;

 private:
  Gait gaitFor(float travel, bool riding) const;
  float speedOf(Gait gait) const;
  void complainOnce(const char* why);

  Gait gait_ = Gait::Stand;
  float speed_ = 0.0f;
  bool complained_ = false;
};

// "Stand", "Walk", "Run", "Swim" or "Ride".
const char* gaitName(HeroLocomotion::Gait gait);

void registerHeroLocomotion(Registry& registry);

}  // namespace tervanel
