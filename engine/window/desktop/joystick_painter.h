#pragma once
// The on-screen joystick drawn over the interface: a round base at the
// joystick's place and the knob where the touch holds it, at its opacity
// (a dynamic joystick's fade) and at the interface's scale in the window.

namespace tervanel {

class PaintTarget;
class Runtime;

// Draws the first shown joystick of the loaded scenes, if any is visible.
void paintJoystick(const Runtime& runtime, PaintTarget& target);

}  // namespace tervanel
