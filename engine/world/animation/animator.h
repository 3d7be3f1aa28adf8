#pragma once
// The engine's animation state machine: the implementation of the Animator
// face, registered as "Animator". It counts rebinds and disables and reports
// each, leaving out the enable that follows loading.

#include "game/platform/animator.h"

namespace tervanel {

class StateMachineAnimator final : public Animator {
 public:
  void Rebind() override;
  int rebinds() const override { return rebinds_; }
  int disables() const override { return disables_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  int rebinds_ = 0;
  int disables_ = 0;
  bool enabledOnce_ = false;
};

}  // namespace tervanel
