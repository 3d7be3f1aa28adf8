/*
 * Checks perlinNoise() by sampling it: its range over a wide grid, its repeatability and
 * smoothness for small moves, and its fixed result at special points.
 */
#include "game/platform/noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tervanel {
namespace {

// Points as the game samples them: a coordinate of 0 … 150 and seconds of play.
TEST(PerlinNoise, StaysWithinZeroAndOneAndCoversMostOfIt) {
  // Both start at the opposite end of the range, so the first sample replaces them.
  float lowest = 1.0f;
  float highest = 0.0f;
  for (float x = 0.0f; x <= 150.0f; x += 0.73f) {
    for (float y = 0.0f; y <= 20000.0f; y += 9.1f) {
      const float n = perlinNoise(x, y);
      ASSERT_GE(n, 0.0f) << x << ", " << y;
      ASSERT_LE(n, 1.0f) << x << ", " << y;
      lowest = std::min(lowest, n);
      highest = std::max(highest, n);
    }
  }
  EXPECT_LT(lowest, 0.15f);
  EXPECT_GT(highest, 0.85f);
}

TEST(PerlinNoise, IsSmoothAndDependsOnlyOnThePoint) {
  for (float x = 0.1f; x < 20.0f; x += 0.37f) {
    const float here = perlinNoise(x, 3.3f);
    // Same input, same output, compared exactly.
    EXPECT_EQ(perlinNoise(x, 3.3f), here);
    // A move of 0.001 may change the value by less than 0.01, which rules out jumps between
    // neighbouring points.
    EXPECT_LT(std::fabs(perlinNoise(x + 0.001f, 3.3f) - here), 0.01f);
    EXPECT_LT(std::fabs(perlinNoise(x, 3.301f) - here), 0.01f);
  }
  EXPECT_NE(perlinNoise(0.3f, 0.7f), perlinNoise(0.7f, 0.3f));  // the two axes differ
}

TEST(PerlinNoise, WholeNumberPointsAndPointsThatAreNoNumbersGiveAHalf) {
  EXPECT_EQ(perlinNoise(0.0f, 0.0f), 0.5f);
  EXPECT_EQ(perlinNoise(12.0f, 140.0f), 0.5f);
  // Infinity and NaN must yield the middle value and not spread as NaN.
  EXPECT_EQ(perlinNoise(std::numeric_limits<float>::infinity(), 1.5f), 0.5f);
  EXPECT_EQ(perlinNoise(1.5f, std::numeric_limits<float>::quiet_NaN()), 0.5f);
}

}  // namespace
}  // namespace tervanel
