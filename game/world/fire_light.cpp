/*
 * Blends a light's intensity between two authored limits by a fresh noise sample each frame; no
 * brightness carries over from one frame to the next.
 */
#include "game/world/fire_light.h"

#include <algorithm>

#include "game/platform/light.h"
#include "game/platform/noise.h"
#include "game/platform/registry.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

constexpr float kNoiseCoordinateMax = 150.0f;

}  // namespace

void FireLight::onFrame() {
  Light* light = fireLight.get();
  if (!light) return;
  random = world().randomRange(0.0f, kNoiseCoordinateMax);
  const float seconds = static_cast<float>(world().gameTime());
  // The clamp keeps the blend within the limits: with 0.25 and 0.5, n = 0.4 gives 0.35.
  const float n = std::clamp(perlinNoise(random, seconds), 0.0f, 1.0f);
  light->intensity = minIntensity + (maxIntensity - minIntensity) * n;
}

void registerFireLight(Registry& registry) {
  registry.kind<FireLight>("FireLightScript")
      .field("minIntensity", &FireLight::minIntensity)
      .field("maxIntensity", &FireLight::maxIntensity)
      .field("fireLight", &FireLight::fireLight);
}

}  // namespace tervanel
