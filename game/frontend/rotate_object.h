#pragma once
// A displayed model that the player turns about its own up axis by dragging
// across it: while a press that began on the object's collider is held, each
// frame turns it by -(pointer's "Mouse X" x rotSpeed x 0.01745329) degrees,
// so a drag to the right turns it the negative way.

#include "game/platform/component.h"

namespace tervanel {

class Registry;

class RotateObject : public Component {
 public:
  float rotSpeed = 2.0f;  // authored: the turn rate multiplier

 protected:
  void onFrame() override;
};

void registerRotateObject(Registry& registry);

}  // namespace tervanel
