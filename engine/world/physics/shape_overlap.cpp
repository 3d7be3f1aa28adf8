#include "engine/world/physics/shape_overlap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace tervanel {

namespace {

struct Segment {
  glm::vec3 from;
  glm::vec3 to;
};

// A sphere is a capsule whose segment is a point.
Segment coreOf(const PlacedShape& shape) {
  const glm::vec3 half = shape.rotation * glm::vec3(0.0f, shape.halfSegment, 0.0f);
  return {shape.center - half, shape.center + half};
}

// Squared distance between two segments (after Ericson, Real-Time Collision
// Detection, 5.1.9).
float segmentSegmentDistance2(const Segment& s1, const Segment& s2) {
  constexpr float kEpsilon = 1e-12f;
  const glm::vec3 d1 = s1.to - s1.from;
  const glm::vec3 d2 = s2.to - s2.from;
  const glm::vec3 r = s1.from - s2.from;
  const float a = glm::dot(d1, d1);
  const float e = glm::dot(d2, d2);
  const float f = glm::dot(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  if (a <= kEpsilon && e <= kEpsilon) {
    return glm::dot(r, r);
  }
  if (a <= kEpsilon) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEpsilon) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denominator = a * e - b * b;
      s = denominator > kEpsilon ? std::clamp((b * f - c * e) / denominator, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const glm::vec3 gap = (s1.from + d1 * s) - (s2.from + d2 * t);
  return glm::dot(gap, gap);
}

// Squared distance from a segment, given in the box's own frame, to the box
// of these half extents. Along the segment the squared distance is a convex
// sum of one piecewise quadratic per axis; its pieces meet where the segment
// crosses a face plane, so the smallest value is the least of each piece's
// own minimum.
float segmentBoxDistance2(glm::vec3 from, glm::vec3 to, glm::vec3 half) {
  const glm::vec3 d = to - from;
  std::array<float, 8> cuts{};
  std::size_t count = 0;
  cuts[count++] = 0.0f;
  cuts[count++] = 1.0f;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) <= 1e-12f) continue;
    for (const float plane : {half[i], -half[i]}) {
      const float t = (plane - from[i]) / d[i];
      if (t > 0.0f && t < 1.0f) cuts[count++] = t;
    }
  }
  // At most eight: an insertion sort.
  for (std::size_t i = 1; i < count; ++i) {
    for (std::size_t j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
  }
  auto distance2At = [&](float t) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
      const float p = from[i] + t * d[i];
      const float outside = std::max(std::fabs(p) - half[i], 0.0f);
      sum += outside * outside;
    }
    return sum;
  };
  float best = distance2At(0.0f);
  for (std::size_t k = 0; k + 1 < count; ++k) {
    const float lo = cuts[k];
    const float hi = cuts[k + 1];
    if (hi <= lo) continue;
    // Within the piece each axis is above, below or within its slab.
    const float mid = 0.5f * (lo + hi);
    float qa = 0.0f;
    float qb = 0.0f;
    for (int i = 0; i < 3; ++i) {
      const float p = from[i] + mid * d[i];
      float offset;
      if (p > half[i]) {
        offset = from[i] - half[i];
      } else if (p < -half[i]) {
        offset = from[i] + half[i];
      } else {
        continue;
      }
      // (offset + t d)^2 = d^2 t^2 + 2 offset d t + offset^2
      qa += d[i] * d[i];
      qb += 2.0f * offset * d[i];
    }
    const float t = qa > 0.0f ? std::clamp(-qb / (2.0f * qa), lo, hi) : mid;
    best = std::min({best, distance2At(t), distance2At(hi)});
  }
  return best;
}

// The segment in the box's own frame.
Segment intoBox(const Segment& segment, const PlacedShape& box) {
  const glm::quat inverse = glm::inverse(box.rotation);
  return {inverse * (segment.from - box.center), inverse * (segment.to - box.center)};
}

bool roundTouchesBox(const PlacedShape& round, const PlacedShape& box, float offset) {
  const Segment local = intoBox(coreOf(round), box);
  const float reach = round.radius + offset;
  return segmentBoxDistance2(local.from, local.to, box.halfExtents) <= reach * reach;
}

// Separating axes of two boxes: their six face normals and the nine
// products of their edge directions, worked in the first box's frame (after
// Gottschalk's OBB test).
bool boxesTouch(const PlacedShape& a, const PlacedShape& b, float offset) {
  constexpr float kParallel = 1e-6f;
  const glm::quat toA = glm::inverse(a.rotation);
  const glm::mat3 r = glm::mat3_cast(toA * b.rotation);  // column j: b's axis j in a's frame
  const glm::vec3 t = toA * (b.center - a.center);
  const glm::vec3& ha = a.halfExtents;
  const glm::vec3& hb = b.halfExtents;
  float abs[3][3];  // abs[i][j] = |a's axis i . b's axis j|
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) abs[i][j] = std::fabs(r[j][i]);
  }
  for (int i = 0; i < 3; ++i) {
    const float reach = ha[i] + hb[0] * abs[i][0] + hb[1] * abs[i][1] + hb[2] * abs[i][2];
    if (std::fabs(t[i]) - reach > offset) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float reach = ha[0] * abs[0][j] + ha[1] * abs[1][j] + ha[2] * abs[2][j] + hb[j];
    if (std::fabs(glm::dot(t, r[j])) - reach > offset) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      // The axis a_i x b_j; its length is the sine between the two edges.
      const float length = std::sqrt(std::max(0.0f, 1.0f - abs[i][j] * abs[i][j]));
      if (length < kParallel) continue;  // parallel edges: the face normals decide
      const float reach =
          ha[i1] * abs[i2][j] + ha[i2] * abs[i1][j] + hb[j1] * abs[i][j2] + hb[j2] * abs[i][j1];
      const float along = t[i2] * r[j][i1] - t[i1] * r[j][i2];
      if (std::fabs(along) - reach > offset * length) return false;
    }
  }
  return true;
}

}  // namespace

bool shapesTouch(const PlacedShape& a, const PlacedShape& b, float offset) {
  const bool boxA = a.kind == ColliderShape::Box;
  const bool boxB = b.kind == ColliderShape::Box;
  if (boxA && boxB) return boxesTouch(a, b, offset);
  if (boxA) return roundTouchesBox(b, a, offset);
  if (boxB) return roundTouchesBox(a, b, offset);
  const float reach = a.radius + b.radius + offset;
  return segmentSegmentDistance2(coreOf(a), coreOf(b)) <= reach * reach;
}

}  // namespace tervanel
