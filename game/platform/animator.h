#pragma once
// An animation state machine on an object. Disabling and enabling it goes
// through the component's enabled state (a disable and each later enable are
// reported); Rebind resets its state and its bindings to the animated
// properties.

#include "game/platform/component.h"

namespace tervanel {

class Animator : public Component {
 public:
  virtual void Rebind() = 0;
  virtual int rebinds() const = 0;
  virtual int disables() const = 0;
};

}  // namespace tervanel
