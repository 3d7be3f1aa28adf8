#pragma once
// The scene's navigation geometry: boxes on scene objects, in the object's
// space (they move, turn and scale with it). The mesh is built from the
// enabled boxes on active objects when the scene activates.

#include <glm/vec3.hpp>

#include "game/platform/component.h"

namespace tervanel {

// A box whose faces that are level enough are walked on.
class NavigationGround : public Component {
 public:
  glm::vec3 size{10.0f, 1.0f, 10.0f};  // authored: full extents, m
  glm::vec3 center{0.0f};              // authored: box centre in the object's space

 protected:
  void onEnable() override;
  void onDisable() override;
};

// A box that is never walked on; agents keep their radius clear of it.
class NavigationObstacle : public Component {
 public:
  glm::vec3 size{1.0f};    // authored: full extents, m
  glm::vec3 center{0.0f};  // authored

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace tervanel
