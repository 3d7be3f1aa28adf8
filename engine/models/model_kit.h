#pragma once
// The binding of a scene object to its model: a `Model` component names a
// file of content/models/ by its stem ("soldier" for soldier.glb), placed on
// the object by an offset and a scale of its own (the object's transform is
// left to the game, so that colliders and agents never change with a look).
// The component does nothing in a frame: the renderer reads it.

#include <glm/vec3.hpp>
#include <string>

#include "game/platform/component.h"

namespace tervanel {

class Registry;

class ModelView : public Component {
 public:
  std::string model;           // authored: the file's stem
  glm::vec3 offset{0.0f};      // authored: from the object's origin, in its space
  glm::vec3 scale{1.0f};       // authored: of the model, before the offset
};

// Registers the kind "Model" (fields `model`, `offset`, `scale`).
void registerModelKit(Registry& registry);

}  // namespace tervanel
