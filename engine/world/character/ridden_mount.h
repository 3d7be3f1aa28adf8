#pragma once
// What the hero rides, as the hero's own kits see it (its locomotion, its
// walk). The horse kit implements it and registers it as the kind's face, so
// that the hero's kits find a horse by this class and need nothing of the
// horse's code.

#include "game/platform/component.h"

namespace tervanel {

class RiddenMount : public Component {
 public:
  virtual bool mounted() const = 0;
  virtual void Mount() = 0;
  virtual void Dismount() = 0;
  // The player's mount action: mounts a hero near enough, dismounts a riding one.
  virtual void MountAction() = 0;
};

}  // namespace tervanel
