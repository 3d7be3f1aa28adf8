#pragma once
// What each of the six quality levels draws: the shadow map (none at 0 and
// 1, larger as the level rises), how far the view reaches and how many
// samples a pixel takes. The resolution factor scales the 3D view's pixels;
// the interface keeps the window's.

#include <glm/vec2.hpp>

namespace tervanel::view3d {

struct ViewQuality {
  int shadowMapSize = 0;      // texels on a side; 0: no shadows
  float drawDistance = 100.0f;  // metres: the far plane, where the fog is whole
  int samples = 1;            // multisampling; 1: none
  float shadowReach = 30.0f;  // metres around the focus that the shadow map covers
  int pointLights = 16;       // the nearest lights in view that light a frame
  int pixelLights = 2;        // of those, the nearest lit per pixel; the rest per vertex
  int shadowTaps = 1;         // filtered shadow look-ups a pixel: 1, or 4 for softer edges

  // The level's settings (levels outside 0 … 5 are held to them).
  static ViewQuality forLevel(int level);
};

// The 3D view's size in pixels for a window of `window` pixels at the
// resolution factor (held to 0.25 … 1: a factor above 1 gains nothing the
// window can show), at least one pixel each way.
glm::ivec2 scaledViewSize(glm::ivec2 window, float resolutionFactor);

}  // namespace tervanel::view3d
