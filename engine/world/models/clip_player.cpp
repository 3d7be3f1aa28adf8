/*
 * Turns the state of an object's clips into weighted samples for posing. Each call rebuilds the
 * list in a member, so the returned span holds until the next call; the held clip's name is
 * carried from call to call.
 */
#include "engine/world/models/clip_player.h"

#include <cmath>

#include "game/platform/animation.h"

namespace tervanel::models {

std::span<const ClipSample> ClipPlayer::samples(const ModelData& model, const Animation& animation) {
  samples_.clear();
  float oneShotWeight = 0.0f;
  std::string oneShot;
  bool loopAtFull = false;
  for (const Ref<AnimationClip>& held : animation.clips) {
    const AnimationClip* authored = held.get();
    if (!authored) continue;
    const AnimationState* state = animation.state(authored->clipName());
    if (!state || !state->playing || !(state->weight > 0.0f)) continue;
    const Clip* clip = model.findClip(state->name);
    if (!clip) continue;
    float time = state->time;
    if (state->length > 0.0f && std::abs(state->length - clip->length) > 1e-4f) {
      // Keeps the fraction played: 1 s into a 2 s state becomes 1.5 s in a 3 s clip.
      time = state->time / state->length * clip->length;
    }
    samples_.push_back({clip, time, state->weight});
    if (!state->loop && state->weight > oneShotWeight) {
      oneShotWeight = state->weight;
      oneShot = state->name;
    }
    // A loop still fading in, at 0.6 say, leaves the held clip alone.
    loopAtFull = loopAtFull || (state->loop && state->weight >= 1.0f);
  }
  if (!oneShot.empty()) {
    held_ = std::move(oneShot);
  } else if (loopAtFull) {
    held_.clear();  // back to a loop: nothing to hold any more
  }
  if (samples_.empty() && !held_.empty()) {
    if (const Clip* clip = model.findClip(held_)) samples_.push_back({clip, clip->length, 1.0f});
  }
  return samples_;
}

}  // namespace tervanel::models
