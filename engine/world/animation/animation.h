#pragma once
// The engine's animation player and clips: the implementations of the
// Animation and AnimationClip faces, registered as "Animation" and
// "AnimationClip". The player keeps one track per clip asked for.

#include <deque>
#include <string>
#include <string_view>

#include "game/platform/animation.h"

namespace tervanel {

class AuthoredClip final : public AnimationClip {
 public:
  const std::string& clipName() const override;
};

class ClipPlayer final : public Animation {
 public:
  using Animation::CrossFade;

  void Play(const std::string& name) override;
  void CrossFade(const std::string& name, float fadeLength) override;
  void Stop() override;
  bool IsPlaying(std::string_view name) const override;
  bool isPlaying() const override;
  const AnimationState* state(std::string_view name) const override;

 protected:
  void onFrame() override;

 private:
  struct Track {
    AnimationState state;
    float fadeFrom = 0.0f;
    float fadeTo = 0.0f;
    float fadeLength = 0.0f;  // 0: not fading
    float fadeElapsed = 0.0f;
  };

  Track* track(std::string_view name, bool logMissing);
  const AnimationClip* heldClip(std::string_view name) const;
  void fadeTo(Track& track, float weight, float fadeLength);
  static void stop(Track& track);
  static void advance(Track& track, float dt);

  // One per clip asked for so far; a deque, so that states handed out stay put.
  std::deque<Track> tracks_;
};

}  // namespace tervanel
