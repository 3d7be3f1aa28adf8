#pragma once
// The 3D view drawn with GL 3.3 core (shaders that GLSL ES 3.00 can take
// too): a sky, the models lit by the sun with a shadow map and by point
// lights, emissive colours, fog towards the far plane; copies of a mesh drawn
// instanced, what lies outside the view culled. The view is drawn at its own
// size (the resolution factor's share of the window) and then scaled up onto
// the window or an offscreen picture, with the interface picture over it at
// full size. Needs a current GL 3.3 context (the window's or an
// OffscreenContext); GL types stay in the .cpp.

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/window/view3d/view_quality.h"
#include "engine/window/view3d/view_scene.h"

namespace tervanel::view3d {

struct FrameStats {
  int drawCalls = 0;   // GL draws of the frame, both passes and the sky
  int drawn = 0;       // copies of meshes drawn in the main pass
  int culled = 0;      // items left out as outside the view
  double prepareSeconds = 0.0;  // culling and batching, before any GL call
};

// Optional parts of a render pass.
struct PassOptions {
  bool sky = true;  // false: keep what the view holds (an inset over it)
  // Pixels of the view to draw in (x, y from the bottom left, width,
  // height); none: the whole view. The depth there is cleared first.
  std::optional<glm::ivec4> viewport;
};

class SceneRenderer {
 public:
  // The renderer on the current context, or nullptr with `error` set (the
  // context is not GL 3.3, a shader does not build).
  static std::unique_ptr<SceneRenderer> create(std::string& error);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Starts a frame of the 3D view at `viewSize` pixels.
  void beginView(glm::ivec2 viewSize, const ViewQuality& quality);
  // Draws the scene into the view begun; may be called again for insets.
  FrameStats render(const ViewScene& scene, const ViewQuality& quality,
                    const PassOptions& options = {});

  // Scales the view onto the window (the context's own framebuffer) or onto
  // the renderer's picture, both `targetSize`, and draws the interface over
  // it: RGBA of `overlaySize`, top row first, colours multiplied by alpha
  // (none: no interface).
  enum class Target { Window, Picture };
  void compose(Target target, glm::ivec2 targetSize, const std::uint8_t* overlay,
               glm::ivec2 overlaySize);

  // The picture composed last (Target::Picture), RGBA, top row first.
  std::vector<std::uint8_t> readPicture() const;
  // The view's buffer as drawn, RGBA, top row first, and its size.
  std::vector<std::uint8_t> readView() const;
  glm::ivec2 viewSize() const;
  int viewSamples() const;

  // Draws made since the renderer was created (composes included).
  std::uint64_t totalDrawCalls() const;
  // Waits until everything drawn so far is done (benchmarks).
  void finish();

 private:
  struct Impl;
  explicit SceneRenderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tervanel::view3d
