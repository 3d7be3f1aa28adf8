// Villagers on a real navigation mesh: out to farPoint and home again, turning
// only at their once-a-second checks.

#include "game/world/villager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <ostream>

#include "game/platform/navigation.h"
#include "game/world/walking_field.h"

namespace tervanel {
namespace {

using nlohmann::json;
using testing::vec;

json villager(glm::vec3 at, glm::vec3 hedef, float speed = 8.0f) {
  return {{"name", "Villager"},
          {"position", vec(at)},
          {"components", json::array({testing::component("NavigationAgent", {{"speed", speed}}),
                                      testing::component("Halk", {{"Hedef", vec(hedef)}})})}};
}

class VillagerTest : public ::testing::Test, public testing::WalkingField {
 protected:
  Villager& halk() { return on<Villager>("Villager"); }
  NavigationAgent& agent() { return on<NavigationAgent>("Villager"); }
  float groundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
  }

  struct Turn {
    double at;
    glm::vec3 destination;
    glm::vec3 standing;  // where the villager stood when it turned
  };
  // Every change of the agent's destination over `seconds`.
  std::vector<Turn> turnsOver(double seconds) {
    std::vector<Turn> turns;
    glm::vec3 heading = agent().destination();
    runUntil(
        [&] {
          if (agent().destination() != heading) {
            heading = agent().destination();
            turns.push_back({now(), heading, positionOf("Villager")});
          }
          return false;
        },
        seconds);
    return turns;
  }
};

TEST_F(VillagerTest, WalksOutAndHomeForeverTurningAtItsChecks) {
  load({villager({-10.0f, 0.0f, 5.0f}, {12.0f, 0.0f, 5.0f})});
  runtime().frame(kFrame);
  const glm::vec3 home = halk().home;
  EXPECT_NEAR(home.x, -10.0f, 1e-4f);
  EXPECT_NEAR(home.z, 5.0f, 1e-4f);
  EXPECT_NEAR(agent().destination().x, 12.0f, 1e-3f);

  const std::vector<Turn> turns = turnsOver(40.0);
  ASSERT_GE(turns.size(), 5u);
  for (std::size_t i = 0; i < turns.size(); ++i) {
    const Turn& turn = turns[i];
    // Turns come only at the checks: 10 s after start, then every 1 s.
    const double sinceFirst = turn.at - 10.0;
    EXPECT_GE(sinceFirst, -1e-6) << i;
    EXPECT_NEAR(sinceFirst - std::round(sinceFirst), 0.0, 2.0 * kFrame) << i;
    // Alternately home and out, from where the other end is.
    const bool goingHome = i % 2 == 0;
    const float toX = goingHome ? -10.0f : 12.0f;
    const float fromX = goingHome ? 12.0f : -10.0f;
    EXPECT_NEAR(turn.destination.x, toX, 1e-3f) << i;
    EXPECT_NEAR(turn.destination.z, 5.0f, 1e-3f) << i;
    EXPECT_LT(groundDistance(turn.standing, {fromX, 0.0f, 5.0f}), 0.06f) << i;
  }
  // The first check finds it long arrived; later ones notice an arrival within 1 s.
  EXPECT_NEAR(turns[0].at, 10.0, 2.0 * kFrame);
  for (std::size_t i = 1; i < turns.size(); ++i) {
    EXPECT_LT(turns[i].at - turns[i - 1].at, 6.0) << i;
  }
}

struct DirectionCase {
  const char* name;
  glm::vec3 hedef;
  bool goesHome;
};
void PrintTo(const DirectionCase& c, std::ostream* out) {
  *out << c.name;
}

class VillagerDirectionTest : public VillagerTest,
                              public ::testing::WithParamInterface<DirectionCase> {};

// At a check the villager compares where its agent heads with farPoint as it
// stands, farPoint's height taken from the villager's: only a match sends it home.
TEST_P(VillagerDirectionTest, GoesHomeOnlyWhenItsAgentHeadsForTheFarPointAtItsOwnHeight) {
  const DirectionCase& c = GetParam();
  load({villager({0.0f, 0.0f, 0.0f}, c.hedef)});
  runFor(9.9);
  ASSERT_FALSE(agent().pathPending());
  ASSERT_LE(agent().remainingDistance(), agent().stoppingDistance);
  runFor(0.2);  // the first check
  EXPECT_EQ(halk().farPoint.y, positionOf("Villager").y);
  EXPECT_EQ(halk().farPoint.x, c.hedef.x);
  EXPECT_EQ(halk().farPoint.z, c.hedef.z);
  const float fromHome = groundDistance(agent().destination(), halk().home);
  if (c.goesHome) {
    EXPECT_LT(fromHome, 1e-3f);
  } else {
    EXPECT_GT(fromHome, 10.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    farPoints, VillagerDirectionTest,
    ::testing::Values(DirectionCase{"OnTheGround", {15.0f, 0.0f, -6.0f}, true},
                      // Authored above the ground: the agent heads for the ground below it.
                      DirectionCase{"AboveTheGround", {15.0f, 3.0f, -6.0f}, true},
                      // Beyond the ground's edge: the agent heads for the nearest point of the
                      // mesh, which is not farPoint, so the villager is sent to farPoint again.
                      DirectionCase{"OffTheMesh", {70.0f, 0.0f, -6.0f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VillagerTest, ADestinationSetByAnythingElseSendsTheVillagerOutToTheFarPoint) {
  load({villager({0.0f, 0.0f, 0.0f}, {15.0f, 0.0f, 0.0f})});
  runFor(3.0);
  agent().setDestination({-12.0f, 0.0f, 4.0f});
  runFor(7.2);  // arrived there; the first check has run
  EXPECT_NEAR(agent().destination().x, 15.0f, 1e-3f);
  EXPECT_NEAR(agent().destination().z, 0.0f, 1e-3f);
}

TEST_F(VillagerTest, AVillagerThatHasNotArrivedKeepsItsDestination) {
  // 0.5 m/s: 30 m take a minute.
  load({villager({-15.0f, 0.0f, 0.0f}, {15.0f, 0.0f, 0.0f}, 0.5f)});
  runFor(20.0);
  EXPECT_NEAR(agent().destination().x, 15.0f, 1e-3f);
  EXPECT_GT(agent().remainingDistance(), 10.0f);
}

}  // namespace
}  // namespace tervanel
