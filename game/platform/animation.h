#pragma once
// The legacy animation player: named clips played and cross-faded on an
// object, in game time (frozen while the time scale is 0). A clip is an
// object carrying an AnimationClip; the clip's name is its object's name, and
// a player holds the clips its authored `clips` list names. Riding and
// weapon objects use the Animator state machine instead (animator.h).

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;

// An authored clip: its length and whether it loops.
class AnimationClip : public Component {
 public:
  float length = 1.0f;  // seconds
  bool loop = false;

  const std::string& clipName() const;
};

// Where one clip of a player stands.
struct AnimationState {
  std::string name;
  float length = 0.0f;
  bool loop = false;
  bool playing = false;
  float time = 0.0f;    // seconds into the clip; 0 once it has stopped
  float weight = 0.0f;  // its share of the pose, 0 … 1
};

class Animation : public Component {
 public:
  static constexpr float kDefaultFade = 0.3f;

  std::vector<Ref<AnimationClip>> clips;  // authored

  // Plays the clip at full weight and stops every other one. A clip already
  // playing continues without rewinding; a stopped one starts at 0. A clip
  // the player does not hold writes one error line and changes nothing.
  void Play(const std::string& name);
  // Fades the clip in to full weight, and every other playing clip out, over
  // `fadeLength` seconds of game time; faded-out clips stop. The clip starts
  // at 0 unless it is already playing.
  void CrossFade(const std::string& name, float fadeLength);
  void CrossFade(const std::string& name) { CrossFade(name, kDefaultFade); }
  void Stop();

  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;  // any clip
  // The state of a clip the player holds (playing or not), or null. It stays
  // valid for the player's life.
  const AnimationState* state(std::string_view name) const;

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
