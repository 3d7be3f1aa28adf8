#pragma once
// A GL context for the 3D view's tests: EGL on Mesa's surfaceless platform,
// one for the whole test program. Tests skip, saying why, only where it
// cannot start.

#include <gtest/gtest.h>

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/window/view3d/offscreen_context.h"
#include "engine/window/view3d/scene_renderer.h"

namespace tervanel::testing {

inline view3d::OffscreenContext* sharedContext(std::string& why) {
  static std::string failure;
  static std::unique_ptr<view3d::OffscreenContext> context = view3d::OffscreenContext::create(failure);
  why = failure;
  if (context) context->makeCurrent();
  return context.get();
}

#define TERVANEL_NEED_GL()                                                          \
  do {                                                                              \
    std::string why_;                                                               \
    if (!::tervanel::testing::sharedContext(why_)) {                                \
      GTEST_SKIP() << "no GL for the 3D view: EGL surfaceless does not start (" << why_ << ")"; \
    }                                                                               \
  } while (false)

// RGBA pixels, top row first, of a picture `width` wide.
struct Pixels {
  std::vector<std::uint8_t> rgba;
  int width = 0;
  int height = 0;

  glm::vec3 at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                           static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // The mean colour of a square of side 2r + 1 around x, y.
  glm::vec3 around(glm::ivec2 p, int r = 2) const {
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int y = p.y - r; y <= p.y + r; ++y) {
      for (int x = p.x - r; x <= p.x + r; ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        sum += at(x, y);
        ++n;
      }
    }
    return n ? sum / static_cast<float>(n) : sum;
  }
  static float brightness(glm::vec3 c) { return (c.r + c.g + c.b) / 3.0f; }
  // The mean absolute difference from another picture of the same size, 0 … 255.
  float differenceFrom(const Pixels& other) const {
    double sum = 0.0;
    for (std::size_t i = 0; i < rgba.size() && i < other.rgba.size(); ++i) {
      sum += std::abs(static_cast<int>(rgba[i]) - static_cast<int>(other.rgba[i]));
    }
    return rgba.empty() ? 0.0f : static_cast<float>(sum / static_cast<double>(rgba.size()));
  }
};

// Where a world point lands in a picture of `size` pixels (top left origin).
inline glm::ivec2 project(const glm::mat4& viewProjection, glm::vec3 world, glm::ivec2 size) {
  const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(size.x)),
          static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(size.y))};
}

}  // namespace tervanel::testing
