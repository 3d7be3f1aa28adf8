// The closed-form touch tests, against hand-worked cases and against a
// brute-force distance over many random placements.

#include "engine/world/physics/shape_overlap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <random>

namespace tervanel {
namespace {

PlacedShape boxAt(glm::vec3 center, glm::vec3 half, glm::quat rotation = {1, 0, 0, 0}) {
  PlacedShape s;
  s.kind = ColliderShape::Box;
  s.center = center;
  s.halfExtents = half;
  s.rotation = rotation;
  return s;
}

PlacedShape capsuleAt(glm::vec3 center, float radius, float halfSegment,
                      glm::quat rotation = {1, 0, 0, 0}) {
  PlacedShape s;
  s.kind = ColliderShape::Capsule;
  s.center = center;
  s.radius = radius;
  s.halfSegment = halfSegment;
  s.rotation = rotation;
  return s;
}

PlacedShape sphereAt(glm::vec3 center, float radius) {
  PlacedShape s;
  s.kind = ColliderShape::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

glm::quat turn(float degrees, glm::vec3 axis) {
  return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

// The rotation that takes the shapes' own y axis to `direction`.
glm::quat along(glm::vec3 direction) {
  const glm::vec3 up(0, 1, 0);
  const glm::vec3 to = glm::normalize(direction);
  return glm::normalize(glm::quat(1.0f + glm::dot(up, to), glm::cross(up, to)));
}

struct TouchCase {
  const char* name;
  PlacedShape a;
  PlacedShape b;
  bool touching;
};

void PrintTo(const TouchCase& c, std::ostream* out) {
  *out << c.name;
}

class ShapeTouchTest : public ::testing::TestWithParam<TouchCase> {};

TEST_P(ShapeTouchTest, MatchesTheWorkedCaseEitherWayRound) {
  const TouchCase& c = GetParam();
  EXPECT_EQ(shapesTouch(c.a, c.b, 0.01f), c.touching);
  EXPECT_EQ(shapesTouch(c.b, c.a, 0.01f), c.touching);
}

const glm::vec3 kUnit{0.5f};

INSTANTIATE_TEST_SUITE_P(
    Worked, ShapeTouchTest,
    ::testing::Values(
        // A capsule lying along x just above a box, then just touching it.
        TouchCase{"CapsuleAboveBox", boxAt({0, 0, 0}, kUnit),
                  capsuleAt({0, 0.8f, 0}, 0.25f, 1.0f, turn(90, {0, 0, 1})), false},
        TouchCase{"CapsuleOnBox", boxAt({0, 0, 0}, kUnit),
                  capsuleAt({0, 0.745f, 0}, 0.25f, 1.0f, turn(90, {0, 0, 1})), true},
        // A level capsule across a box's vertical edge: its segment passes
        // 0.3 from the edge, so a radius of 0.28 falls short and 0.295 reaches.
        TouchCase{"CapsulePastAnEdge", boxAt({0, 0, 0}, kUnit),
                  capsuleAt({0.5f + 0.3f / std::sqrt(2.0f), 0, 0.5f + 0.3f / std::sqrt(2.0f)},
                            0.28f, 2.0f, along({1, 0, -1})),
                  false},
        TouchCase{"CapsuleOnAnEdge", boxAt({0, 0, 0}, kUnit),
                  capsuleAt({0.5f + 0.3f / std::sqrt(2.0f), 0, 0.5f + 0.3f / std::sqrt(2.0f)},
                            0.295f, 2.0f, along({1, 0, -1})),
                  true},
        // The capsule's segment passes right through the box.
        TouchCase{"CapsuleThroughBox", boxAt({0, 0, 0}, {2, 0.1f, 2}),
                  capsuleAt({0.3f, 0, -0.2f}, 0.05f, 3.0f), true},
        TouchCase{"SphereOffACorner", boxAt({0, 0, 0}, kUnit), sphereAt({1, 1, 1}, 0.85f), false},
        TouchCase{"SphereOnACorner", boxAt({0, 0, 0}, kUnit), sphereAt({1, 1, 1}, 0.87f), true},
        TouchCase{"SphereInsideATurnedBox", boxAt({5, 0, 0}, {3, 0.2f, 0.2f}, turn(45, {0, 1, 0})),
                  sphereAt({5 + 2, 0, -2}, 0.1f), true},
        TouchCase{"SphereBesideATurnedBox", boxAt({5, 0, 0}, {3, 0.2f, 0.2f}, turn(45, {0, 1, 0})),
                  sphereAt({5 + 2, 0, 2}, 0.5f), false},
        TouchCase{"ParallelCapsules", capsuleAt({0, 0, 0}, 0.4f, 0.5f),
                  capsuleAt({0.805f, 0.2f, 0}, 0.4f, 0.5f), true},
        TouchCase{"ParallelCapsulesApart", capsuleAt({0, 0, 0}, 0.4f, 0.5f),
                  capsuleAt({0.815f, 0.2f, 0}, 0.4f, 0.5f), false},
        TouchCase{"CrossedCapsules", capsuleAt({0, 0, 0}, 0.1f, 1.0f),
                  capsuleAt({0.19f, 0, 0}, 0.1f, 1.0f, along({0, 0, 1})), true},
        TouchCase{"CapsuleEndToEnd", capsuleAt({0, 0, 0}, 0.5f, 0.5f),
                  capsuleAt({0, 2.05f, 0}, 0.5f, 0.5f), false},
        TouchCase{"SphereAndSphere", sphereAt({0, 0, 0}, 1), sphereAt({1.2f, 1.6f, 0}, 1.005f),
                  true},
        TouchCase{"BoxesFaceToFace", boxAt({0, 0, 0}, kUnit), boxAt({1.005f, 0.3f, 0}, kUnit),
                  true},
        TouchCase{"BoxesApart", boxAt({0, 0, 0}, kUnit), boxAt({1.02f, 0.3f, 0}, kUnit), false},
        // Two boxes turned so that only their edges meet; a face-normal test
        // alone would call the first pair touching.
        TouchCase{"EdgesApart", boxAt({0, 0, 0}, kUnit, turn(45, {0, 0, 1})),
                  boxAt({1.5f, 0, 0}, kUnit, turn(45, {0, 1, 0})), false},
        TouchCase{"EdgesCrossing", boxAt({0, 0, 0}, kUnit, turn(45, {0, 0, 1})),
                  boxAt({1.35f, 0, 0}, kUnit, turn(45, {0, 1, 0})), true},
        TouchCase{"BoxInsideBox", boxAt({0, 0, 0}, {10, 10, 10}),
                  boxAt({1, 2, 3}, kUnit, turn(30, {1, 2, 3})), true}),
    [](const ::testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

// Distance from a point to a placed box, exactly.
float pointBoxDistance(glm::vec3 point, const PlacedShape& box) {
  const glm::vec3 local = glm::inverse(box.rotation) * (point - box.center);
  const glm::vec3 outside = glm::max(glm::abs(local) - box.halfExtents, glm::vec3(0.0f));
  return glm::length(outside);
}

glm::vec3 pointOnCore(const PlacedShape& s, float t) {
  return s.center + s.rotation * glm::vec3(0, (2.0f * t - 1.0f) * s.halfSegment, 0);
}

float pointCoreDistance(glm::vec3 point, const PlacedShape& s) {
  const glm::vec3 from = pointOnCore(s, 0.0f);
  const glm::vec3 along = pointOnCore(s, 1.0f) - from;
  const float length2 = glm::dot(along, along);
  const float t =
      length2 > 0 ? std::clamp(glm::dot(point - from, along) / length2, 0.0f, 1.0f) : 0.0f;
  return glm::distance(point, from + along * t) - s.radius;
}

// Brute force: the least distance from many points along one shape's core
// (or over one box's surface and inside) to the other shape.
float sampledDistance(const PlacedShape& a, const PlacedShape& b) {
  constexpr int kSteps = 16;
  float best = 1e9f;
  auto visit = [&](glm::vec3 p, float ownRadius) {
    const float d = b.kind == ColliderShape::Box ? pointBoxDistance(p, b) : pointCoreDistance(p, b);
    best = std::min(best, d - ownRadius);
  };
  if (a.kind != ColliderShape::Box) {
    for (int i = 0; i <= 2000; ++i) visit(pointOnCore(a, i / 2000.0f), a.radius);
    return best;
  }
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      for (int k = 0; k <= kSteps; ++k) {
        const glm::vec3 unit = glm::vec3(i, j, k) / static_cast<float>(kSteps) * 2.0f - 1.0f;
        visit(a.center + a.rotation * (unit * a.halfExtents), 0.0f);
      }
    }
  }
  return best;
}

PlacedShape randomShape(std::mt19937& random, ColliderShape kind) {
  std::uniform_real_distribution<float> place(-1.5f, 1.5f);
  std::uniform_real_distribution<float> size(0.1f, 1.0f);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  const glm::vec3 axis(unit(random), unit(random), unit(random));
  const glm::quat rotation = glm::length(axis) > 1e-3f
                                 ? glm::angleAxis(3.0f * unit(random), glm::normalize(axis))
                                 : glm::quat(1, 0, 0, 0);
  const glm::vec3 center(place(random), place(random), place(random));
  switch (kind) {
    case ColliderShape::Box:
      return boxAt(center, {size(random), size(random), size(random)}, rotation);
    case ColliderShape::Capsule:
      return capsuleAt(center, 0.5f * size(random), size(random), rotation);
    case ColliderShape::Sphere:
      return sphereAt(center, size(random));
  }
  return {};
}

// Cases within the sampling error of the threshold are left out; enough of
// each outcome remain for the comparison to mean something.
TEST(ShapeTouchRandomTest, AgreesWithASampledDistanceOverRandomPlacements) {
  const ColliderShape kinds[] = {ColliderShape::Box, ColliderShape::Capsule, ColliderShape::Sphere};
  std::mt19937 random(7);
  constexpr float kOffset = 0.01f;
  for (ColliderShape first : kinds) {
    for (ColliderShape second : kinds) {
      int touching = 0;
      int apart = 0;
      for (int n = 0; n < 400; ++n) {
        const PlacedShape a = randomShape(random, first);
        const PlacedShape b = randomShape(random, second);
        const bool boxes = first == ColliderShape::Box && second == ColliderShape::Box;
        // Grid points over a box are at most 1/8 apart, so the true distance is
        // at most about 0.11 below the sampled one.
        const float error =
            first == ColliderShape::Box || second == ColliderShape::Box ? 0.2f : 0.002f;
        const float distance = std::min(sampledDistance(a, b), sampledDistance(b, a));
        const bool result = shapesTouch(a, b, kOffset);
        // Two boxes may count as touching up to about 1.73 offsets apart.
        if (distance - error > kOffset * (boxes ? 1.8f : 1.0f)) {
          EXPECT_FALSE(result) << "case " << n << ", sampled distance " << distance;
          ++apart;
        } else if (distance <= 0.0f) {
          EXPECT_TRUE(result) << "case " << n << ", sampled distance " << distance;
          ++touching;
        }
        if (::testing::Test::HasFailure()) return;
      }
      EXPECT_GT(touching, 30) << static_cast<int>(first) << " " << static_cast<int>(second);
      EXPECT_GT(apart, 30) << static_cast<int>(first) << " " << static_cast<int>(second);
    }
  }
}

}  // namespace
}  // namespace tervanel
