// Path-finding agents on a mesh built from the scene's ground and obstacles.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/world/navigation/navigation_fixture.h"

namespace tervanel {
namespace {

using testing::agent;
using testing::ground;
using testing::obstacle;

constexpr float kFrame = 1.0f / 60.0f;

class NavigationAgentTest : public ::testing::Test, public testing::NavigationFixture {
 protected:
  // A 40 x 40 m ground with its top at 0, a wall across the middle from
  // z = -10 to 10, and one agent on each side of it.
  void loadWalledField(nlohmann::json walkerFields = nlohmann::json::object()) {
    load(
        "Field",
        {ground("Ground", {40.0f, 1.0f, 40.0f}), obstacle("Wall", {2.0f, 3.0f, 20.0f}, 0.0f, 0.0f),
         agent("Walker", {-8.0f, 0.0f, 0.0f}, walkerFields), agent("Other", {12.0f, 0.0f, 14.0f})});
  }
  glm::quat worldRotationOf(const std::string& name) {
    glm::quat rotation(1, 0, 0, 0);
    for (SceneObject* o = runtime().findObjectAnywhere(name).get(); o; o = o->parent().get()) {
      rotation = o->transform().rotation * rotation;
    }
    return rotation;
  }
  bool arrived(NavigationAgent& a) {
    return !a.pathPending() && a.remainingDistance() <= a.stoppingDistance &&
           glm::length(a.velocity()) == 0.0f;
  }
};

TEST_F(NavigationAgentTest, WalksAroundAnObstacleToItsDestination) {
  loadWalledField();
  ASSERT_TRUE(errors().empty()) << errors().front();
  NavigationAgent& walker = agentOn("Walker");
  ASSERT_TRUE(walker.setDestination({8.0f, 0.0f, 0.0f}));

  float widest = 0.0f;
  float closest = 100.0f;
  const bool done = runUntil(
      [&] {
        const glm::vec3 at = positionOf("Walker");
        widest = std::max(widest, std::abs(at.z));
        // Distance from the centre to the wall's outline.
        const float dx = std::max(std::abs(at.x) - 1.0f, 0.0f);
        const float dz = std::max(std::abs(at.z) - 10.0f, 0.0f);
        closest = std::min(closest, std::sqrt(dx * dx + dz * dz));
        return walker.hasPath() && arrived(walker);
      },
      30.0f);
  ASSERT_TRUE(done);
  EXPECT_GT(closest, 0.4f);  // about the agent radius
  EXPECT_GT(widest, 10.0f);  // went round an end of the wall
  EXPECT_NEAR(positionOf("Walker").x, 8.0f, 0.01f);
  EXPECT_NEAR(positionOf("Walker").z, 0.0f, 0.01f);

  // The mesh's own path agrees: around the wall, longer than the straight line.
  const std::vector<glm::vec3> path =
      navigation().mesh()->findPath({-8.0f, 0.0f, 0.0f}, {8.0f, 0.0f, 0.0f});
  ASSERT_GE(path.size(), 3u);
  float length = 0.0f;
  for (std::size_t i = 1; i < path.size(); ++i) length += glm::length(path[i] - path[i - 1]);
  EXPECT_GT(length, 2.0f * std::sqrt(8.0f * 8.0f + 10.5f * 10.5f) - 0.5f);
}

TEST_F(NavigationAgentTest, PathIsPendingUntilTheCrowdHasRunAndFacesAlongItsWay) {
  loadWalledField();
  NavigationAgent& walker = agentOn("Walker");
  EXPECT_FALSE(walker.hasPath());
  EXPECT_EQ(walker.remainingDistance(), 0.0f);
  walker.setDestination({-8.0f, 0.0f, -12.0f});
  EXPECT_TRUE(walker.pathPending());
  EXPECT_FALSE(walker.hasPath());
  // While pending: the straight-line distance.
  EXPECT_NEAR(walker.remainingDistance(), 12.0f, 0.2f);
  runtime().frame(kFrame);
  EXPECT_FALSE(walker.pathPending());
  EXPECT_TRUE(walker.hasPath());
  frames(30);
  // Heading for -z: the object's forward (+z) turned to face -z.
  const glm::vec3 forward =
      runtime().findObjectAnywhere("Walker")->transform().rotation * glm::vec3(0, 0, 1);
  EXPECT_LT(forward.z, -0.95f);
  EXPECT_LT(walker.velocity().z, -1.0f);
}

TEST_F(NavigationAgentTest, DestinationOffTheMeshGoesToTheNearestPointOnIt) {
  loadWalledField();
  NavigationAgent& walker = agentOn("Walker");
  // 30 m beyond the ground's -x edge and 5 m above it.
  ASSERT_TRUE(walker.setDestination({-50.0f, 5.0f, 3.0f}));
  const glm::vec3 snapped = walker.destination();
  // The ground ends at -20; the mesh keeps the agent radius (rounded up to
  // whole cells) and a little more from the edge.
  EXPECT_LT(snapped.x, -18.8f);
  EXPECT_GT(snapped.x, -19.6f);
  EXPECT_NEAR(snapped.z, 3.0f, 0.35f);
  EXPECT_NEAR(snapped.y, 0.0f, 0.15f);
  ASSERT_TRUE(runUntil([&] { return walker.hasPath() && arrived(walker); }, 10.0f));
  EXPECT_LT(glm::length(positionOf("Walker") - snapped), 0.01f);
}

TEST_F(NavigationAgentTest, StopsAtItsStoppingDistance) {
  loadWalledField({{"stoppingDistance", 2.0f}});
  NavigationAgent& walker = agentOn("Walker");
  walker.setDestination({-8.0f, 0.0f, -12.0f});
  runtime().frame(kFrame);
  EXPECT_NEAR(walker.remainingDistance(), 12.0f, 0.2f);
  frames(60);
  EXPECT_NEAR(walker.remainingDistance(), 12.0f - walker.speed, 1.0f);
  ASSERT_TRUE(runUntil([&] { return arrived(walker); }, 10.0f));
  EXPECT_TRUE(walker.hasPath());
  EXPECT_LE(walker.remainingDistance(), 2.0f);
  EXPECT_GT(walker.remainingDistance(), 1.7f);  // brakes to it, does not coast through
  const glm::vec3 rest = positionOf("Walker");
  frames(60);
  EXPECT_EQ(positionOf("Walker"), rest);
}

TEST_F(NavigationAgentTest, StoppedAgentStaysPutKeepingItsPathAndWalksOnWhenReleased) {
  loadWalledField();
  NavigationAgent& walker = agentOn("Walker");
  NavigationAgent& other = agentOn("Other");
  walker.setDestination({-8.0f, 0.0f, -12.0f});
  frames(30);
  walker.setIsStopped(true);
  EXPECT_TRUE(walker.isStopped());
  const glm::vec3 held = positionOf("Walker");
  EXPECT_EQ(glm::length(walker.velocity()), 0.0f);
  // Another agent walks straight through the stopped one's place.
  other.setDestination(held + glm::vec3(0.0f, 0.0f, -6.0f));
  runtime().frame(kFrame);
  runtime().findObjectAnywhere("Other")->transform().position = held + glm::vec3(0, 0, 4);
  frames(240);
  EXPECT_EQ(positionOf("Walker"), held);
  EXPECT_TRUE(walker.hasPath());
  EXPECT_GT(walker.remainingDistance(), 5.0f);
  // A new destination while stopped is planned but not walked.
  walker.setDestination({-8.0f, 0.0f, 12.0f});
  frames(30);
  EXPECT_TRUE(walker.hasPath());
  EXPECT_EQ(positionOf("Walker"), held);

  walker.setIsStopped(false);
  ASSERT_TRUE(runUntil([&] { return arrived(walker); }, 15.0f));
  EXPECT_NEAR(positionOf("Walker").z, 12.0f, 0.01f);
}

TEST_F(NavigationAgentTest, NothingMovesAtTimeScaleZero) {
  loadWalledField();
  NavigationAgent& walker = agentOn("Walker");
  walker.setDestination({-8.0f, 0.0f, -12.0f});
  frames(20);
  runtime().setTimeScale(0.0f);
  const glm::vec3 frozen = positionOf("Walker");
  const glm::quat facing = runtime().findObjectAnywhere("Walker")->transform().rotation;
  const glm::vec3 otherAt = positionOf("Other");
  agentOn("Other").setDestination({12.0f, 0.0f, -14.0f});
  frames(120);
  EXPECT_EQ(positionOf("Walker"), frozen);
  EXPECT_EQ(runtime().findObjectAnywhere("Walker")->transform().rotation, facing);
  EXPECT_EQ(positionOf("Other"), otherAt);
  EXPECT_TRUE(agentOn("Other").pathPending());  // planned only when time runs
  runtime().setTimeScale(1.0f);
  frames(2);
  EXPECT_NE(positionOf("Walker"), frozen);
  EXPECT_FALSE(agentOn("Other").pathPending());
}

TEST_F(NavigationAgentTest, RemovingTheAgentLeavesTheObjectWhereItIs) {
  loadWalledField();
  NavigationAgent& walker = agentOn("Walker");
  walker.setDestination({-8.0f, 0.0f, -12.0f});
  frames(30);
  const glm::vec3 there = positionOf("Walker");
  runtime().removeComponent(walker.handle());
  frames(60);
  EXPECT_EQ(positionOf("Walker"), there);
  EXPECT_FALSE(runtime().findObjectAnywhere("Walker")->getComponent<NavigationAgent>());
  // The rest of the crowd walks on.
  NavigationAgent& other = agentOn("Other");
  other.setDestination({12.0f, 0.0f, 6.0f});
  EXPECT_TRUE(runUntil([&] { return other.hasPath() && arrived(other); }, 10.0f));
}

TEST_F(NavigationAgentTest, AnObjectMovedByHandTakesItsAgentAlong) {
  loadWalledField();
  NavigationAgent& walker = agentOn("Walker");
  walker.setDestination({-8.0f, 0.0f, -12.0f});
  frames(10);
  // Moved to the far side of the wall: the agent goes on from there.
  runtime().findObjectAnywhere("Walker")->transform().position = {8.0f, 0.0f, 0.0f};
  runtime().frame(kFrame);
  EXPECT_GT(positionOf("Walker").x, 7.0f);
  ASSERT_TRUE(runUntil([&] { return walker.hasPath() && arrived(walker); }, 20.0f));
  EXPECT_NEAR(positionOf("Walker").z, -12.0f, 0.01f);
}

TEST_F(NavigationAgentTest, ResetPathHaltsTheAgent) {
  loadWalledField();
  NavigationAgent& walker = agentOn("Walker");
  walker.setDestination({-8.0f, 0.0f, -12.0f});
  frames(30);
  walker.ResetPath();
  EXPECT_FALSE(walker.hasPath());
  EXPECT_FALSE(walker.pathPending());
  EXPECT_EQ(walker.remainingDistance(), 0.0f);
  ASSERT_TRUE(runUntil([&] { return glm::length(walker.velocity()) == 0.0f; }, 2.0f));
  EXPECT_LT(positionOf("Walker").z, -1.0f);
  EXPECT_GT(positionOf("Walker").z, -12.0f);
}

TEST_F(NavigationAgentTest, ManyAgentsAllReachTheirDestinations) {
  std::vector<nlohmann::json> objects{ground("Ground", {60.0f, 1.0f, 60.0f})};
  for (int i = 0; i < 100; ++i) {
    objects.push_back(
        agent("A" + std::to_string(i), {-20.0f + 4.0f * (i % 10), 0.0f, -20.0f + 4.0f * (i / 10)}));
  }
  load("Crowded", objects);
  ASSERT_TRUE(errors().empty()) << errors().front();
  for (int i = 0; i < 100; ++i) {
    agentOn("A" + std::to_string(i))
        .setDestination({-20.0f + 4.0f * (i / 10), 0.0f, -20.0f + 4.0f * (i % 10)});
  }
  const bool done = runUntil(
      [&] {
        for (int i = 0; i < 100; ++i) {
          NavigationAgent& a = agentOn("A" + std::to_string(i));
          if (a.pathPending() || a.remainingDistance() > 0.5f) return false;
        }
        return true;
      },
      60.0f);
  EXPECT_TRUE(done);
}

TEST_F(NavigationAgentTest, AgentOnAChildObjectMovesItInTheWorld) {
  nlohmann::json herd = {{"name", "Herd"},
                         {"position", testing::vec({5.0f, 0.0f, 5.0f})},
                         {"rotation", testing::vec({0.0f, 90.0f, 0.0f})},
                         {"scale", testing::vec({2.0f, 2.0f, 2.0f})},
                         {"children", nlohmann::json::array({agent("Deer", {1.0f, 0.0f, 0.0f})})}};
  load("Herd", {ground("Ground", {40.0f, 1.0f, 40.0f}), herd});
  ASSERT_TRUE(errors().empty()) << errors().front();
  NavigationAgent& deer = agentOn("Herd/Deer");
  const glm::vec3 start = positionOf("Herd/Deer");
  EXPECT_NEAR(start.x, 5.0f, 0.01f);  // the parent's turn and scale put it at (5, 0, 3)
  EXPECT_NEAR(start.z, 3.0f, 0.01f);
  deer.setDestination({-10.0f, 0.0f, 3.0f});
  ASSERT_TRUE(runUntil([&] { return deer.hasPath() && arrived(deer); }, 10.0f));
  EXPECT_LT(
      glm::length(positionOf("Herd/Deer") - glm::vec3(-10.0f, positionOf("Herd/Deer").y, 3.0f)),
      0.01f);
  // Facing -x in the world, whatever the parent's turn.
  const glm::vec3 forward = worldRotationOf("Herd/Deer") * glm::vec3(0, 0, 1);
  EXPECT_LT(forward.x, -0.95f);
}

TEST_F(NavigationAgentTest, LongFramesMoveNoFartherThanTheSpeedAllows) {
  loadWalledField();
  NavigationAgent& walker = agentOn("Walker");
  walker.setDestination({-8.0f, 0.0f, -18.0f});
  runtime().frame(kFrame);
  const glm::vec3 before = positionOf("Walker");
  runtime().frame(2.0f);
  const float moved = glm::length(positionOf("Walker") - before);
  EXPECT_GT(moved, 3.0f);
  EXPECT_LE(moved, 2.0f * walker.speed + 0.01f);
  // A step of a year, or of no finite length, leaves everyone on the mesh
  // (given to the navigation directly: the runtime's fixed steps would take
  // that long).
  navigation().afterFrameSteps(3.0e7f);
  navigation().afterFrameSteps(INFINITY);
  for (const char* name : {"Walker", "Other"}) {
    const glm::vec3 at = positionOf(name);
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z)) << name;
    EXPECT_TRUE(navigation().mesh()->placement(at)) << name;
  }
}

