#pragma once
// Draws the world view from above: the ground and water, obstacles, doors and
// wagons as boxes, characters as discs of their kind's colour with a mark
// pointing where they face, torches with a glow that follows their light,
// arrows as short strokes, blood as fading red splashes.

#include <glm/vec2.hpp>

#include "engine/window/desktop/paint_target.h"
#include "engine/window/worldview/world_scene.h"

namespace tervanel {

// Where the view looks: the world point at the picture's centre, and the scale.
struct WorldCamera {
  glm::vec2 centre{0.0f};
  float pixelsPerMetre = 18.0f;

  // Centred on the hero (the world's origin without one), showing about
  // kViewHeightMetres of the world from top to bottom of the picture.
  static constexpr float kViewHeightMetres = 40.0f;
  static WorldCamera following(const WorldPicture& picture, int pictureHeight);

  // The picture point of a world point (x, z): +x to the right, +z up.
  glm::vec2 toPicture(glm::vec2 world, glm::vec2 pictureSize) const;
};

// The fill colour of each kind (a fallen character's is darker).
Color worldColor(WorldKind kind);

void paintWorld(PaintTarget& target, const WorldPicture& picture, const WorldCamera& camera);

}  // namespace tervanel
