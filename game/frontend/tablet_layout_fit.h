#pragma once
// Fits the touch-control layer to screens that are not wide (tablets): on a
// main camera of aspect 1.51 or less, the layer's rectangle fills its parent
// and the analog stick "Analog" sits 100 units right of its anchor. Wider
// screens keep the authored layout. Runs once, when the component loads.

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;

class TabletLayoutFit : public Component {
 public:
  ObjectHandle analogStick;  // the active object named "Analog", found at load

 protected:
  void onLoad() override;
};

void registerTabletLayoutFit(Registry& registry);

}  // namespace tervanel
