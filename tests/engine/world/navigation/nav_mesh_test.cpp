// The mesh builder on its own: random boxes of every allowed shape give a
// mesh or a reason, and the mesh's answers stay on the mesh.

#include "engine/world/navigation/nav_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <random>

namespace tervanel {
namespace {

glm::mat4 randomPose(std::mt19937& random, float spread, float tilt) {
  std::uniform_real_distribution<float> across(-spread, spread);
  std::uniform_real_distribution<float> angle(-tilt, tilt);
  std::uniform_real_distribution<float> turn(0.0f, 6.2831853f);
  glm::mat4 pose =
      glm::translate(glm::mat4(1.0f), {across(random), across(random) * 0.1f, across(random)});
  pose = glm::rotate(pose, turn(random), {0, 1, 0});
  return glm::rotate(pose, angle(random), {1, 0, 0});
}

bool finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(NavMeshBuild, RandomBoxesGiveAMeshOrAReasonAndPathsStayOnIt) {
  int built = 0;
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> side(0.05f, 30.0f);
    std::uniform_int_distribution<int> count(0, 12);
    NavGeometry geometry;
    const int grounds = 1 + count(random) / 3;
    for (int i = 0; i < grounds; ++i) {
      geometry.grounds.push_back(NavBox{randomPose(random, 20.0f, i == 0 ? 0.0f : 0.9f),
                                        glm::vec3(0.0f),
                                        {side(random), side(random) * 0.2f, side(random)},
                                        "G" + std::to_string(i)});
    }
    for (int i = count(random); i > 0; --i) {
      geometry.obstacles.push_back(
          NavBox{randomPose(random, 20.0f, 1.5f),
                 glm::vec3(0.0f),
                 {side(random) * 0.3f, side(random) * 0.2f, side(random) * 0.3f},
                 "O" + std::to_string(i)});
    }
    const NavMeshBuild build = buildNavMesh(geometry);
    if (!build.mesh) {
      EXPECT_FALSE(build.error.empty());
      continue;
    }
    ++built;
    std::uniform_real_distribution<float> anywhere(-40.0f, 40.0f);
    for (int i = 0; i < 10; ++i) {
      const glm::vec3 from(anywhere(random), anywhere(random) * 0.1f, anywhere(random));
      const glm::vec3 to(anywhere(random), anywhere(random) * 0.1f, anywhere(random));
      const std::optional<NavPoint> near = build.mesh->nearest(from);
      ASSERT_TRUE(near);  // a mesh has a nearest point to every finite point
      EXPECT_TRUE(build.mesh->placement(near->position));
      for (const glm::vec3& corner : build.mesh->findPath(from, to)) {
        ASSERT_TRUE(finite(corner));
        EXPECT_TRUE(build.mesh->placement(corner));
      }
    }
  }
  EXPECT_GT(built, 30);  // the random scenes are not all degenerate
}

TEST(NavMeshBuild, NotAPointHasNoNearestPoint) {
  NavGeometry geometry;
  geometry.grounds.push_back(NavBox{glm::mat4(1.0f), {0, -0.5f, 0}, {10, 1, 10}, "Ground"});
  const NavMeshBuild build = buildNavMesh(geometry);
  ASSERT_TRUE(build.mesh) << build.error;
  EXPECT_FALSE(build.mesh->nearest({std::nanf(""), 0, 0}));
  EXPECT_FALSE(build.mesh->nearest({INFINITY, 0, 0}));
  EXPECT_TRUE(build.mesh->findPath({std::nanf(""), 0, 0}, {1, 0, 1}).empty());
  // Very far away still finds the nearest point: the mesh's corner, which
  // keeps the agent radius and a cell from the ground's edge at 5.
  const std::optional<NavPoint> far = build.mesh->nearest({5000, 300, -5000});
  ASSERT_TRUE(far);
  EXPECT_NEAR(far->position.x, 4.0f, 0.3f);
  EXPECT_NEAR(far->position.z, -4.0f, 0.3f);
}

}  // namespace
}  // namespace tervanel
