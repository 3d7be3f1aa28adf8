#pragma once
// The on-screen joystick that steers the hero. Its mode comes from the plain
// store's "DinamikJoystikAcik" once, when the joystick is created (its scene
// loads): any value but 0 makes it dynamic, 0 or a missing key fixed. A
// dynamic joystick starts invisible and comes up where a touch begins inside
// its movement area; a fixed one stays visible at its authored place. The
// mode is reported on the timeline ("joystick dynamic", "joystick fixed").
//
// The joystick's object is its base (its rectangle: the stick's travel is
// half its width); its first child is the knob. A touch that takes the
// joystick moves the knob with it, held to the travel, and the knob's offset
// over the travel is the stick's position. A dynamic joystick fades in while
// a touch holds it and out once it is let go, in real (unscaled) time; the
// fade is the drawn opacity of its images.
//
// Headless runs have no touches: the joystick keeps its mode and its
// starting visibility, and drives no axis.

#include <glm/vec2.hpp>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;

enum class JoystickMode { Fixed, Dynamic };

class Joystick : public Component {
 public:
  static constexpr float kFadeInSeconds = 0.15f;
  static constexpr float kFadeOutSeconds = 0.3f;

  ObjectHandle movementArea;  // authored: where a touch may bring up a dynamic joystick

  JoystickMode mode() const { return mode_; }
  // Whether its images are drawn: a dynamic joystick starts hidden.
  bool visible() const { return visible_; }

  // A touch beginning at `point`, in interface units (origin lower left) on a
  // screen of `screen` units. A dynamic joystick takes it inside its movement
  // area and moves its base there; a fixed one takes it on its base. Returns
  // whether the joystick took it; one touch holds it at a time.
  bool touchBegin(glm::vec2 point, glm::vec2 screen);
  // The holding touch moved to `point`: the knob follows, held to the travel.
  void touchMove(glm::vec2 point);
  // The holding touch lifted: the knob goes back to the centre.
  void touchEnd();

  bool held() const { return held_; }
  // The knob's offset over the travel: "Horizontal" and "Vertical", each in
  // -1 … 1 and together at most 1 long. Zero while no touch holds it.
  glm::vec2 axes() const;
  // The base's centre and the knob's travel, in interface units, as the last
  // touch laid them out.
  glm::vec2 centre() const { return centre_; }
  float travel() const { return travel_; }
  glm::vec2 knobOffset() const { return knob_; }
  // The drawn opacity: 1 for a fixed joystick; a dynamic one's fade.
  float opacity() const { return opacity_; }

 protected:
  void onLoad() override;
  void onFrame() override;
  void onDisable() override;

 private:
  void layOut(glm::vec2 screen);
  void moveBaseTo(glm::vec2 point);
  void placeKnob();
  void setOpacity(float opacity);

  JoystickMode mode_ = JoystickMode::Fixed;
  bool visible_ = true;
  bool held_ = false;
  glm::vec2 centre_{0.0f};
  float travel_ = 0.0f;
  glm::vec2 knob_{0.0f};
  glm::vec2 knobRest_{0.0f};  // the knob's authored anchored position
  float opacity_ = 1.0f;
};

}  // namespace tervanel
