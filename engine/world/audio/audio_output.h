#pragma once
// What the audio sources of one run ask to sound, passed to whatever plays
// it (a window's sound player); headless runs set no listener and only the
// timeline hears them.

#include <cstdint>
#include <functional>
#include <string>

namespace tervanel {

class World;

struct AudioCue {
  // Volume: the source's volume changed to `volume` (what it plays follows).
  enum class Kind { Play, OneShot, Stop, Volume };
  Kind kind = Kind::Play;
  std::uintptr_t source = 0;  // which source: a Stop ends what its Play started
  std::string clip;
  float volume = 1.0f;
  bool loop = false;
};

class AudioOutput {
 public:
  static AudioOutput& of(World& world);

  void setListener(std::function<void(const AudioCue&)> listener) {
    listener_ = std::move(listener);
  }
  void cue(const AudioCue& cue) const {
    if (listener_) listener_(cue);
  }

 private:
  std::function<void(const AudioCue&)> listener_;
};

}  // namespace tervanel