// The same scene and the same calls give the same positions, to the bit.
TEST(NavigationDeterminism, TwoRunsGiveTheSamePositions) {
  auto run = [] {
    testing::NavigationFixture fixture;
    std::vector<nlohmann::json> objects{ground("Ground", {60.0f, 1.0f, 60.0f})};
    for (int i = 0; i < 6; ++i) {
      objects.push_back(obstacle("Rock" + std::to_string(i), {3.0f, 2.0f, 3.0f}, -15.0f + 6.0f * i,
                                 (i % 2) ? 4.0f : -4.0f));
    }
    for (int i = 0; i < 30; ++i) {
      objects.push_back(
          agent("A" + std::to_string(i), {-25.0f + 1.5f * (i % 6), 0.0f, -6.0f + 2.5f * (i / 6)}));
    }
    fixture.load("Same", objects);
    for (int i = 0; i < 30; ++i) {
      // Everyone crosses to the other side, through each other.
      fixture.agentOn("A" + std::to_string(i))
          .setDestination({22.0f - 1.5f * (i % 6), 0.0f, 6.0f - 2.5f * (i / 6)});
    }
    std::vector<glm::vec3> positions;
    for (int f = 0; f < 600; ++f) {
      fixture.runtime().frame(f % 3 == 0 ? 1.0f / 30.0f : 1.0f / 60.0f);
      if (f % 50 == 0) {
        for (int i = 0; i < 30; ++i)
          positions.push_back(fixture.positionOf("A" + std::to_string(i)));
      }
    }
    return positions;
  };
  const std::vector<glm::vec3> first = run();
  const std::vector<glm::vec3> second = run();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    ASSERT_EQ(first[i], second[i]) << "sample " << i;
  }
  EXPECT_NE(first.front(), first.back());
}

}  // namespace
}  // namespace tervanel
