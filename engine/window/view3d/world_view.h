#pragma once
// The 3D view of a running game, frame by frame: what the loaded scenes show
// (view_gather.h), seen from the level's third-person camera when there is a
// hero, else from the menu camera (the object of the first shown
// `MenuCamControl`, so its glide between mounts is a camera move), drawn at
// the run's quality level and resolution factor (RenderingSettings). The
// menu's viewer models are drawn in their own rectangles over it. Needs a
// current GL 3.3 context; no GL type is seen here.

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/interface/canvas/capture_painter.h"
#include "engine/window/view3d/follow_camera.h"
#include "engine/window/view3d/scene_renderer.h"
#include "engine/window/view3d/view_gather.h"
#include "game/platform/handles.h"

namespace tervanel {
class BloodSplashes;
class Runtime;
class SceneObject;
class SettingsStore;
class World;
}  // namespace tervanel

namespace tervanel::view3d {

// A model of the menu's hero viewer: its object (turned by drags) and the
// square of window pixels it is drawn in (x, y of the top left, side).
struct ViewerInset {
  ObjectHandle object;
  glm::vec2 topLeft{0.0f};
  float side = 0.0f;
};

// The model of the hero the player chose in the menu, as the saved choice
// reads: "Valdor" = 1 is Valdor, else "Zemrin" = 1 is Zemrin, else Korvan.
std::string chosenHeroModel(const SettingsStore& settings);

// Which model of the run's content library each object is drawn with: the
// one it names, except that a level's hero (tagged "Player", with a hero
// controller, naming a hero's model) is drawn as the hero chosen (his model,
// or the named one where that does not load).
std::function<const models::ModelData*(const SceneObject&)> contentModels(Runtime& runtime);

class WorldView {
 public:
  static std::unique_ptr<WorldView> create(std::string& error);
  ~WorldView();

  // Draws the runtime's world into the 3D view for a window of `window`
  // pixels; `seconds` of real time since the last frame move the camera
  // (0 with `settle`: the camera stands where it settles, as in a picture
  // of a headless run).
  FrameStats draw(Runtime& runtime, const BloodSplashes* blood, glm::ivec2 window, float seconds,
                  bool settle, const std::vector<ViewerInset>& insets = {});
  // Scales the view onto the window or the picture with the interface over
  // it (scene_renderer.h).
  void compose(SceneRenderer::Target target, glm::ivec2 size, const std::uint8_t* overlay,
               glm::ivec2 overlaySize);

  SceneRenderer& renderer() { return *renderer_; }
  ViewGatherer& gatherer() { return gatherer_; }
  const ViewScene& lastScene() const { return scene_; }
  const ViewQuality& lastQuality() const { return quality_; }
  // What the last draw spent gathering the scene and placing the camera.
  double lastGatherSeconds() const { return gatherSeconds_; }

 private:
  explicit WorldView(std::unique_ptr<SceneRenderer> renderer);
  std::optional<ViewCamera> menuCamera(const Runtime& runtime) const;

  std::unique_ptr<SceneRenderer> renderer_;
  ViewGatherer gatherer_;
  FollowCamera follow_;
  ObjectHandle followed_;
  ViewScene scene_;
  ViewQuality quality_;
  double gatherSeconds_ = 0.0;
};

// The picture of the world and the interface for screen captures: a source
// the window sets (its own GL context draws it), else the offscreen context
// of the run, made on first use. RGBA, top row first, of `size` pixels: the
// 3D view only (the capture draws the interface over it). None, with `why`
// set, where no GL can be had.
struct WorldPictureSource {
  std::function<std::optional<std::vector<std::uint8_t>>(glm::ivec2 size)> window;

  static WorldPictureSource& of(tervanel::World& world);
};
std::optional<std::vector<std::uint8_t>> renderWorldPicture(Runtime& runtime, glm::ivec2 size,
                                                            std::string& why);

// renderWorldPicture as the screen capture's painter asks for it.
class CaptureWorldPainter : public WorldPicturePainter {
 public:
  std::optional<std::vector<std::uint8_t>> paint(Runtime& runtime, glm::ivec2 pixels,
                                                 std::string& why) override {
    return renderWorldPicture(runtime, pixels, why);
  }
};

}  // namespace tervanel::view3d
