#pragma once
// The quit button: asks the platform to end the game.

#include "game/platform/component.h"

namespace tervanel {

class Registry;

class Exit : public Component {
 public:
  void ExitApp();
};

void registerExit(Registry& registry);

}  // namespace tervanel
