/*
 * Paints a gathered world from above, with +x to the right and +z up the picture. `paintWorld`
 * clears the target and takes the shapes in list order, so later ones cover earlier ones; it skips
 * those out of view and picks a drawing method by kind. World points go through
 * `WorldCamera::toPicture`, while several marks have a least size in pixels so that they stay
 * visible when the scale is small.
 */
#include "engine/window/worldview/world_painter.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace tervanel {

namespace {

constexpr Color kBackground{24, 28, 24, 255};
constexpr Color kFacingMark{20, 20, 20, 255};
constexpr Color kOutline{15, 15, 15, 160};
constexpr float kBloodAlpha = 220.0f;
constexpr int kBloodDroplets = 6;

// A third of each channel with the alpha kept: 252, 222, 40 becomes 84, 74, 13. It marks the
// fallen.
Color darker(Color c) {
  return Color{static_cast<std::uint8_t>(c.r / 3), static_cast<std::uint8_t>(c.g / 3),
               static_cast<std::uint8_t>(c.b / 3), c.a};
}

// A kind missing here, and not a torch, arrow or blood, is painted as a plain box without a facing
// mark.
bool isCharacter(WorldKind kind) {
  switch (kind) {
    case WorldKind::Horse:
    case WorldKind::Deer:
    case WorldKind::Villager:
    case WorldKind::Guide:
    case WorldKind::Soldier:
    case WorldKind::Enemy:
    case WorldKind::Hero:
    case WorldKind::HeroMounted:
      return true;
    default:
      return false;
  }
}

// The world direction of a yaw (0 faces +z).
glm::vec2 facing(float yaw) {
  return {std::sin(yaw), std::cos(yaw)};
}

// Keeps references to the target and the camera, so both must outlive it.
class Painter {
 public:
  Painter(PaintTarget& target, const WorldCamera& camera)
      : target_(target),
        camera_(camera),
        size_(static_cast<float>(target.width()), static_cast<float>(target.height())) {}

  glm::vec2 at(glm::vec2 world) const { return camera_.toPicture(world, size_); }

  // Whether any of the shape can be in the picture (its widest reach, with
  // a torch's glow, around its centre).
  bool inView(const WorldShape& shape) const {
    // 0.75 of the longer side exceeds half the diagonal of a box at any turn (at most 0.71 of it),
    // and the light term grows like the glow in `torch`. An unlit shape of 2 by 4 m reaches 0.75 *
    // 4 + 2 = 5 m.
    const float reach = (0.75f * std::max(shape.size.x, shape.size.y) + 2.0f + 1.5f * shape.light) *
                        camera_.pixelsPerMetre;
    const glm::vec2 c = at(shape.centre);
    return c.x + reach >= 0.0f && c.y + reach >= 0.0f && c.x - reach <= size_.x &&
           c.y - reach <= size_.y;
  }

  // A turned box: its four corners in the picture; one square to the axes is
  // a plain rectangle, which the software renderer fills fastest.
  void box(const WorldShape& shape, Color color) {
    // True near a yaw of 0 or a half turn, where the box covers the same area. A quarter turn
    // swaps the sides and takes the general path below.
    if (std::abs(std::sin(shape.yaw)) < 1e-4f) {
      const glm::vec2 a = at(shape.centre - shape.size * 0.5f);
      const glm::vec2 b = at(shape.centre + shape.size * 0.5f);
      // The picture's y runs against the world's, so `a` and `b` are not the lowest and highest
      // corners until sorted. Clamping to the picture cuts a large ground down to its visible
      // part.
      const glm::vec2 lo = glm::max(glm::min(a, b), glm::vec2(0.0f));
      const glm::vec2 hi = glm::min(glm::max(a, b), size_);
      // A box wholly outside ends up with no width or height after the clamping and is not drawn.
      if (hi.x > lo.x && hi.y > lo.y) target_.fillRect(lo, hi - lo, color);
      return;
    }
    const glm::vec2 forward = facing(shape.yaw);
    // At yaw 0 forward is (0, 1) and right is (1, 0), so `size.x` runs across the facing and
    // `size.y` along it.
    const glm::vec2 right{forward.y, -forward.x};
    const glm::vec2 hx = right * (shape.size.x * 0.5f);
    const glm::vec2 hz = forward * (shape.size.y * 0.5f);
    const glm::vec2 c = shape.centre;
    // The corners go round the box in order; swapping two would make the outline cross itself.
    target_.fillQuad({at(c - hx - hz), at(c + hx - hz), at(c + hx + hz), at(c - hx + hz)}, color);
  }

