/*
 * Loads a small scene with a post and a wagon, feeds the input axes, advances physics steps and
 * checks the wagon's velocity, position and facing. The vertical axis sets the speed along the
 * wagon's forward and the horizontal axis turns it, so the tests drive them separately and
 * together. Axis values persist between steps until a test sets them again. Expected numbers come
 * from the pull and turn fields passed to the scene, or from the defaults where none are given.
 */
#include "game/world/pull_wagons.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "game/world/ambience_fixture.h"

namespace tervanel {
namespace {

using ::tervanel::testing::AmbienceFixture;

void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

glm::vec3 forwardOf(const SceneObject& object) {
  return object.worldRotation() * glm::vec3(0, 0, 1);
}

// A wagon facing +z at (0, 0, 5) without gravity, and a post at the origin.
class PullWagonsTest : public ::testing::Test, public AmbienceFixture {
 protected:
  // `wagonComponents` is spliced in just before the PullWagons entry, so it must be empty or end
  // with a comma, or the JSON is malformed.
  void build(const std::string& wagonComponents, const std::string& pullFields = "") {
    load(R"({"objects":[{"name":"Post"},
        {"name":"Wagon","position":[0,0,5],"components":[)" +
         wagonComponents + R"({"kind":"PullWagons","fields":{)" + pullFields + "}}]}]}");
    steps(1);  // started, standing still
  }
  ObjectHandle wagon() { return at("Wagon"); }
  RigidBody& body() { return component<RigidBody>("Wagon"); }
};

constexpr const char* kBody =
    R"({"kind":"Collider","fields":{"size":[1,1,2]}},
       {"kind":"RigidBody","fields":{"useGravity":false}},)";

TEST_F(PullWagonsTest, TheVerticalAxisPullsItForwardAtPullforce) {
  build(kBody);
  input().SetAxis("Vertical", 0.5f);
  steps(50);  // one second at 2.5 m/s
  expectNear(body().velocity(), {0, 0, 2.5f});
  expectNear(wagon()->worldPosition(), {0, 0, 7.5f}, 0.01f);
  // Velocity is set by each pull, not accumulated: one step takes it from 2.5 straight to -5.
  input().SetAxis("Vertical", -1.0f);
  steps(1);
  expectNear(body().velocity(), {0, 0, -5});
}

// In one step it is pulled along the forward it had, then turned; each later
// step pulls along the turned forward.
TEST_F(PullWagonsTest, TheHorizontalAxisTurnsItAboutTheWorldUpAfterThePull) {
  build(kBody, R"("Pullforce":4,"RotationA":15)");
  input().SetAxis("Vertical", 1.0f);
  input().SetAxis("Horizontal", 1.0f);
  steps(1);
  expectNear(body().velocity(), {0, 0, 4});
  const float turned = glm::radians(15.0f);
  expectNear(forwardOf(*wagon()), {std::sin(turned), 0, std::cos(turned)}, 1e-4f);
  input().SetAxis("Horizontal", -0.5f);
  steps(1);
  // The pull uses the 15 degrees left by the first step; this step's -0.5 * 15 then brings the
  // facing to 7.5.
  expectNear(body().velocity(), {4 * std::sin(turned), 0, 4 * std::cos(turned)});
  const float back = glm::radians(7.5f);
  expectNear(forwardOf(*wagon()), {std::sin(back), 0, std::cos(back)}, 1e-4f);
  EXPECT_NEAR(glm::dot(wagon()->worldRotation() * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 1.0f,
              1e-5f);
}

TEST_F(PullWagonsTest, KeepsTheVerticalVelocityOfTheBody) {
  build(R"({"kind":"Collider","fields":{"size":[1,1,2]}},{"kind":"RigidBody"},)");
  input().SetAxis("Vertical", 1.0f);
  steps(10);
  // Had each pull cleared y, no more than one step's fall could show here.
  EXPECT_LT(body().velocity().y, -1.0f);  // falling under gravity all along
  EXPECT_NEAR(body().velocity().z, 5.0f, 1e-4f);
}

TEST_F(PullWagonsTest, TurnsAroundItsPivot) {
  build(kBody, R"("rotationPivot":"Post","RotationA":30)");
  input().SetAxis("Horizontal", 1.0f);
  steps(3);  // 90 degrees around the post: from +z to +x
  expectNear(wagon()->worldPosition(), {5, 0, 0}, 1e-3f);
  expectNear(forwardOf(*wagon()), {1, 0, 0}, 1e-4f);
  expectNear(body().velocity(), {0, 0, 0});
}

// Two turns of -45 degrees carry it from +z to -x, still 5 from the post, so the vertical axis
// moved nothing.
TEST_F(PullWagonsTest, WithoutARigidBodyItOnlyTurns) {
  build("", R"("rotationPivot":"Post","RotationA":45)");
  input().SetAxis("Vertical", 1.0f);
  input().SetAxis("Horizontal", -1.0f);
  steps(2);
  expectNear(wagon()->worldPosition(), {-5, 0, 0}, 1e-4f);
  expectNear(forwardOf(*wagon()), {-1, 0, 0}, 1e-4f);
}

TEST_F(PullWagonsTest, StandsStillWhileTheGameIsFrozen) {
  build(kBody);
  input().SetAxis("Vertical", 1.0f);
  input().SetAxis("Horizontal", 1.0f);
  runtime().setTimeScale(0.0f);
  steps(20);
  expectNear(wagon()->worldPosition(), {0, 0, 5}, 1e-6f);
  expectNear(forwardOf(*wagon()), {0, 0, 1}, 1e-6f);
  expectNear(body().velocity(), {0, 0, 0});
  runtime().setTimeScale(1.0f);
  steps(1);
  // Exactly +z although the horizontal axis is still held, because the pull precedes the turn.
  expectNear(body().velocity(), {0, 0, 5});
}

}  // namespace
}  // namespace tervanel
