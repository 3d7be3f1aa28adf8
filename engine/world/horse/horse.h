#pragma once
// The horse-riding kit: the mount with its mount and dismount events and the
// mount's swim state. The mount is the hero's RiddenMount.

#include <glm/vec3.hpp>

#include "engine/world/character/ridden_mount.h"
#include "game/platform/component.h"
#include "game/platform/scene_event.h"

namespace tervanel {

// The hero getting on and off the horse. Mount raises onMount once per ride
// and puts the hero (the first HeroController) in the saddle; Dismount raises
// onDismount only while mounted and puts the hero beside the horse. The
// mount action is the player's: it mounts only a hero within mountDistance.
class HorseMount final : public RiddenMount {
 public:
  SceneEvent onMount;
  SceneEvent onDismount;
  float mountDistance = 2.5f;                   // authored, m
  glm::vec3 dismountOffset{-1.5f, 0.0f, 0.0f};  // authored, in the horse's space

  void Mount() override;
  void Dismount() override;
  // On foot and near enough: mounts; riding: dismounts; otherwise noted and ignored.
  void MountAction() override;
  bool mounted() const override { return mounted_; }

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

}  // namespace tervanel
