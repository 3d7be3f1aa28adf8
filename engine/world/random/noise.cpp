#include "game/platform/noise.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/noise.hpp>
#include <glm/vec2.hpp>

namespace tervanel {

float perlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;  // no point to sample
  // glm's classic Perlin noise lies in about -0.97 … 0.97: mapped onto 0 … 1,
  // and held there should a point ever reach past it.
  const float classic = glm::perlin(glm::vec2(x, y));
  return std::clamp(0.5f * (classic + 1.0f), 0.0f, 1.0f);
}

}  // namespace tervanel
