#pragma once
// Audio sources. A source plays its clip, or a one-shot clip over whatever
// it plays, at its volume (0 … 1). A disabled source, or one on a hidden
// object, plays nothing; disabling it stops it. With playOnAwake it plays its
// clip whenever it becomes enabled. An object's first source is
// getComponent<AudioSource>(). Headless runs report what would sound on the
// timeline: "audio Soldier play sword_swing", "... oneshot CLIP", "... stop",
// with " volume V" after the clip when V is not 1; and the changes made at
// run time: "... source added", "... volume 0.25", "... disabled" and
// "... enabled" when the source itself is switched (not when its object is
// hidden or shown).

#include <string>

#include "game/platform/component.h"

namespace tervanel {

class AudioSource : public Component {
 public:
  std::string clip;  // authored; empty plays nothing
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = true;

  // Adds a new source to the object at run time, reported ("audio Button
  // source added"). Its playOnAwake is on and it has no clip, so it is
  // silent until given one.
  static Ref<AudioSource> addTo(SceneObject& object);

  // Sets the volume, held to 0 … 1, reported when it changes; a value that is
  // not a number is refused with an error line.
  virtual void setVolume(float volume) = 0;

  virtual void Play() = 0;
  // Plays `oneShot` once at volume x volumeScale, without stopping the clip;
  // quick one-shots overlap.
  virtual void PlayOneShot(const std::string& oneShot, float volumeScale) = 0;
  void PlayOneShot(const std::string& oneShot) { PlayOneShot(oneShot, 1.0f); }
  virtual void Stop() = 0;
  // Whether the clip is playing: from Play until Stop or a disable (clips
  // carry no length here, so a clip that does not loop never ends by itself).
  virtual bool isPlaying() const = 0;
};

}  // namespace tervanel
