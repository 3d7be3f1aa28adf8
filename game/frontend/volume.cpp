/*
 * Applies the stored sound setting at start and stores it again at each volume change. Both paths
 * run through SetVolume, which sets the source's volume, writes the two opposite keys and enables
 * the source for a non-zero volume.
 */
#include "game/frontend/volume.h"

#include <string_view>

#include "game/platform/audio.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

constexpr std::string_view kOffKey = "VolumeZero";
constexpr std::string_view kOnKey = "VolumeOne";
// With the sound on, a start plays the source at this volume.
constexpr float kStartVolume = 0.25f;

}  // namespace

void Volume::onStart() {
  const bool off = world().settings().get(kOffKey) == 1;
  SetVolume(off ? 0.0f : 1.0f);
  if (Slider* slider = volumeSlider.get()) slider->setValue(off ? 0.0f : 1.0f);
  if (AudioSource* source = volumeSource.get()) {
    // With the sound on, SetVolume has just put the source at 1; this write lowers it to 0.25 and
    // so has to come after that call.
    source->setVolume(off ? 0.0f : kStartVolume);
    source->setEnabled(!off);
  }
}

void Volume::SetVolume(float volumeControl) {
  AudioSource* source = volumeSource.get();
  if (source) {
    source->setVolume(volumeControl);
  } else {
    world().log().error("Volume on " + sceneObject().path() +
                        " has no audio source (As): its volume is not set.");
  }
  // The comparison is exact: 0.01 still counts as on and stores 0 under "VolumeZero" and 1 under
  // "VolumeOne", even when there is no source.
  const bool on = volumeControl != 0.0f;
  world().log().debug(on ? "Volume is 1" : "Volume is 0");
  world().settings().set(kOffKey, on ? 0 : 1);
  world().settings().set(kOnKey, on ? 1 : 0);
  if (source) source->setEnabled(on);
}

void registerVolume(Registry& registry) {
  registry.kind<Volume>("Volume")
      .field("sd", &Volume::volumeSlider)
      .field("As", &Volume::volumeSource)
      .operation("VolumeControl", &Volume::SetVolume);
}

}  // namespace tervanel
