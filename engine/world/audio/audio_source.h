#pragma once
// The engine's audio source: the implementation of the AudioSource face,
// registered as "AudioSource". It reports what would sound on the timeline.

#include <string>

#include "game/platform/audio.h"

namespace tervanel {

class AudioPlayer final : public AudioSource {
 public:
  void setVolume(float volume) override;
  void Play() override;
  void PlayOneShot(const std::string& oneShot, float volumeScale) override;
  using AudioSource::PlayOneShot;
  void Stop() override;
  bool isPlaying() const override { return playing_; }

 protected:
  void onLoad() override;
  void onEnable() override;
  void onDisable() override;

 private:
  bool audible(const std::string& what, const char* verb);
  void report(const char* verb, const std::string& what, float atVolume);

  bool playing_ = false;
  bool switchedOff_ = false;  // the source itself was disabled while live, or authored so
};

}  // namespace tervanel
