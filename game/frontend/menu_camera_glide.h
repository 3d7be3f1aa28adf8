#pragma once
// The menu camera's glide to its mount, a placed marker whose pose the
// camera takes. Every frame the camera covers 0.1 of the remaining distance
// and turns by `speedFactor` of the remaining rotation: an ease-out that
// never overshoots. The frame time plays no part, so the glide is quicker
// at a higher frame rate.

#include <string>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;

class MenuCameraGlide : public Component {
 public:
  ObjectHandle currentMount;  // authored: the target pose
  float speedFactor = 0.1f;   // authored: share of the remaining rotation per frame, 0 to 1

  // Sends the camera to another mount, the shown object at `mountPath`
  // (the menu's navigation buttons); a path that names none is one error
  // line and the camera keeps its mount.
  void SetMount(const std::string& mountPath);

 protected:
  void onFrame() override;

 private:
  bool reportedNoMount_ = false;  // the missing mount is said once
};

void registerMenuCameraGlide(Registry& registry);

}  // namespace tervanel
