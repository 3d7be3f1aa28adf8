#pragma once
// Lights. A light sits where its object is (its object's transform places
// it); it shines while it is active: enabled, on an active object.

#include <glm/vec4.hpp>

#include "game/platform/component.h"

namespace tervanel {

class Light : public Component {
 public:
  float intensity = 1.0f;  // authored; components change it at run time
  glm::vec4 color{1.0f};
  float range = 10.0f;

  virtual bool active() const = 0;
};

}  // namespace tervanel
