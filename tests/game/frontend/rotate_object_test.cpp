#include "game/frontend/rotate_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/interface/ui/pointer_drag.h"
#include "game/frontend/settings_fixture.h"
#include "game/platform/scene_object.h"

namespace tervanel {
namespace {

using ::tervanel::testing::SettingsFixture;

// A model tilted 90 degrees about x, so that its own up axis is not the
// world's; a second model, and a bystander without a collider.
constexpr std::string_view kViewer = R"({"objects": [
  {"name": "Model", "rotation": [90, 0, 0], "components": [
    {"kind": "Collider", "fields": {"shape": "Capsule", "radius": 0.5, "height": 1.9}},
    {"kind": "RotateObject"}]},
  {"name": "Other", "position": [5, 0, 0], "components": [
    {"kind": "Collider", "fields": {"shape": "Sphere"}}, {"kind": "RotateObject"}]},
  {"name": "Bystander", "position": [-5, 0, 0], "components": [{"kind": "RotateObject"}]}
]})";

class RotateObjectTest : public ::testing::Test, public SettingsFixture {
 protected:
  RotateObjectTest() {
    content.addScene("Viewer", std::string(kViewer));
    start("Viewer");
    tilted = rotationOf("Model");
  }
  glm::quat rotationOf(const std::string& path) {
    return runtime().findObjectAnywhere(path)->transform().rotation;
  }
  ObjectHandle object(const std::string& path) { return runtime().findObjectAnywhere(path); }
  // Holds the pointer moving `dx` a frame for `n` frames.
  void dragFrames(float dx, int n) {
    for (int i = 0; i < n; ++i) {
      pointer().move({dx, 0.0f});
      frames(1);
    }
  }
  PointerDrag& pointer() { return PointerDrag::of(runtime()); }
  // The turn from the tilted pose about the model's own up axis, in degrees.
  float turnedDegrees() {
    const glm::quat turn = glm::inverse(tilted) * rotationOf("Model");
    return glm::degrees(glm::angle(turn)) * (glm::axis(turn).y < 0 ? -1.0f : 1.0f);
  }
  glm::quat tilted;
};

TEST_F(RotateObjectTest, ADragAcrossTheModelTurnsItAboutItsOwnUpAxis) {
  struct Case {
    float dx;
    float rotSpeed;
    float degreesPerFrame;
  };
  for (const Case c : {Case{10, 2, -0.3490658f}, Case{-5, 2, 0.1745329f}, Case{10, 0, 0.0f}}) {
    SCOPED_TRACE(c.dx);
    runtime().findObjectAnywhere("Model")->transform().rotation = tilted;
    on<RotateObject>("Model").rotSpeed = c.rotSpeed;
    ASSERT_TRUE(pointer().pressOn(object("Model")));
    dragFrames(c.dx, 10);
    pointer().release();
    EXPECT_NEAR(turnedDegrees(), 10 * c.degreesPerFrame, 1e-3f);
    // Only about the own up axis: the model's up stays where the tilt put it.
    EXPECT_NEAR(glm::length(rotationOf("Model") * glm::vec3(0, 1, 0) - tilted * glm::vec3(0, 1, 0)),
                0.0f, 1e-5f);
  }
}

TEST_F(RotateObjectTest, OnlyTheHeldPressThatBeganOnItsColliderTurnsIt) {
  pointer().pressOnNothing();  // began outside: moving over the model changes nothing
  dragFrames(10, 5);
  pointer().release();
  EXPECT_FALSE(pointer().pressOn(object("Bystander")));  // no collider to press on
  dragFrames(10, 5);
  pointer().release();
  ASSERT_TRUE(pointer().pressOn(object("Other")));
  dragFrames(10, 5);
  pointer().release();
  dragFrames(10, 5);  // released: movement alone turns nothing
  EXPECT_EQ(rotationOf("Model"), tilted);
  EXPECT_EQ(rotationOf("Bystander"), glm::quat(1, 0, 0, 0));
  EXPECT_NEAR(glm::degrees(glm::angle(rotationOf("Other"))), 5 * 0.3490658f, 1e-3f);
}

}  // namespace
}  // namespace tervanel
