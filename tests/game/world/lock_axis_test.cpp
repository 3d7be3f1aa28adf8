#include "game/world/lock_axis.h"

#include <gtest/gtest.h>

#include <ostream>

#include "game/world/ambience_fixture.h"

namespace tervanel {
namespace {

using ::tervanel::testing::AmbienceFixture;

void expectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

struct LockCase {
  const char* name;
  const char* fields;
  glm::vec3 keep;  // 1 where the coordinate is left alone, 0 where it is pinned
};

void PrintTo(const LockCase& c, std::ostream* out) {
  *out << c.name;
}

class LockAxisTest : public ::testing::TestWithParam<LockCase>, public AmbienceFixture {};

// The rider sits under a turned, moved parent, so its world position is not
// its own one; the pinned coordinates are world ones and go to 0, not back to
// where they started.
TEST_P(LockAxisTest, PinsTheLockedWorldCoordinatesToZeroEveryFrame) {
  const LockCase& c = GetParam();
  load(std::string(R"({"objects":[{"name":"Rail","position":[2,-1,4],"rotation":[0,90,0],
      "children":[{"name":"Rider","position":[3,4,5],
        "components":[{"kind":"LockAxis","fields":{)") +
       c.fields + "}}]}]}]}");
  ObjectHandle rider = at("Rail/Rider");
  const glm::vec3 start = rider->worldPosition();
  frames(1);
  expectNear(rider->worldPosition(), start * c.keep);
  rider->transform().position = {-6, 7, 8};
  const glm::vec3 moved = rider->worldPosition();
  frames(1);
  expectNear(rider->worldPosition(), moved * c.keep);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, LockAxisTest,
    ::testing::Values(LockCase{"Defaults", "", {0, 1, 1}},
                      LockCase{"YOnly", R"("LockX":false,"LockY":true)", {1, 0, 1}},
                      LockCase{"XAndZ", R"("LockZ":true)", {0, 1, 0}},
                      LockCase{"All", R"("LockY":true,"LockZ":true)", {0, 0, 0}},
                      LockCase{"None", R"("LockX":false)", {1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervanel
