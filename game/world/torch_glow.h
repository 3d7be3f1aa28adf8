#pragma once
// A torch's light and glow that follow its fire effect. At start it finds, in
// the torch's hierarchy, the flame's renderer (on the object named "fx_fire"),
// the glowing material (name beginning "mat_torch_01") and the first light;
// every frame the light drifts towards the flame and brightens with its size,
// and the material glows with it. What is added to the torch later is not
// picked up.

#include <cstddef>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;
class Light;
class Material;
class Renderer;

class TorchGlow : public Component {
 protected:
  void onStart() override;
  void onFrame() override;

 private:
  // A material of one renderer's own copies, by position; empty once that
  // renderer is gone.
  struct OwnedMaterial {
    Ref<Renderer> renderer;
    std::size_t index = 0;
    Material* get() const;
  };

  void findFire();

  float baseIntensity = 0.0f;
  Ref<Light> torchLight;
  Ref<Renderer> fire;
  OwnedMaterial fireSource;
};

void registerTorchGlow(Registry& registry);

}  // namespace tervanel
