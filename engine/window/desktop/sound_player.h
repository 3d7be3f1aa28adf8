#pragma once
// The game's sounds through SDL audio: the WAV clips of a folder (by name,
// "sword_swing" is sword_swing.wav), mixed on the audio thread. It plays what
// the game's audio sources ask for (their clips and one-shots, each at its
// source's volume, following the source's volume as it changes: the menu's
// music follows the volume slider), and only what the game has no source
// for itself: a click for a tap that reaches a control whose own sound does
// not play, a swing for the attack keys, footsteps while the hero walks, a
// hit when an enemy or the hero loses health. Those of its own are silent
// while the sound settings have the sound off.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tervanel {

class Runtime;

class SoundPlayer {
 public:
  static constexpr float kStepSeconds = 0.4f;  // between footsteps, in game time
  // The click of a tap: the clip the shipped buttons' own sounds play too.
  static constexpr std::string_view kClick = "button_click";
  // The settings key that is 1 while the player has the sound off.
  static constexpr std::string_view kSoundOffKey = "VolumeZero";

  // Loads the clips of `folder` and starts the audio device; nullptr when the
  // device cannot start (the game then plays silent) or there are no clips.
  // Cues from the runtime's audio sources reach it until it is destroyed.
  static std::unique_ptr<SoundPlayer> open(const std::filesystem::path& folder, Runtime& runtime);
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  bool hasClip(std::string_view name) const;
  std::size_t clipCount() const;
  // Sounds playing now (a one-shot counts until it has been mixed to its end).
  std::size_t voices() const;
  // Whether a looping clip of this name is playing.
  bool looping(std::string_view name) const;
  // The volume of each looping voice of this clip playing now.
  std::vector<float> loopVolumes(std::string_view name) const;
  // How many cues the game's audio sources have sent, and how many sounds
  // of its own the player has started.
  std::uint64_t cuesHeard() const;
  std::uint64_t ownEffects() const;

  void playEffect(std::string_view clip, float volume = 1.0f);
  // After a pointer press: the click, when the press reached a control and
  // the game's sources have sent no cue since `cuesBefore` (the control's
  // own sound did not play).
  void tapped(bool reachedControl, std::uint64_t cuesBefore);
  // After each frame: footsteps, hits.
  void afterFrame(Runtime& runtime, bool heroWalking);

 private:
  struct Impl;
  explicit SoundPlayer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tervanel
