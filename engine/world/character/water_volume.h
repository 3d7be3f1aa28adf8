#pragma once
// Water the hero swims in and the horse wades through: a box in its object's
// space. The hero's swimming action and the horse's swim state watch every
// enabled volume and go into the water when their object's position comes
// inside one, and out when it leaves all of them.

#include <glm/vec3.hpp>

#include "game/platform/component.h"

namespace tervanel {

class Registry;

class WaterVolume : public Component {
 public:
  glm::vec3 center{0.0f};  // authored, in the object's space
  glm::vec3 size{1.0f};    // authored, edge lengths

  bool contains(glm::vec3 worldPoint) const;
  // Whether any enabled water volume of the world holds the point.
  static bool anyContains(World& world, glm::vec3 worldPoint);

 protected:
  void onEnable() override;
  void onDisable() override;
};

void registerWaterVolume(Registry& registry);

}  // namespace tervanel
