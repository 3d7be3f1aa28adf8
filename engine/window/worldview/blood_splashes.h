#pragma once
// Blood in the world view: a short-lived red splash where a character loses
// health (the hero, enemies and deer: what carries a health of the character
// kit), gathered from the health changes between one frame and the next and
// fading over kSeconds of game time (it stands still while the game does).

#include <cstdint>
#include <glm/vec2.hpp>
#include <unordered_map>
#include <vector>

#include "engine/window/worldview/world_scene.h"

namespace tervanel {

class Runtime;

class BloodSplashes {
 public:
  static constexpr double kSeconds = 0.5;

  // After each game frame: a splash for every shown character whose health
  // went down since the last update; splashes that have faded are dropped.
  void update(const Runtime& runtime);
  // The splashes still fading at `now` (game time), as Blood shapes drawn
  // above everything else; `opacity` falls from 1 to 0 over their life.
  void addTo(WorldPicture& picture, double now) const;
  std::size_t count() const { return splashes_.size(); }

 private:
  struct Splash {
    glm::vec2 centre{0.0f};
    double start = 0.0;
    float turn = 0.0f;  // turns the droplets, so that no two splashes look alike
  };
  std::unordered_map<std::uint64_t, float> health_;  // by object, at the last update
  std::vector<Splash> splashes_;
};

}  // namespace tervanel
