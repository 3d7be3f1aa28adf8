#pragma once
// What the world view shows of a level, before anything is drawn: one shape
// per thing a player should tell apart, on the ground plane (x, z), with the
// facing of each character. Kinds are known by tag ("Player", "Enemy",
// "Arrow", "Horse"), by name ("Ground", "Water") and by the kinds of their
// components (soldiers, deer, villagers, guides, doors, wagons, torches,
// obstacles).

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

namespace tervanel {

class Runtime;

enum class WorldKind : std::uint8_t {
  Ground,
  Water,
  Obstacle,
  Door,
  Wagon,
  Torch,  // its glow follows `light`
  Horse,
  Deer,
  Villager,
  Guide,
  Soldier,
  Enemy,
  Hero,
  HeroMounted,
  Arrow,
  Blood,  // a splash where a character lost health; fades with `opacity`
};

struct WorldShape {
  WorldKind kind = WorldKind::Ground;
  glm::vec2 centre{0.0f};  // world x, z
  glm::vec2 size{1.0f};    // extent along x, z before turning
  float yaw = 0.0f;        // radians about the up axis; facing +z at 0
  float light = 0.0f;      // a torch's light intensity (sum of its shown lights)
  bool fallen = false;     // a character whose health is spent
  float opacity = 1.0f;    // Blood: how much of the splash is left
};

struct WorldPicture {
  std::vector<WorldShape> shapes;  // in drawing order: ground first, the hero late
  std::optional<glm::vec2> hero;   // where the view centres
};

// The shown things of the loaded scenes.
WorldPicture gatherWorld(const Runtime& runtime);

}  // namespace tervanel
