// The crowd adapter on its own: the cheap bound on the distance left never
// exceeds the distance along the path, which the navigation's braking and
// arrival checks rely on to skip following the path.

#include "engine/world/navigation/crowd.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <random>

namespace tervanel {
namespace {

// A field with a hill and a row of walls, so that paths turn and climb.
NavGeometry fieldWithWalls() {
  NavGeometry geometry;
  geometry.grounds.push_back(NavBox{glm::mat4(1.0f), {0, -0.5f, 0}, {60, 1, 60}, "Ground"});
  const glm::mat4 hill =
      glm::rotate(glm::translate(glm::mat4(1.0f), {12, 0, 12}), 0.15f, glm::vec3(1.0f, 0.0f, 0.0f));
  geometry.grounds.push_back(NavBox{hill, {0, 0, 0}, {14, 1, 14}, "Hill"});
  for (int i = 0; i < 5; ++i) {
    const glm::mat4 at = glm::translate(glm::mat4(1.0f), {-20.0f + 9.0f * i, 1.0f, 0.0f});
    geometry.obstacles.push_back(NavBox{glm::rotate(at, 0.3f * i, glm::vec3(0.0f, 1.0f, 0.0f)),
                                        {0, 0, 0},
                                        {6, 2, 1},
                                        "Wall" + std::to_string(i)});
  }
  return geometry;
}

TEST(Crowd, DistanceBoundNeverExceedsThePathWhileAgentsWalk) {
  const NavMeshBuild build = buildNavMesh(fieldWithWalls());
  ASSERT_TRUE(build.mesh) << build.error;
  const NavMesh& mesh = *build.mesh;
  Crowd crowd(mesh, 16);
  ASSERT_TRUE(crowd.valid());
  std::mt19937 random(7);
  std::uniform_real_distribution<float> across(-25.0f, 25.0f);
  auto somewhere = [&] { return mesh.nearest({across(random), 0.0f, across(random)}); };

  std::vector<int> agents;
  for (int i = 0; i < 12; ++i) {
    const std::optional<NavPoint> start = somewhere();
    ASSERT_TRUE(start);
    const int index = crowd.add(start->position, CrowdAgentParams{});
    ASSERT_GE(index, 0);
    agents.push_back(index);
  }
  int compared = 0;
  int turning = 0;  // paths measurably longer than the straight line
  for (int frame = 0; frame < 600; ++frame) {
    if (frame % 120 == 0) {
      for (int index : agents) {
        const std::optional<NavPoint> goal = somewhere();
        ASSERT_TRUE(goal);
        crowd.requestTarget(index, *goal);
      }
    }
    crowd.update(1.0f / 60.0f);
    for (int index : agents) {
      if (crowd.target(index) != CrowdTarget::Valid) continue;
      const float bound = crowd.remainingDistanceAtLeast(index);
      const float along = crowd.remainingDistance(index);
      ASSERT_LE(bound, along) << "agent " << index << " at frame " << frame;
      ++compared;
      turning += along > bound + 0.5f;
    }
  }
  EXPECT_GT(compared, 1000);
  EXPECT_GT(turning, 100);  // the walls and the hill made paths bend
}

}  // namespace
}  // namespace tervanel