  void character(const WorldShape& shape, Color color) {
    const float radius =
        std::max(3.0f, 0.5f * std::max(shape.size.x, shape.size.y) * camera_.pixelsPerMetre);
    const glm::vec2 centre = at(shape.centre);
    // Drawn first and 1.5 pixels wider, so that the body's disc leaves only a ring of it showing.
    target_.fillDisc(centre, radius + 1.5f, kOutline);
    if (shape.kind == WorldKind::HeroMounted) {
      // The horse underneath, the rider on top.
      target_.fillDisc(centre, radius, worldColor(WorldKind::Horse));
      target_.fillDisc(centre, radius * 0.55f, color);
    } else {
      target_.fillDisc(centre, radius, shape.fallen ? darker(color) : color);
    }
    if (shape.fallen) return;
    // The facing mark: a wedge from the centre to the rim.
    const glm::vec2 ahead = picturePoint(shape.centre, facing(shape.yaw), radius);
    // The radius is at least 3 pixels, so with a scale above zero `ahead` differs from `centre`
    // and there is a length to normalize by.
    const glm::vec2 dir = glm::normalize(ahead - centre);
    const glm::vec2 side{-dir.y, dir.x};
    // With a radius of 10 the tip lies 10 pixels ahead, and the base 2 pixels ahead and 3.5 to
    // either side.
    target_.fillTriangle(ahead, centre + side * (radius * 0.35f) + dir * (radius * 0.2f),
                         centre - side * (radius * 0.35f) + dir * (radius * 0.2f), kFacingMark);
  }

  void torch(const WorldShape& shape) {
    const glm::vec2 centre = at(shape.centre);
    const float glow = std::clamp(shape.light, 0.0f, 4.0f);
    if (glow > 0.0f) {
      // A light of 1 glows over 2.5 m with an alpha of 90; the alpha stops at 200 from a light of
      // 3.2 on.
      const float radius = camera_.pixelsPerMetre * (1.0f + 1.5f * glow);
      const auto alpha = static_cast<std::uint8_t>(std::clamp(40.0f + 50.0f * glow, 0.0f, 200.0f));
      target_.fillDisc(centre, radius, Color{255, 190, 80, alpha});
    }
    target_.fillDisc(centre, std::max(2.0f, 0.5f * shape.size.x * camera_.pixelsPerMetre),
                     worldColor(WorldKind::Torch));
  }

  void arrow(const WorldShape& shape) {
    const glm::vec2 half = facing(shape.yaw) * (shape.size.y * 0.5f);
    const glm::vec2 tail = at(shape.centre - half);
    const glm::vec2 tip = at(shape.centre + half);
    const Color color = worldColor(WorldKind::Arrow);
    target_.line(tail, tip, color);
    // A second stroke one pixel to the right thickens the shaft.
    target_.line(tail + glm::vec2(1.0f, 0.0f), tip + glm::vec2(1.0f, 0.0f), color);
    target_.fillDisc(tip, 2.0f, color);
  }

  // A red blot with droplets thrown around it, fading with its opacity.
  void blood(const WorldShape& shape) {
    // Half opacity gives 110. The clamp keeps the value within what eight bits can hold.
    const auto alpha =
        static_cast<std::uint8_t>(std::clamp(kBloodAlpha * shape.opacity, 0.0f, 255.0f));
    if (alpha == 0) return;
    Color color = worldColor(WorldKind::Blood);
    color.a = alpha;
    const glm::vec2 centre = at(shape.centre);
    const float radius = std::max(2.0f, 0.5f * shape.size.x * camera_.pixelsPerMetre);
    target_.fillDisc(centre, radius * 0.55f, color);
    for (int k = 0; k < kBloodDroplets; ++k) {
      const float angle = shape.yaw + static_cast<float>(k) * 6.2831853f / kBloodDroplets;
      // Droplets sit 60 degrees apart from the yaw on; their distances cycle through 0.7, 0.95 and
      // 1.2 of the radius while their sizes alternate, which breaks up the ring.
      const float reach = radius * (0.7f + 0.25f * static_cast<float>(k % 3));
      target_.fillDisc(centre + glm::vec2(std::cos(angle), std::sin(angle)) * reach,
                       std::max(1.5f, radius * (0.12f + 0.05f * static_cast<float>(k % 2))), color);
    }
  }

