/*
 * Maps a quality level to a fixed row of settings and a window size to the 3D view's pixel size,
 * holding out-of-range input to the nearest limit.
 */
#include "engine/window/view3d/view_quality.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tervanel::view3d {

ViewQuality ViewQuality::forLevel(int level) {
  // Values follow the field order of ViewQuality, so reordering its fields means reordering every
  // row.
  static constexpr std::array<ViewQuality, 6> kLevels{{
      {0, 60.0f, 1, 0.0f, 4, 2, 0},
      {0, 80.0f, 1, 0.0f, 4, 2, 0},
      {1024, 110.0f, 1, 30.0f, 6, 2, 1},
      {2048, 140.0f, 2, 36.0f, 8, 2, 1},
      {2048, 170.0f, 4, 40.0f, 12, 4, 4},
      {4096, 200.0f, 4, 44.0f, 16, 4, 4},
  }};
  return kLevels[static_cast<std::size_t>(std::clamp(level, 0, 5))];
}

glm::ivec2 scaledViewSize(glm::ivec2 window, float resolutionFactor) {
  // Clamping would let NaN through to the rounding; NaN and infinities mean full size instead.
  const float factor = std::isfinite(resolutionFactor) ? std::clamp(resolutionFactor, 0.25f, 1.0f)
                                                       : 1.0f;
  // 1365 at 0.5 is 682.5 and rounds to 683; a zero side becomes 1.
  return {std::max(1, static_cast<int>(std::lround(static_cast<float>(window.x) * factor))),
          std::max(1, static_cast<int>(std::lround(static_cast<float>(window.y) * factor)))};
}

}  // namespace tervanel::view3d
