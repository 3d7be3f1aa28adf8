// The patrol controller walking its route on a real navigation mesh.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/world/navigation/navigation_fixture.h"
#include "engine/register_kits.h"
#include "game/platform/character.h"
#include "game/platform/scene_object.h"

namespace tervanel {
namespace {

using nlohmann::json;
using testing::vec;

// Becomes a child of "Route", so a controller's list reaches it by path, as in "Route/A".
json waypoint(const char* name, glm::vec3 at) {
  return {{"name", name}, {"position", vec(at)}};
}

class NpcControllerTest : public ::testing::Test, public testing::NavigationFixture {
 protected:
  NpcControllerTest() { registerNpcController(registry); }

  // A walker on a 60 x 60 m ground with the route's points under "Route".
  void loadRoute(json route, float patrolSpeed, json agentFields = json::object()) {
    // The walker starts exactly on waypoint A, so distanceTo("A") also tells how far it has moved
    // from its start.
    json walker = testing::agent("Walker", {-10.0f, 0.0f, -10.0f}, agentFields);
    walker["components"].push_back(testing::component(
        "NpcController", {{"waypoints", std::move(route)}, {"patrolSpeed", patrolSpeed}}));
    load("Route", {testing::ground("Ground", {60.0f, 1.0f, 60.0f}),
                   {{"name", "Route"},
                    {"children", json::array({waypoint("A", {-10.0f, 0.0f, -10.0f}),
                                              waypoint("B", {10.0f, 0.0f, -10.0f}),
                                              waypoint("C", {10.0f, 0.0f, 10.0f})})}},
                   walker});
  }
  // Dereferences without a check, so a test calls loadRoute() first.
  NpcController& npc() {
    return *runtime().findObjectAnywhere("Walker")->getComponent<NpcController>();
  }
  float distanceTo(const char* waypointName) {
    return glm::distance(positionOf("Walker"), positionOf(std::string("Route/") + waypointName));
  }
};

TEST_F(NpcControllerTest, WalksItsWaypointsInOrderAndLoopsSkippingEmptyEntries) {
  // The null entry still takes index 1, so B is waypoint 2 and C is waypoint 3.
  loadRoute({"Route/A", nullptr, "Route/B", "Route/C"}, 6.0f);
  std::vector<int> visited;
  std::vector<float> reachedBy;  // distance to the last target when the next was chosen
  const char* names[] = {"A", "", "B", "C"};
  int current = -1;
  runUntil(
      [&] {
        if (npc().currentWaypoint() != current) {
          // The index has already moved on here, so the distance is measured to the previous
          // target. The first change, from -1, has none.
          if (current >= 0) reachedBy.push_back(distanceTo(names[current]));
          current = npc().currentWaypoint();
          visited.push_back(current);
        }
        // Six choices are two laps. About 88 m are walked by then (20 + 20 + 28.3 + 20), some 15 s
        // at 6 m/s, well inside the 40 s limit.
        return visited.size() >= 6;
      },
      40.0f);
  EXPECT_EQ(visited, (std::vector<int>{0, 2, 3, 0, 2, 3}));
  for (float d : reachedBy) EXPECT_LT(d, 0.1f);
  EXPECT_EQ(agentOn("Walker").speed, 6.0f);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(NpcControllerTest, ZeroSpeedHaltsItOnItsRouteAndAPositiveSpeedWalksOn) {
  // The list leaves A out, so index 0 is B and A only marks the start.
  loadRoute({"Route/B", "Route/C"}, 0.0f);
  frames(120);
  EXPECT_EQ(npc().currentWaypoint(), -1);  // halted from the start
  EXPECT_LT(distanceTo("A"), 0.01f);

  npc().SetPatrolSpeed(2.0f);
  frames(60);
  EXPECT_EQ(npc().currentWaypoint(), 0);
  EXPECT_EQ(agentOn("Walker").speed, 2.0f);
  const float walked = distanceTo("A");
  EXPECT_GT(walked, 1.0f);

  npc().SetPatrolSpeed(0.0f);
  // Read before another frame runs and compared exactly below, so the halt may not let the walker
  // coast at all.
  const glm::vec3 held = positionOf("Walker");
  frames(180);
  EXPECT_EQ(positionOf("Walker"), held);
  // A halt keeps the target, so the next positive speed carries on towards B.
  EXPECT_EQ(npc().currentWaypoint(), 0);

  npc().SetPatrolSpeed(5.0f);
  EXPECT_TRUE(runUntil([&] { return npc().currentWaypoint() == 1; }, 10.0f));
  EXPECT_LT(distanceTo("B"), 0.1f);
  EXPECT_EQ(agentOn("Walker").speed, 5.0f);
}

TEST_F(NpcControllerTest, ANegativeSpeedHaltsItAndSaysSo) {
  loadRoute({"Route/B", "Route/C"}, 3.0f);
  frames(30);
  npc().SetPatrolSpeed(-1.0f);
  const glm::vec3 held = positionOf("Walker");
  frames(60);
  EXPECT_EQ(positionOf("Walker"), held);
  EXPECT_EQ(npc().PatrolSpeed(), 0.0f);
  // One error for 60 halted frames: the complaint comes with the call, not with each frame. The
  // assert also guards the indexing below.
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("Walker"), std::string::npos) << errors()[0];
}

}  // namespace
}  // namespace tervanel
