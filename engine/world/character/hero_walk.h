#pragma once
// The hero walking by the joystick in a played game: the axes "Horizontal"
// and "Vertical" move the hero over the ground (+x and +z of the world) and
// turn it to face where it goes; on the horse the two move together, faster.
// Scripted runs do not add it, so their timelines stay as they were.

#include "engine/core/runtime/runtime.h"

namespace tervanel {

class HeroWalk final : public EngineSystem {
 public:
  static constexpr float kWalkSpeed = 4.5f;  // metres per second of game time
  static constexpr float kRideSpeed = 9.0f;
  static constexpr float kMountReach = 3.0f;  // how near the horse the hero must stand

  explicit HeroWalk(Runtime& runtime) : runtime_(runtime) {}
  static HeroWalk& of(Runtime& runtime) { return runtime.system<HeroWalk>(runtime); }

  void afterFrameSteps(float dt) override;

  // Mounts the horse when the hero stands within kMountReach of it, else
  // dismounts when riding. False when neither could be done.
  bool toggleMount();
  // Whether the hero moved in the last frame.
  bool walking() const { return walking_; }

 private:
  Runtime& runtime_;
  bool walking_ = false;
};

}  // namespace tervanel
