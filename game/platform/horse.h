#pragma once
// The horse-riding kit: the mount with its mount and dismount events, the
// mount's swim state and the mounted bow.

#include <glm/vec3.hpp>

#include "game/platform/animator.h"
#include "game/platform/bow.h"
#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/scene_event.h"

namespace tervanel {

// The hero getting on and off the horse. Mount raises onMount once per ride
// and puts the hero (the first HeroController) in the saddle; Dismount raises
// onDismount only while mounted and puts the hero beside the horse. The
// mount action is the player's: it mounts only a hero within mountDistance.
class HorseMount : public Component {
 public:
  SceneEvent onMount;
  SceneEvent onDismount;
  float mountDistance = 2.5f;                   // authored, m
  glm::vec3 dismountOffset{-1.5f, 0.0f, 0.0f};  // authored, in the horse's space

  void Mount();
  void Dismount();
  // On foot and near enough: mounts; riding: dismounts; otherwise noted and ignored.
  void MountAction();
  bool mounted() const { return mounted_; }

 private:
  bool mounted_ = false;
};

// The mount in water: entering sets the class-wide swim flag, leaving clears
// it. Every frame it watches the level's water volumes, as the hero's
// swimming action does.
class HorseSwimState : public Component {
 public:
  void EnterWater();
  void LeaveWater();

 protected:
  void onFrame() override;

 private:
  bool insideVolume_ = false;
};

// Shoots the bow from horseback (see ArrowLauncher) while the horse is
// ridden; its animator sits on the same object, the horse is the nearest
// object up its parents with a HorseMount.
class MountedBow : public ArrowLauncher {
 public:
  Ref<Animator> animator() const;  // empty when the object carries none

 protected:
  bool shootsNow() const override;
  SceneObject* shooter() const override;
  const char* noun() const override { return "mounted bow"; }
};

}  // namespace tervanel
