#include "engine/window/view3d/view_scene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/window/view3d/frustum.h"

namespace tervanel::view3d {

glm::mat4 ViewCamera::view() const {
  const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  return glm::lookAt(position, position + forward(), up);
}

glm::mat4 ViewCamera::projection(float aspect, float farPlane) const {
  return glm::perspective(glm::radians(fovYDegrees), aspect, nearPlane, farPlane);
}

namespace {

// The day's look under the sun of a clear midday, what the other looks are
// measured against.
constexpr glm::vec3 kNoonSunColor{1.0f, 0.9f, 0.74f};
constexpr glm::vec3 kDayZenith{0.3f, 0.5f, 0.8f};
constexpr glm::vec3 kDayHorizon{0.74f, 0.8f, 0.84f};
constexpr glm::vec3 kDayAmbientSky{0.42f, 0.46f, 0.56f};
constexpr glm::vec3 kDayAmbientGround{0.3f, 0.27f, 0.22f};
constexpr glm::vec3 kDuskZenith{0.2f, 0.26f, 0.5f};
constexpr glm::vec3 kNightZenith{0.01f, 0.015f, 0.045f};
constexpr glm::vec3 kNightHorizon{0.05f, 0.07f, 0.12f};
constexpr glm::vec3 kNightAmbient{0.06f, 0.07f, 0.11f};
// The sun's height (the sine of its elevation) where dusk begins, and
// where night is whole below the horizon.
constexpr float kDuskBegins = 0.34f;  // about 20 degrees
constexpr float kNightWhole = -0.2f;  // about 12 degrees below

float smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

SkyLook skyForSun(const Sun& sun) {
  const float length = glm::length(sun.towards);
  const float height = length > 0.0f ? sun.towards.y / length : 1.0f;
  // The sun's colour against a midday sun's, half strength: a warmer sun
  // warms the whole sky a little.
  const glm::vec3 tint = glm::mix(glm::vec3(1.0f), sun.color / kNoonSunColor, 0.5f);
  const float dusk = 1.0f - smooth(0.0f, kDuskBegins, height);   // 0 by day, 1 at the horizon
  const float night = 1.0f - smooth(kNightWhole, 0.02f, height);  // 1 once it is dark
  SkyLook look;
  const glm::vec3 sunset = glm::clamp(sun.color * glm::vec3(1.0f, 0.62f, 0.42f), 0.0f, 1.0f);
  look.zenith = glm::mix(glm::mix(kDayZenith * tint, kDuskZenith, dusk), kNightZenith, night);
  look.horizon = glm::mix(glm::mix(kDayHorizon * tint, sunset, dusk * 0.8f), kNightHorizon, night);
  const float day = 1.0f - 0.45f * dusk;
  look.ambientSky = glm::mix(kDayAmbientSky * tint * day, kNightAmbient, night);
  look.ambientGround = glm::mix(kDayAmbientGround * tint * day, kNightAmbient * 0.6f, night);
  look.sunIntensity = sun.intensity * smooth(-0.02f, 0.08f, height);
  return look;
}

void ViewScene::lightBySun() {
  const SkyLook look = skyForSun(sun);
  skyZenith = look.zenith;
  skyHorizon = look.horizon;
  sun.ambientSky = look.ambientSky;
  sun.ambientGround = look.ambientGround;
  sun.intensity = look.sunIntensity;
}

Frustum::Frustum(const glm::mat4& m) {
  // Rows of the matrix (glm stores columns).
  auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
  planes_ = {w + x, w - x, w + y, w - y, w + z, w - z};
  for (glm::vec4& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::touchesSphere(glm::vec3 centre, float radius) const {
  for (const glm::vec4& p : planes_) {
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

}  // namespace tervanel::view3d
