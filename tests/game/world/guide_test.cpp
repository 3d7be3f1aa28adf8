// The guide: walks its patrol route while the watched object keeps within
// stopDistance, checked 1 s after start and then every 1.5 s.

#include "game/world/guide.h"

#include <gtest/gtest.h>

#include <ostream>

#include "game/platform/character.h"
#include "game/world/walking_field.h"

namespace tervanel {
namespace {

using nlohmann::json;
using testing::vec;

// A guide halted at the origin (its route begins 20 m away) and the watched object.
std::vector<json> guideScene(bool withPlayer = true, bool withController = true) {
  json components = json::array({testing::component("NavigationAgent", json::object())});
  if (withController) {
    components.push_back(testing::component(
        "NpcController", {{"waypoints", {"Far", "Near"}}, {"patrolSpeed", 0.0f}}));
  }
  components.push_back(
      testing::component("FollowSomeOne", {{"Player", withPlayer ? json("Watched") : json(nullptr)},
                                           {"Speed", 2.5f},
                                           {"stopDistance", 5}}));
  return {{{"name", "Guide"}, {"components", components}},
          {{"name", "Far"}, {"position", vec({20.0f, 0.0f, 0.0f})}},
          {{"name", "Near"}, {"position", vec({0.0f, 0.0f, 0.0f})}},
          {{"name", "Watched"}, {"position", vec({30.0f, 0.0f, 30.0f})}}};
}

class GuideTest : public ::testing::Test, public testing::WalkingField {
 protected:
  NpcController& patrol() { return on<NpcController>("Guide"); }
  // Puts the watched object at (x, z) on the guide's own height.
  void placeWatched(float x, float z) {
    object("Watched")->setWorldPosition({x, positionOf("Guide").y, z});
  }
};

struct ReachCase {
  const char* name;
  float x;
  float z;
  bool walks;
};
void PrintTo(const ReachCase& c, std::ostream* out) {
  *out << c.name;
}

class GuideReachTest : public GuideTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(GuideReachTest, WalksWhileTheWatchedObjectIsNoFartherThanStopDistance) {
  const ReachCase& c = GetParam();
  load(guideScene());
  runtime().frame(kFrame);
  placeWatched(c.x, c.z);
  runFor(0.95);
  EXPECT_EQ(patrol().PatrolSpeed(), 0.0f);  // no check yet
  runFor(0.1);
  EXPECT_EQ(patrol().PatrolSpeed(), c.walks ? 2.5f : 0.0f);
  runFor(1.0);
  EXPECT_EQ(positionOf("Guide").x > 0.5f, c.walks);
}

INSTANTIATE_TEST_SUITE_P(Distances, GuideReachTest,
                         ::testing::Values(ReachCase{"Closer", 2.0f, 2.0f, true},
                                           // 3-4-5: exactly stopDistance away.
                                           ReachCase{"ExactlyAtStopDistance", 3.0f, 4.0f, true},
                                           ReachCase{"JustBeyond", 3.0f, 4.01f, false},
                                           ReachCase{"FarAway", -20.0f, 15.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuideTest, DecidesAgainEveryOneAndAHalfSeconds) {
  load(guideScene());
  runtime().frame(kFrame);
  placeWatched(1.0f, 1.0f);
  runFor(1.1);
  ASSERT_EQ(patrol().PatrolSpeed(), 2.5f);
  placeWatched(-30.0f, -30.0f);
  runFor(1.3);  // 2.4 s
  EXPECT_EQ(patrol().PatrolSpeed(), 2.5f);
  runFor(0.2);  // 2.6 s: the second check
  EXPECT_EQ(patrol().PatrolSpeed(), 0.0f);
  const glm::vec3 held = positionOf("Guide");
  placeWatched(held.x + 1.0f, held.z);
  runFor(1.3);  // 3.9 s
  EXPECT_EQ(patrol().PatrolSpeed(), 0.0f);
  EXPECT_EQ(positionOf("Guide"), held);
  runFor(0.2);  // 4.1 s: the third check
  EXPECT_EQ(patrol().PatrolSpeed(), 2.5f);
}

TEST_F(GuideTest, ChecksWithoutAWatchedObjectOrAControllerDoNothing) {
  load(guideScene(false));
  runFor(5.0);
  EXPECT_EQ(patrol().PatrolSpeed(), 0.0f);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(GuideTest, DistanceIsTheStraightLineInThreeDimensions) {
  load(guideScene(true, false));
  runFor(5.0);  // and its checks, without a controller, do nothing
  EXPECT_TRUE(errors().empty()) << errors().front();
  EXPECT_FLOAT_EQ(on<Guide>("Guide").Distance({1, 2, 3}, {4, 6, 15}), 13.0f);
}

}  // namespace
}  // namespace tervanel
