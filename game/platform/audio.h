#pragma once
// Audio sources. A source plays its clip, or a one-shot clip over whatever
// it plays, at its volume (0 … 1). A disabled source, or one on a hidden
// object, plays nothing; disabling it stops it. With playOnAwake it plays its
// clip whenever it becomes enabled. Headless runs report what would sound on
// the timeline: "audio Soldier play sword_swing", "... oneshot CLIP",
// "... stop", with " volume V" after the clip when V is not 1.

#include <string>

#include "game/platform/component.h"

namespace tervanel {

class Registry;

class AudioSource : public Component {
 public:
  std::string clip;  // authored; empty plays nothing
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = true;

  void Play();
  // Plays `oneShot` once at volume x volumeScale, without stopping the clip;
  // quick one-shots overlap.
  void PlayOneShot(const std::string& oneShot, float volumeScale);
  void PlayOneShot(const std::string& oneShot) { PlayOneShot(oneShot, 1.0f); }
  void Stop();
  // Whether the clip is playing: from Play until Stop or a disable (clips
  // carry no length here, so a clip that does not loop never ends by itself).
  bool isPlaying() const { return playing_; }

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  bool audible(const std::string& what, const char* verb);
  void report(const char* verb, const std::string& what, float atVolume);

  bool playing_ = false;
};

void registerAudio(Registry& registry);

}  // namespace tervanel
