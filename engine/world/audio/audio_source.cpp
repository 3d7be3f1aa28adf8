/*
 * Turns calls on a sound source into a line in the world's report and a cue for the AudioOutput
 * listener, with the source's own address as its id. Play and PlayOneShot first pass through
 * audible, so a disabled source only leaves an "ignored" line. playing_ links Play to the Stop
 * that ends it, and onDisable uses that same Stop unless the source is being removed.
 */
#include "engine/world/audio/audio_source.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

#include "engine/world/audio/audio_output.h"
#include "engine/register_kits.h"
#include "game/platform/audio.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

// The shortest text that reads back as the same number: "0.25".
std::string shortest(float value) {
  char text[32];
  // to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

float heard(float volume) {
  // clamp lets NaN through, so setVolume has to test for it before calling this.
  return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

void AudioPlayer::report(const char* verb, const std::string& what, float atVolume) {
  std::string line = "audio " + sceneObject().name() + " " + verb;
  if (!what.empty()) line += " " + what;
  // Full volume is left unsaid, so callers with no volume to tell pass 1.
  if (atVolume != 1.0f) line += " volume " + shortest(atVolume);
  world().report(line);
}

bool AudioPlayer::audible(const std::string& what, const char* verb) {
  if (enabled() && sceneObject().activeInHierarchy()) return true;
  world().report("audio " + sceneObject().name() + " " + verb + " " + what + " ignored: disabled");
  return false;
}

void AudioPlayer::Play() {
  if (clip.empty() || !audible(clip, "play")) return;
  playing_ = true;  // a playing clip starts again from its beginning
  report("play", clip, heard(volume));
  AudioOutput::of(world()).cue(
      {AudioCue::Kind::Play, reinterpret_cast<std::uintptr_t>(this), clip, heard(volume), loop});
}

void AudioPlayer::PlayOneShot(const std::string& oneShot, float volumeScale) {
  if (oneShot.empty()) {
    world().log().error("The AudioSource on " + sceneObject().name() +
                        " was asked to play an empty one-shot clip.");
    return;
  }
  if (!audible(oneShot, "oneshot")) return;
  // The product is clamped, not each factor: 0.5 scaled by 3 is heard at 1. playing_ stays as it
  // was, so Stop sends nothing if only one-shots were started.
  report("oneshot", oneShot, heard(volume * volumeScale));
  AudioOutput::of(world()).cue({AudioCue::Kind::OneShot, reinterpret_cast<std::uintptr_t>(this),
                                oneShot, heard(volume * volumeScale), false});
}

void AudioPlayer::Stop() {
  if (!playing_) return;
  playing_ = false;
  report("stop", {}, 1.0f);
  AudioOutput::of(world()).cue(
      {AudioCue::Kind::Stop, reinterpret_cast<std::uintptr_t>(this), {}, 0.0f, false});
}

Ref<AudioSource> AudioSource::addTo(SceneObject& object) {
  Ref<AudioSource> source(object.addComponent(std::make_unique<AudioPlayer>()));
  object.world().report("audio " + object.name() + " source added");
  return source;
}

void AudioPlayer::setVolume(float v) {
  if (std::isnan(v)) {
    world().log().error("The AudioSource on " + sceneObject().name() +
                        " was given a volume that is not a number.");
    return;
  }
  v = heard(v);
  // Compared after clamping, so going from 1 to 1.5 changes nothing and sends no cue.
  if (v == volume) return;
  volume = v;
  world().report("audio " + sceneObject().name() + " volume " + shortest(v));
  AudioOutput::of(world()).cue(
      {AudioCue::Kind::Volume, reinterpret_cast<std::uintptr_t>(this), {}, v, false});
}

AudioOutput& AudioOutput::of(World& world) {
  return world.shared<AudioOutput>();
}

void AudioPlayer::onLoad() {
  // A source authored off is marked here, so that its first enable is reported as well.
  switchedOff_ = !enabled();
}

void AudioPlayer::onEnable() {
  if (switchedOff_) {
    switchedOff_ = false;
    report("enabled", {}, 1.0f);
  }
  // Runs at every enable, not just the first.
  if (playOnAwake) Play();
}

void AudioPlayer::onDisable() {
  if (!object() || !handle()) {  // removed with its object: nothing to say
    if (playing_) {
      // The listener must still be told, or a looping clip could go on sounding; only the report
      // line is left out.
      AudioOutput::of(world()).cue(
          {AudioCue::Kind::Stop, reinterpret_cast<std::uintptr_t>(this), {}, 0.0f, false});
    }
    playing_ = false;
    return;
  }
  Stop();
  if (!enabled()) {  // the source itself, not its object
    switchedOff_ = true;
    report("disabled", {}, 1.0f);
  }
}

void registerAudio(Registry& registry) {
  // The cast below picks the one-argument PlayOneShot, since the bare name is overloaded.
  registry.kind<AudioPlayer>("AudioSource")
      .face<AudioSource>()
      .field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .operation("Play", &AudioSource::Play)
      .operation("PlayOneShot",
                 static_cast<void (AudioSource::*)(const std::string&)>(&AudioSource::PlayOneShot))
      .operation("Stop", &AudioSource::Stop);
}

}  // namespace tervanel
