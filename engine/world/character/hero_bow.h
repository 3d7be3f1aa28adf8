#pragma once
// The engine's bow on foot: the implementation of the BowController face
// (game/platform/hero_actions.h). It shoots while the hero is not riding.

#include "engine/world/character/arrow_launcher.h"
#include "game/platform/hero_actions.h"

namespace tervanel {

class HeroBow final : public BowController {
 public:
  void Shoot() override { launcher_.shoot(*this, turn()); }
  int shots() const override { return launcher_.shots(); }
  bool aiming() const override { return ArrowLauncher::aiming(world()); }
  Ref<Animator> animator() const override;

 protected:
  void onFrame() override { launcher_.frame(*this, turn()); }

 private:
  ArrowLauncher::Turn turn() const;

  ArrowLauncher launcher_{"bow"};
};

}  // namespace tervanel
