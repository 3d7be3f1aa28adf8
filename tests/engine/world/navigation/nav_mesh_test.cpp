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

// A ground with a wall across most of it, so paths have corners.
NavGeometry walledGround() {
  NavGeometry geometry;
  geometry.grounds.push_back(NavBox{glm::mat4(1.0f), {0, -0.5f, 0}, {30, 1, 30}, "Ground"});
  geometry.obstacles.push_back(NavBox{glm::translate(glm::mat4(1.0f), {3, 0, 0}),
                                      {0, 1, 0}, {1, 2, 20}, "Wall"});
  return geometry;
}

// A baked mesh loaded back answers every query as the mesh built at load
// does, to the bit, so a level plays the same either way.
TEST(BakedNavMesh, GivesThePathsOfTheBuiltMesh) {
  const NavGeometry geometry = walledGround();
  const NavMeshBuild built = buildNavMesh(geometry);
  ASSERT_TRUE(built.mesh) << built.error;
  const NavMeshBake bake = bakeNavMesh(geometry);
  ASSERT_FALSE(bake.bytes.empty()) << bake.error;
  const NavMeshBuild loaded = loadBakedNavMesh(bake.bytes, navInputHash(geometry));
  ASSERT_TRUE(loaded.mesh) << loaded.error;
  EXPECT_EQ(loaded.mesh->polygonCount(), built.mesh->polygonCount());
  EXPECT_EQ(loaded.mesh->boundsMin(), built.mesh->boundsMin());
  EXPECT_EQ(loaded.mesh->boundsMax(), built.mesh->boundsMax());
  std::mt19937 random(7);
  std::uniform_real_distribution<float> anywhere(-16.0f, 16.0f);
  int corners = 0;
  for (int i = 0; i < 40; ++i) {
    const glm::vec3 from(anywhere(random), 0.0f, anywhere(random));
    const glm::vec3 to(anywhere(random), 0.0f, anywhere(random));
    const std::vector<glm::vec3> path = built.mesh->findPath(from, to);
    EXPECT_EQ(loaded.mesh->findPath(from, to), path);
    EXPECT_EQ(loaded.mesh->moveAlongSurface(from, to), built.mesh->moveAlongSurface(from, to));
    corners += static_cast<int>(path.size());
  }
  EXPECT_GT(corners, 80) << "the paths go round the wall";
}

TEST(BakedNavMesh, AStaleDamagedOrForeignFileIsRefusedWithWhy) {
  const NavGeometry geometry = walledGround();
  const NavMeshBake bake = bakeNavMesh(geometry);
  ASSERT_FALSE(bake.bytes.empty()) << bake.error;
  NavGeometry moved = geometry;
  moved.obstacles[0].size.z = 21.0f;
  NavMeshSettings wider;
  wider.agentRadius = 0.6f;
  std::vector<unsigned char> damaged = bake.bytes;
  damaged[damaged.size() / 2] ^= 0x01;
  std::vector<unsigned char> cut(bake.bytes.begin(), bake.bytes.end() - 1);
  const std::vector<unsigned char> foreign = {'{', '}', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    const char* name;
    const std::vector<unsigned char>& bytes;
    std::uint64_t hash;
    const char* error;
  };
  const Case cases[] = {
      {"an obstacle changed", bake.bytes, navInputHash(moved), "stale"},
      {"the agent settings changed", bake.bytes, navInputHash(geometry, wider), "stale"},
      {"a flipped byte in the mesh", damaged, navInputHash(geometry), "damaged"},
      {"cut short", cut, navInputHash(geometry), "the file holds"},
      {"not a baked mesh", foreign, navInputHash(geometry), "not a baked navigation mesh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NavMeshBuild loaded = loadBakedNavMesh(c.bytes, c.hash);
    EXPECT_FALSE(loaded.mesh);
    EXPECT_NE(loaded.error.find(c.error), std::string::npos) << loaded.error;
  }
  NavGeometry relabelled = geometry;
  relabelled.grounds[0].label = "Floor";
  EXPECT_EQ(navInputHash(relabelled), navInputHash(geometry)) << "names build no mesh";
}

}  // namespace
}  // namespace tervanel
