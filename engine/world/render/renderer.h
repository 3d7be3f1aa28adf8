#pragma once
// The renderers' effects the game never names: the fire's flicker.

#include <glm/vec3.hpp>

#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/renderer.h"

namespace tervanel {

// A flame on the renderer of its object: each frame the renderer's box grows
// and shrinks around the size it had at start, by Perlin noise over game
// time, so it stands still while the game is frozen and is the same in every
// run. The box stays on its base: it grows upwards.
class FireEffect : public Component {
 public:
  float flicker = 0.3f;  // the largest change, as a fraction of the start size
  float speed = 3.0f;    // noise steps per second of game time
  float seed = 0.0f;     // the noise row; give neighbouring fires different seeds

 protected:
  void onStart() override;
  void onFrame() override;

 private:
  Ref<Renderer> renderer_;
  glm::vec3 baseCenter_{0.0f};
  glm::vec3 baseSize_{0.0f};
};

}  // namespace tervanel
