// The sky and the ambient light by the sun's height and colour: blue by day,
// warm near the horizon at dusk, dark at night with no sunlight.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/window/view3d/view_scene.h"

namespace tervanel::view3d {
namespace {

Sun sunAt(float degrees, glm::vec3 color = Sun{}.color) {
  Sun sun;
  const float up = glm::radians(degrees);
  sun.towards = {0.0f, std::sin(up), std::cos(up)};
  sun.color = color;
  return sun;
}

float brightness(glm::vec3 c) { return (c.r + c.g + c.b) / 3.0f; }

TEST(SkyForSun, DayDuskAndNightFollowTheSunsHeight) {
  const SkyLook noon = skyForSun(sunAt(60.0f));
  const SkyLook dusk = skyForSun(sunAt(3.0f));
  const SkyLook night = skyForSun(sunAt(-20.0f));
  // By day: a blue zenith above a paler horizon, the sun at full strength.
  EXPECT_GT(noon.zenith.b, noon.zenith.r + 0.2f);
  EXPECT_GT(brightness(noon.horizon), brightness(noon.zenith));
  EXPECT_FLOAT_EQ(noon.sunIntensity, Sun{}.intensity);
  // At dusk the horizon warms (more red than blue) and the light dims.
  EXPECT_GT(dusk.horizon.r, dusk.horizon.b);
  EXPECT_LT(noon.horizon.r - noon.horizon.b, dusk.horizon.r - dusk.horizon.b);
  EXPECT_LT(brightness(dusk.ambientSky), brightness(noon.ambientSky));
  EXPECT_LT(dusk.sunIntensity, noon.sunIntensity);
  // At night: dark, still bluish, and no sunlight at all.
  EXPECT_LT(brightness(night.zenith), 0.05f);
  EXPECT_LT(brightness(night.horizon), 0.12f);
  EXPECT_GT(night.horizon.b, night.horizon.r);
  EXPECT_LT(brightness(night.ambientSky), 0.12f);
  EXPECT_EQ(night.sunIntensity, 0.0f);
}

TEST(SkyForSun, TheSunsColourTintsTheSky) {
  const SkyLook white = skyForSun(sunAt(50.0f, {1.0f, 1.0f, 1.0f}));
  const SkyLook orange = skyForSun(sunAt(50.0f, {1.0f, 0.6f, 0.3f}));
  EXPECT_GT(orange.horizon.r / orange.horizon.b, white.horizon.r / white.horizon.b);
  EXPECT_GT(orange.ambientGround.r / orange.ambientGround.b, white.ambientGround.r / white.ambientGround.b);
}

}  // namespace
}  // namespace tervanel::view3d
