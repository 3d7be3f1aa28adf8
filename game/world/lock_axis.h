#pragma once
// Pins its object's world position to 0 on the chosen axes, every frame.

#include "game/platform/component.h"

namespace tervanel {

class Registry;

class LockAxis : public Component {
 public:
  bool LockX = true;
  bool LockY = false;
  bool LockZ = false;

 protected:
  void onFrame() override;
};

void registerLockAxis(Registry& registry);

}  // namespace tervanel
