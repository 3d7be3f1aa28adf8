#pragma once
// The on-screen joystick that steers the hero. Its mode comes from the plain
// store's "DinamikJoystikAcik" once, when the joystick is created (its scene
// loads): any value but 0 makes it dynamic, 0 or a missing key fixed. A
// dynamic joystick starts invisible and comes up where a touch begins inside
// its movement area; a fixed one stays visible at its authored place. The
// mode is reported on the timeline ("joystick dynamic", "joystick fixed").
//
// Headless runs have no touches: the joystick keeps its mode and its
// starting visibility, and drives no axis.

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;

enum class JoystickMode { Fixed, Dynamic };

class Joystick : public Component {
 public:
  ObjectHandle movementArea;  // authored: where a touch may bring up a dynamic joystick

  JoystickMode mode() const { return mode_; }
  // Whether its images are drawn: a dynamic joystick starts hidden.
  bool visible() const { return visible_; }

 protected:
  void onLoad() override;

 private:
  JoystickMode mode_ = JoystickMode::Fixed;
  bool visible_ = true;
};

void registerJoystick(Registry& registry);

}  // namespace tervanel
