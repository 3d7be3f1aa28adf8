#pragma once
// The horse-riding kit: the mount with its mount and dismount events, the
// mount's swim state and the mounted bow.

#include "game/platform/animator.h"
#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/scene_event.h"

namespace tervanel {

// The hero getting on and off the horse. Mount raises onMount once per ride,
// Dismount raises onDismount only while mounted.
class HorseMount : public Component {
 public:
  SceneEvent onMount;
  SceneEvent onDismount;

  void Mount();
  void Dismount();
  bool mounted() const { return mounted_; }

 private:
  bool mounted_ = false;
};

// The mount in water: entering sets the class-wide swim flag, leaving clears it.
class HorseSwimState : public Component {
 public:
  void EnterWater();
  void LeaveWater();
};

// Shoots the bow from horseback; its animator sits on the same object.
class MountedBow : public Component {
 public:
  Ref<Animator> animator() const;  // empty when the object carries none
};

}  // namespace tervanel