 private:
  // The picture point `pixels` from the shape's centre along a world direction.
  glm::vec2 picturePoint(glm::vec2 world, glm::vec2 direction, float pixels) const {
    // Projecting a second point along the direction takes the flip of y from the camera; the step
    // is then rescaled to the wanted pixels. A step of no length returns the centre instead of
    // dividing by zero.
    const glm::vec2 there = at(world + direction);
    const glm::vec2 here = at(world);
    const glm::vec2 step = there - here;
    const float length = std::sqrt(step.x * step.x + step.y * step.y);
    return length > 0.0f ? here + step * (pixels / length) : here;
  }

  PaintTarget& target_;
  const WorldCamera& camera_;
  glm::vec2 size_;
};

}  // namespace

// Without a hero the view centres on the world's origin. The scale never falls below 1 pixel per
// metre here, though a caller may set a smaller one afterwards.
WorldCamera WorldCamera::following(const WorldPicture& picture, int pictureHeight) {
  WorldCamera camera;
  camera.centre = picture.hero.value_or(glm::vec2(0.0f));
  camera.pixelsPerMetre = std::max(1.0f, static_cast<float>(pictureHeight) / kViewHeightMetres);
  return camera;
}

// In a picture of 200 by 100 at 10 pixels per metre, a point 3 m along +x and 2 m along +z from
// the centre lands at (130, 30).
glm::vec2 WorldCamera::toPicture(glm::vec2 world, glm::vec2 pictureSize) const {
  return {pictureSize.x * 0.5f + (world.x - centre.x) * pixelsPerMetre,
          pictureSize.y * 0.5f - (world.y - centre.y) * pixelsPerMetre};
}

Color worldColor(WorldKind kind) {
  switch (kind) {
    case WorldKind::Ground:
      return {72, 112, 58, 255};
    case WorldKind::Water:
      return {40, 96, 200, 255};
    case WorldKind::Obstacle:
      return {128, 118, 106, 255};
    case WorldKind::Door:
      return {140, 78, 28, 255};
    case WorldKind::Wagon:
      return {176, 134, 72, 255};
    case WorldKind::Torch:
      return {255, 140, 20, 255};
    case WorldKind::Horse:
      return {112, 62, 30, 255};
    case WorldKind::Deer:
      return {206, 158, 96, 255};
    case WorldKind::Villager:
      return {164, 92, 196, 255};
    case WorldKind::Guide:
      return {40, 204, 204, 255};
    case WorldKind::Soldier:
      return {52, 92, 232, 255};
    case WorldKind::Enemy:
      return {224, 40, 40, 255};
    case WorldKind::Hero:
      return {252, 222, 40, 255};
    // Same as the hero on foot: `character` paints the horse's disc beneath this one itself.
    case WorldKind::HeroMounted:
      return {252, 222, 40, 255};
    case WorldKind::Arrow:
      return {245, 245, 245, 255};
    case WorldKind::Blood:
      return {176, 8, 12, 255};
  }
  // Reached only by a value that is none of the kinds above; the magenta makes it stand out.
  return {255, 0, 255, 255};
}

void paintWorld(PaintTarget& target, const WorldPicture& picture, const WorldCamera& camera) {
  target.clear(kBackground);
  Painter painter(target, camera);
  for (const WorldShape& shape : picture.shapes) {
    if (!painter.inView(shape)) continue;
    if (shape.kind == WorldKind::Torch) {
      painter.torch(shape);
    } else if (shape.kind == WorldKind::Arrow) {
      painter.arrow(shape);
    } else if (shape.kind == WorldKind::Blood) {
      painter.blood(shape);
    } else if (isCharacter(shape.kind)) {
      painter.character(shape, worldColor(shape.kind));
    } else {
      painter.box(shape, worldColor(shape.kind));
    }
  }
}

}  // namespace tervanel
