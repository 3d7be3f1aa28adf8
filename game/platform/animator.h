#pragma once
// An animation state machine on an object. Disabling and enabling it goes
// through the component's enabled state (a disable and each later enable are
// reported); Rebind resets its state and its bindings to the animated
// properties.

#include "game/platform/component.h"

namespace tervanel {

class Animator : public Component {
 public:
  void Rebind();
  int rebinds() const { return rebinds_; }
  int disables() const { return disables_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  int rebinds_ = 0;
  int disables_ = 0;
  bool enabledOnce_ = false;
};

}  // namespace tervanel
