#pragma once
// The character kit's hero actions that riding and swimming reach: the bow
// controller, the swimming action and the footstep effects.

#include "game/platform/animator.h"
#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/scene_event.h"

namespace tervanel {

// Shoots the hero's bow; its animator sits on the same object.
class BowController : public Component {
 public:
  Ref<Animator> animator() const;  // empty when the object carries none
};

// Swimming in a water volume. Entering: unless riding, the loadout takes off
// both hands ("Silah.AllRemove"); then the swim flag is set. Leaving: unless
// riding, the loadout re-arms ("Silah.AllAdd"); the swim flag is cleared;
// unless riding, the leave-water effect spawns and onGoingUnderWater is raised.
// A second enter without a leave, or a leave without an enter, does nothing.
class SwimmingAction : public Component {
 public:
  SceneEvent onGoingUnderWater;

  void EnterWater();
  void LeaveWater();

  bool inWater() const { return inWater_; }
  int leaveWaterEffects() const { return leaveWaterEffects_; }

 private:
  bool inWater_ = false;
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
