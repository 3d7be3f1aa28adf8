#include "game/frontend/menu_camera_glide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "game/frontend/settings_fixture.h"
#include "game/platform/scene_object.h"

namespace tervanel {
namespace {

using ::tervanel::testing::SettingsFixture;

// The camera rests at the origin facing +z; the mount is 10 m along x and
// turned 90 degrees about the up axis.
std::string sceneWith(float speedFactor) {
  return R"({"objects": [
    {"name": "Mount", "position": [10, 0, 0], "rotation": [0, 90, 0]},
    {"name": "Camera", "components": [{"kind": "MenuCamControl", "fields": {
      "currentMount": "Mount", "speedFactor": )" +
         std::to_string(speedFactor) + "}}]}]}";
}

// Accurate for small angles too, where an arc cosine of the dot product is not.
float degreesBetween(glm::quat a, glm::quat b) {
  const glm::quat d = glm::inverse(a) * b;
  return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(d.x, d.y, d.z)), std::fabs(d.w)));
}

class CameraFixture : public SettingsFixture {
 protected:
  SceneObject& camera() { return *runtime().findObjectAnywhere("Camera"); }
  glm::quat mountRotation() { return runtime().findObjectAnywhere("Mount")->worldRotation(); }
  // The first frame starts the component; its frame step runs from the second.
  void startWith(float speedFactor) {
    content.addScene("Cam", sceneWith(speedFactor));
    start("Cam");
  }
};

class MenuCamGlideTest : public ::testing::TestWithParam<float>, public CameraFixture {};
class MenuCameraGlideTest : public ::testing::Test, public CameraFixture {};

// Each frame covers a tenth of what remains, whatever the frame time.
TEST_P(MenuCamGlideTest, TheCameraCoversATenthOfTheRemainingDistanceEachFrame) {
  startWith(0.1f);
  const float done = camera().worldPosition().x;  // the first frame's step
  EXPECT_NEAR(done, 1.0f, 1e-5f);
  frames(21, GetParam());
  EXPECT_NEAR(10.0f - camera().worldPosition().x, 10.0f * std::pow(0.9f, 22.0f), 1e-3f);
  EXPECT_NEAR((10.0f - camera().worldPosition().x) / 10.0f, 0.10f, 0.002f);  // about 10 % left
  frames(22, GetParam());
  EXPECT_NEAR((10.0f - camera().worldPosition().x) / 10.0f, 0.01f, 0.0005f);  // about 1 %
  frames(500, GetParam());
  EXPECT_LE(camera().worldPosition().x, 10.0f);  // never beyond the mount
  EXPECT_NEAR(camera().worldPosition().x, 10.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, MenuCamGlideTest, ::testing::Values(1.0f / 60.0f, 0.1f),
                         [](const auto& info) { return info.index == 0 ? "60fps" : "10fps"; });

// The rotation covers speedFactor of what remains, held to 0 … 1, while the
// position glides at its own 0.1.
TEST_F(MenuCameraGlideTest, TheRotationTurnsBySpeedFactorHeldToZeroToOne) {
  struct Case {
    float speedFactor;
    float degreesLeftAfterOneFrame;
  };
  for (const Case c : {Case{1.0f, 0.0f}, Case{3.0f, 0.0f}, Case{0.5f, 45.0f}, Case{0.0f, 90.0f},
                       Case{-1.0f, 90.0f}}) {
    SCOPED_TRACE(c.speedFactor);
    startWith(c.speedFactor);
    EXPECT_NEAR(degreesBetween(camera().worldRotation(), mountRotation()),
                c.degreesLeftAfterOneFrame, 0.01f);
    EXPECT_NEAR(camera().worldPosition().x, 1.0f, 1e-5f);
  }
  startWith(0.1f);
  frames(21);
  EXPECT_NEAR(degreesBetween(camera().worldRotation(), mountRotation()),
              90.0f * std::pow(0.9f, 22.0f), 0.01f);
}

TEST_F(MenuCameraGlideTest, WithoutAMountTheCameraStaysAndSaysSoOnce) {
  content.addScene("NoMount", R"({"objects": [{"name": "Camera", "position": [1, 2, 3],
      "components": [{"kind": "MenuCamControl"}]}]})");
  start("NoMount");
  frames(30);
  EXPECT_EQ(camera().worldPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(errors(), 1u);
}

// A navigation button sends the camera to another mount by its path; the
// glide then heads there from where the camera stands. A path that names no
// shown object keeps the mount, with one error line.
TEST_F(MenuCameraGlideTest, SetMountSendsTheCameraToTheNamedMountOnly) {
  content.addScene("Mounts", R"({"objects": [
    {"name": "Mounts", "children": [
      {"name": "Main", "position": [0, 0, 0]},
      {"name": "Shop", "position": [0, 0, -20]},
      {"name": "Hidden", "active": false, "position": [5, 0, 0]}]},
    {"name": "Camera", "components": [{"kind": "MenuCamControl", "fields": {
      "currentMount": "Mounts/Main"}}]}]})");
  start("Mounts");
  MenuCameraGlide& control = on<MenuCameraGlide>("Camera");
  ASSERT_TRUE(runtime().invoke(control.handle(), "SetMount", std::string("Mounts/Shop")));
  EXPECT_EQ(control.currentMount, runtime().findObjectAnywhere("Mounts/Shop"));
  frames(1);
  EXPECT_NEAR(camera().worldPosition().z, -2.0f, 1e-5f);

  for (const char* wrong : {"Mounts/Hidden", "Mounts/Nowhere", ""}) {
    SCOPED_TRACE(wrong);
    const std::size_t before = errors();
    runtime().invoke(control.handle(), "SetMount", std::string(wrong));
    EXPECT_EQ(control.currentMount, runtime().findObjectAnywhere("Mounts/Shop"));
    EXPECT_EQ(errors(), before + 1);
  }
}

}  // namespace
}  // namespace tervanel
