#pragma once
// The hero's swimming action and footstep effects, which riding and swimming reach.

#include "game/platform/component.h"
#include "game/platform/scene_event.h"

namespace tervanel {

// Swimming in a water volume. Entering: unless riding, the loadout takes off
// both hands ("Silah.AllRemove"); then the swim flag is set. Leaving: unless
// riding, the loadout re-arms ("Silah.AllAdd"); the swim flag is cleared;
// unless riding, the leave-water effect spawns and onGoingUnderWater is raised.
// A second enter without a leave, or a leave without an enter, does nothing.
// Every frame the action watches the level's water volumes: the object's
// position coming into one enters the water, leaving the last one leaves it.
class SwimmingAction : public Component {
 public:
  SceneEvent onGoingUnderWater;

  void EnterWater();
  void LeaveWater();

  bool inWater() const { return inWater_; }
  int leaveWaterEffects() const { return leaveWaterEffects_; }

 protected:
  void onFrame() override;

 private:
  bool inWater_ = false;
  bool insideVolume_ = false;  // where the last frame found the object
  int leaveWaterEffects_ = 0;
};

// The hero's footstep effects: each step spawns one, except while riding.
class FootstepEffects : public Component {
 public:
  void Step();

  int stepsPlayed() const { return played_; }
  int stepsSkipped() const { return skipped_; }

 private:
  int played_ = 0;
  int skipped_ = 0;
};

}  // namespace tervanel
