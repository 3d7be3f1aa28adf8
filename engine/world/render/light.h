#pragma once
// The engine's light: the implementation of the Light face, registered as "Light".

#include "game/platform/light.h"

namespace tervanel {

class SceneLight final : public Light {
 public:
  bool active() const override;
};

}  // namespace tervanel
