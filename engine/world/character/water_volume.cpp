/*
 * Answers whether a point lies in water. Volumes enter a list shared by the world when enabled and
 * leave it when disabled, and anyContains() tests the point against that list, so a disabled
 * volume holds no water.
 */
#include "engine/world/character/water_volume.h"

#include <algorithm>
#include <cmath>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

// The enabled volumes of a run, in the order they came up.
struct WaterVolumes {
  std::vector<Ref<WaterVolume>> volumes;
};

}  // namespace

bool WaterVolume::contains(glm::vec3 worldPoint) const {
  // Taking the point into the object's space lets the box follow the object's position, rotation
  // and scale. For an unrotated, unscaled object at (10, 0, 0) with size (4, 2, 4) and center 0,
  // the point (11.5, 0.5, 0) becomes (1.5, 0.5, 0), inside the half extents (2, 1, 2).
  const glm::mat4 toLocal = glm::inverse(sceneObject().worldMatrix());
  const glm::vec3 local = glm::vec3(toLocal * glm::vec4(worldPoint, 1.0f)) - center;
  // abs() makes a negative authored size act like its positive one.
  const glm::vec3 half = glm::abs(size) * 0.5f;
  return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

bool WaterVolume::anyContains(World& world, glm::vec3 worldPoint) {
  auto& volumes = world.shared<WaterVolumes>().volumes;
  return std::any_of(volumes.begin(), volumes.end(), [&](const Ref<WaterVolume>& volume) {
    return volume && volume->contains(worldPoint);
  });
}

void WaterVolume::onEnable() {
  world().shared<WaterVolumes>().volumes.push_back(ref<WaterVolume>());
}

void WaterVolume::onDisable() {
  auto& volumes = world().shared<WaterVolumes>().volumes;
  const ComponentHandle self = handle();
  // Also sweeps out references whose volume no longer exists.
  std::erase_if(volumes, [&](const Ref<WaterVolume>& volume) {
    return !volume || static_cast<const ComponentHandle&>(volume) == self;
  });
}

void registerWaterVolume(Registry& registry) {
  registry.kind<WaterVolume>("WaterVolume")
      .field("center", &WaterVolume::center)
      .field("size", &WaterVolume::size);
}

}  // namespace tervanel
