/*
 * Records a light's intensity frame by frame while a fire script drives it, then compares the
 * runs. Each run gets its own world, seeded before the scene is loaded, so equal seeds can be
 * compared value for value. One test recomputes the expected values from a second runtime with the
 * same seed; the others check the bounds, the variety and the cases of frozen time and no light.
 */
#include "game/world/fire_light.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <vector>

#include "game/platform/noise.h"
#include "game/world/ambience_fixture.h"

namespace tervanel {
namespace {

using ::tervanel::testing::AmbienceFixture;

// The light starts at 3, outside the default range of 0.25 to 0.5, so a light the script has not
// touched is easy to tell.
std::string fireScene(const std::string& fields) {
  return R"({"objects":[
      {"name":"Fire","components":[{"kind":"FireLightScript","fields":{)" +
         fields + R"(}}]},
      {"name":"Glow","components":[{"kind":"Light","fields":{"intensity":3}}]}]})";
}

// The light's intensity after each of `count` frames of a run seeded with `seed`.
std::vector<float> flicker(std::uint32_t seed, const std::string& fields, int count,
                           float timeScale = 1.0f) {
  // A new world for each call keeps random draws and game time from carrying over between runs.
  AmbienceFixture world;
  world.runtime().setSeed(seed);
  world.runtime().setTimeScale(timeScale);
  world.load(fireScene(fields));
  std::vector<float> seen;
  for (int i = 0; i < count; ++i) {
    world.frames(1);
    seen.push_back(world.component<Light>("Glow").intensity);
  }
  return seen;
}

TEST(FireLight, EachFrameTakesNoiseAtAFreshRandomPointAndTheGameTime) {
  constexpr int kFrames = 120;
  const std::vector<float> seen = flicker(11, R"("fireLight":"Glow")", kFrames);
  // The same draws from a runtime seeded alike give the expected values.
  AmbienceFixture reference;
  reference.runtime().setSeed(11);
  double seconds = 0.0;
  for (int i = 0; i < kFrames; ++i) {
    // One draw per frame, in the same order and range as the script's; an extra or missing draw
    // would shift every later value.
    const float random = reference.runtime().randomRange(0.0f, 150.0f);
    const float n = perlinNoise(random, static_cast<float>(seconds));
    // The noise is mapped from the minimum over the span to the maximum, 0.5 - 0.25, so a noise of
    // 0.5 gives 0.375.
    EXPECT_FLOAT_EQ(seen[i], 0.25f + 0.25f * n) << "frame " << i;
    // The time advances after the comparison, because the first frame samples at time 0.
    seconds += static_cast<double>(1.0f / 60.0f);
  }
}

// `low` and `high` are the sorted bounds, also for the case whose minimum of 2 is above its
// maximum of 1.
struct RangeCase {
  const char* name;
  const char* fields;
  float low;
  float high;
};

void PrintTo(const RangeCase& c, std::ostream* out) {
  *out << c.name;
}

class FireLightRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(FireLightRangeTest, StaysBetweenItsIntensitiesAndJumpsAboutWithinThem) {
  const RangeCase& c = GetParam();
  const std::vector<float> seen = flicker(5, c.fields, 600);
  std::set<float> distinct;
  for (float intensity : seen) {
    EXPECT_GE(intensity, c.low);
    EXPECT_LE(intensity, c.high);
    distinct.insert(intensity);
  }
  // More than 500 different values in 600 frames rules out a light that holds still or repeats a
  // short cycle.
  EXPECT_GT(distinct.size(), 500u);
  EXPECT_EQ(flicker(5, c.fields, 600), seen);  // the same seed, the same flicker
  EXPECT_NE(flicker(6, c.fields, 600), seen);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, FireLightRangeTest,
    ::testing::Values(RangeCase{"Defaults", R"("fireLight":"Glow")", 0.25f, 0.5f},
                      RangeCase{"Authored",
                                R"("fireLight":"Glow","minIntensity":1,"maxIntensity":4)", 1.0f,
                                4.0f},
                      RangeCase{"Reversed",
                                R"("fireLight":"Glow","minIntensity":2,"maxIntensity":1)", 1.0f,
                                2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// With the game frozen the time coordinate stands still, yet the light keeps
// jumping: each frame draws a new point.
TEST(FireLight, KeepsFlickeringWhileTheGameIsFrozen) {
  // A time scale of 0 stops game time, leaving the random coordinate as the one source of change.
  const std::vector<float> seen = flicker(3, R"("fireLight":"Glow")", 60, 0.0f);
  EXPECT_GT(std::set<float>(seen.begin(), seen.end()).size(), 50u);
}

TEST(FireLight, WithoutALightChangesNothing) {
  EXPECT_EQ(flicker(3, "", 10), std::vector<float>(10, 3.0f));
}

}  // namespace
}  // namespace tervanel
