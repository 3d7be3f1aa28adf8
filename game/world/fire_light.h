#pragma once
// A fire's flickering light: every frame its intensity jumps to a new point
// between `minIntensity` and `maxIntensity`, taken from Perlin noise at a
// fresh random coordinate and the game's time.

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;
class Light;

class FireLight : public Component {
 public:
  float minIntensity = 0.25f;
  float maxIntensity = 0.5f;
  Ref<Light> fireLight;  // may be left empty: then nothing flickers

 protected:
  void onFrame() override;

 private:
  float random = 0.0f;  // this frame's noise coordinate
};

void registerFireLight(Registry& registry);

}  // namespace tervanel
