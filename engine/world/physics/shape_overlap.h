#pragma once
// Whether two placed shapes touch: closed-form tests for the pairs that need
// no collision response (triggers, and colliders that no rigid body
// simulates). Most of a level's pairs are these, and each only has to say
// yes or no, so they skip the general convex query and its contact points.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "game/platform/physics.h"

namespace tervanel {

struct PlacedShape {
  ColliderShape kind = ColliderShape::Box;
  glm::vec3 center{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 halfExtents{0.5f};  // Box
  float radius = 0.5f;          // Capsule, Sphere
  float halfSegment = 0.0f;     // Capsule: half the distance between its end centres, along local y
};

// The shapes overlap or are at most `offset` apart. Exact for every pair but
// two boxes, which are tested on their separating axes: there a gap of up to
// about twice `offset` across two edges may still count as touching.
bool shapesTouch(const PlacedShape& a, const PlacedShape& b, float offset);

}  // namespace tervanel
