/*
 * Moves the camera a fixed share of the way towards its current mount each frame, while SetMount
 * only swaps the target, so a change of mount in mid-glide continues from the present pose.
 */
#include "game/frontend/menu_camera_glide.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {
// The share of the remaining distance covered each frame, whatever speedFactor is.
constexpr float kPositionShare = 0.1f;
}  // namespace

void MenuCameraGlide::onFrame() {
  const SceneObject* mount = currentMount.get();
  if (!mount) {
    if (!reportedNoMount_) {
      world().log().error("MenuCamControl on " + sceneObject().path() +
                          " has no currentMount: the camera stays.");
      reportedNoMount_ = true;
    }
    return;
  }
  // Rearms the report, so a mount lost again later is logged once more.
  reportedNoMount_ = false;
  SceneObject& camera = sceneObject();
  const glm::vec3 position = camera.worldPosition();
  // From 10 units away the first frame covers 1, leaving 9, and the next covers 0.9, leaving 8.1.
  const glm::vec3 moved = position + (mount->worldPosition() - position) * kPositionShare;
  // The clamp keeps the turn between the two rotations: 0 holds the camera's own, 1 takes the
  // mount's at once.
  const glm::quat turned = glm::slerp(camera.worldRotation(), mount->worldRotation(),
                                      std::clamp(speedFactor, 0.0f, 1.0f));
  camera.setWorldPose(moved, turned);
}

void MenuCameraGlide::SetMount(const std::string& mountPath) {
  const ObjectHandle mount = world().findActiveObject(mountPath);
  if (!mount) {
    world().log().error("MenuCamControl on " + sceneObject().path() + ": no shown mount \"" +
                        mountPath + "\"; the camera keeps its mount.");
    return;
  }
  currentMount = mount;
}

void registerMenuCameraGlide(Registry& registry) {
  registry.kind<MenuCameraGlide>("MenuCamControl")
      .field("currentMount", &MenuCameraGlide::currentMount)
      .field("speedFactor", &MenuCameraGlide::speedFactor)
      .operation("SetMount", &MenuCameraGlide::SetMount);
}

}  // namespace tervanel
