#pragma once
// What an object's Animation shows on its model: every clip of the player
// that plays, at its time and cross-fade weight. While nothing plays, the
// clip that played last without looping is held at its end, so that a death
// stays on the ground and an opened door stays open. One per drawn object,
// asked once a drawn frame (it learns which clip played last by seeing it).

#include <span>
#include <string>
#include <vector>

#include "engine/world/models/model_data.h"

namespace tervanel {
class Animation;
}

namespace tervanel::models {

class ClipPlayer {
 public:
  // The samples for poseNodes. A clip the model lacks is left out (the
  // content check reports it); a clip whose length in the scene differs from
  // the model's is played over the scene's length.
  std::span<const ClipSample> samples(const ModelData& model, const Animation& animation);

  // The clip held at its end while nothing plays; empty for none.
  const std::string& held() const { return held_; }

 private:
  std::string held_;
  std::vector<ClipSample> samples_;
};

}  // namespace tervanel::models
