#pragma once
// The sound setting: a slider sets the volume of one audio source, and
// whether the sound is off is remembered across runs under "VolumeZero" (1
// off, 0 on) with "VolumeOne" written as its opposite. The slider's position
// itself is not stored: with the sound on, every start plays the source at
// 0.25 while the slider shows 1.

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class AudioSource;
class Registry;
class Slider;

class Volume : public Component {
 public:
  Ref<Slider> volumeSlider;       // authored, may be empty: the volume slider (0 to 1)
  Ref<AudioSource> volumeSource;  // authored: the source whose volume the slider sets

  // The slider's change event calls it with the slider's value.
  void SetVolume(float volumeControl);

 protected:
  void onStart() override;
};

void registerVolume(Registry& registry);

}  // namespace tervanel
