#pragma once
// The game's sounds through SDL audio: the WAV clips of a folder (by name,
// "sword_swing" is sword_swing.wav), mixed on the audio thread. It plays what
// the game's audio sources ask for, and the sounds of the window edition
// itself: the menu music loop while "Menu" is shown, a click for a tap that
// reaches a control, footsteps while the hero walks, a hit when an enemy or
// the hero loses health.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tervanel {

class Runtime;

class SoundPlayer {
 public:
  static constexpr float kStepSeconds = 0.4f;  // between footsteps, in game time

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

  void playEffect(std::string_view clip, float volume = 1.0f);
  // After each frame: the music for the scene shown, footsteps, hits.
  void afterFrame(Runtime& runtime, bool heroWalking);

 private:
  struct Impl;
  explicit SoundPlayer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace tervanel
