/*
 * Recomputes the light's intensity from scratch on each frame, so a change to either limit shows
 * on the next one.
 */
#include "game/world/fire_light_script.h"

#include <algorithm>

#include "game/platform/light.h"
#include "game/platform/noise.h"
#include "game/platform/registry.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

constexpr float kNoiseCoordinateMax = 150.0f;

}  // namespace

void FireLightScript::onFrame() {
  Light* light = fireLight.get();
  if (!light) return;
  random = world().randomRange(0.0f, kNoiseCoordinateMax);
  const float seconds = static_cast<float>(world().gameTime());
  // The clamp keeps the blend between the two limits even if the noise strays outside 0 to 1. With
  // limits 0.25 and 0.5, n = 0.6 gives 0.4.
  const float n = std::clamp(perlinNoise(random, seconds), 0.0f, 1.0f);
  light->intensity = minIntensity + (maxIntensity - minIntensity) * n;
}

void registerFireLightScript(Registry& registry) {
  registry.kind<FireLightScript>("FireLightScript")
      .field("minIntensity", &FireLightScript::minIntensity)
      .field("maxIntensity", &FireLightScript::maxIntensity)
      .field("fireLight", &FireLightScript::fireLight);
}

}  // namespace tervanel
