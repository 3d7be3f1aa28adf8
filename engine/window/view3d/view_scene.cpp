#include "engine/window/view3d/view_scene.h"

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
