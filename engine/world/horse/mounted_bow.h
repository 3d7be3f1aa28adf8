#pragma once
// The engine's mounted bow: the implementation of the MountedBow face
// (game/platform/horse.h). It shoots while its horse is ridden.

#include "engine/world/character/arrow_launcher.h"
#include "game/platform/horse.h"

namespace tervanel {

class SaddleBow final : public MountedBow {
 public:
  void Shoot() override { launcher_.shoot(*this, turn()); }
  int shots() const override { return launcher_.shots(); }
  bool aiming() const override { return ArrowLauncher::aiming(world()); }
  Ref<Animator> animator() const override;

 protected:
  void onFrame() override { launcher_.frame(*this, turn()); }

 private:
  ArrowLauncher::Turn turn() const;

  ArrowLauncher launcher_{"mounted bow"};
};

}  // namespace tervanel
