#pragma once
// A side sensor of a deer: a trigger volume on a direct child of the deer's
// object. Anything entering it refreshes the deer's clip; the hero entering it
// also turns the deer away.

#include "game/platform/component.h"

namespace tervanel {

class Registry;

class DeerSensor : public Component {
 public:
  bool turnsRight = false;  // authored: turns the deer to the right (the "Sag" sensor)
  bool turnsLeft = false;   // authored: turns the deer to the left (the "Sol" sensor)

 protected:
  void onTriggerEnter(ObjectHandle other) override;
};

void registerDeerSensor(Registry& registry);

}  // namespace tervanel
