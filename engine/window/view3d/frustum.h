#pragma once
// The six planes of a view volume, for culling what lies outside it.

#include <array>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace tervanel::view3d {

class Frustum {
 public:
  // The volume a view-projection matrix maps onto clip space (GL's depth
  // range -1 … 1).
  explicit Frustum(const glm::mat4& viewProjection);
  // False only when the sphere lies wholly outside one plane.
  bool touchesSphere(glm::vec3 centre, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_;  // inside: dot(plane.xyz, p) + plane.w >= 0
};

}  // namespace tervanel::view3d
