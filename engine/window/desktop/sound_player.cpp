/*
 * Plays the game's sounds through an SDL audio device: WAV files are loaded and converted once,
 * and each sound being played is a voice that reads from its clip. Voices are started in two ways,
 * by cues from the game's audio output and by effects the player adds itself after watching the
 * runtime from frame to frame. SDL calls the mixer on its own thread, so the list of voices is
 * touched elsewhere only under the device lock. The clips need no lock, because they are loaded
 * before the device is opened and not changed afterwards.
 */
#include "engine/window/desktop/sound_player.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <cstdint>
#include <map>
#include <system_error>

#include "engine/world/audio/audio_output.h"
#include "engine/world/audio/wav_header.h"
#include "game/platform/log.h"
#include "engine/world/character/melee_input.h"
#include "engine/core/runtime/runtime.h"
#include "game/platform/character.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"

namespace tervanel {

namespace {



// Clips are converted to this rate and the device is opened with it, so the mixer can add samples
// one to one without resampling.
constexpr int kRate = 22050;
constexpr std::uintptr_t kOwnSounds = 0;  // the player's own voices, no source's

// One sound in progress. The samples pointer refers into the map of clips, whose entries stay at
// their address, so a voice is valid as long as that map keeps its clip; at is the next sample to
// play.
struct Voice {
  const std::vector<std::int16_t>* samples = nullptr;
  std::string clip;
  std::size_t at = 0;
  float volume = 1.0f;
  bool loop = false;
  std::uintptr_t source = kOwnSounds;
  // A source's one-shot plays on over its clip: a Stop, a Play or a change
  // of the source's volume leaves it alone.
  bool oneShot = false;
};

}  // namespace

struct SoundPlayer::Impl {
  SDL_AudioDeviceID device = 0;
  bool audioStarted = false;
  std::map<std::string, std::vector<std::int16_t>, std::less<>> clips;
  std::vector<Voice> voices;  // guarded by the device lock
  // Set just before the listener is installed, so the destructor detaches a listener only when
  // there is one.
  Runtime* runtime = nullptr;
  double nextStep = 0.0;
  float lastHealth = -1.0f;   // below 0: not yet seen in this scene
  bool heroSwinging = false;  // the hero's melee was winding up at the last frame
  std::string lastScene;
  std::uint64_t cuesHeard = 0;
  std::uint64_t ownEffects = 0;

  // The order matters: first no more cues can arrive, then closing the device ends the callback,
  // and after this body the voices and clips that the callback reads are destroyed.
  ~Impl() {
    if (runtime) AudioOutput::of(*runtime).setListener(nullptr);
    if (device) SDL_CloseAudioDevice(device);
    if (audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Shuts SDL down completely only if no other subsystem, such as a window's video, is still
    // running.
    if (audioStarted && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }

  // SDL holds the device lock while it runs this callback, so the voices are used here without
  // locking. The callback must fill the whole stream; samples that no voice reaches stay at zero,
  // which is silence.
  static void mix(void* self, Uint8* stream, int bytes) {
    auto& impl = *static_cast<Impl*>(self);
    auto* out = reinterpret_cast<std::int16_t*>(stream);
    const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    // Sums in 32 bits so that loud voices cannot wrap around: 30000 + 10000 is 40000 here and is
    // clamped to 32767 at the end.
    std::vector<std::int32_t> sum(count, 0);
    for (Voice& voice : impl.voices) {
      const std::vector<std::int16_t>& samples = *voice.samples;
      for (std::size_t i = 0; i < count && !samples.empty(); ++i) {
        // Checked before each read, so a loop goes on from its first sample within the same
        // buffer, while any other voice stops and leaves the rest to the others.
        if (voice.at >= samples.size()) {
          if (!voice.loop) break;
          voice.at = 0;
        }
        sum[i] += static_cast<std::int32_t>(static_cast<float>(samples[voice.at++]) * voice.volume);
      }
    }
    // Finished voices are removed after mixing; a loop stays until a cue stops or replaces it.
    std::erase_if(impl.voices, [](const Voice& v) { return !v.loop && v.at >= v.samples->size(); });
    for (std::size_t i = 0; i < count; ++i) {
      out[i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    }
  }

  // A clip from a WAV file whose header was checked first; a bad file is
  // one error line and no clip.
  bool load(const std::filesystem::path& file, Log& log) {
    std::string bytes;
    std::string fault;
    if (!readWavFile(file, bytes, fault)) {
      log.error("SoundPlayer: " + file.string() + ": " + fault + "; not played");
      return false;
    }
    SDL_AudioSpec wavFormat;
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The stream only points at bytes, which must outlive the call; the 1 makes SDL close the
    // stream itself, even on failure.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1,
                        &wavFormat, &data, &length)) {
      log.error("SoundPlayer: " + file.string() + ": " + SDL_GetError() + "; not played");
      return false;
    }
    SDL_AudioCVT cvt;
    // A negative result means no conversion is possible, 0 that the data already has the wanted
    // format, and a positive one that SDL_ConvertAudio has to run.
    const int built = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                        AUDIO_S16SYS, 1, kRate);
    std::vector<std::int16_t> samples;
    if (built >= 0) {
      // The conversion works in place and can grow the data, so the buffer is len_mult times the
      // input: 1000 bytes with a factor of 4 need 4000.
      std::vector<Uint8> buffer(static_cast<std::size_t>(length) *
                                static_cast<std::size_t>(std::max(1, cvt.len_mult)));
      std::copy(data, data + length, buffer.begin());
      cvt.len = static_cast<int>(length);
      cvt.buf = buffer.data();
      if (built == 0 || SDL_ConvertAudio(&cvt) == 0) {
        const std::size_t converted = built == 0 ? length : static_cast<std::size_t>(cvt.len_cvt);
        // Counted in whole 16-bit samples; the division drops an odd last byte, and the copy below
        // uses the rounded count again.
        samples.resize(converted / sizeof(std::int16_t));
        std::copy(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(samples.size() * 2),
                  reinterpret_cast<Uint8*>(samples.data()));
      }
    }
    SDL_FreeWAV(data);
    if (samples.empty()) return false;
    // The clip's name is the file name without its extension, so hit.wav is played as "hit".
    clips.emplace(file.stem().string(), std::move(samples));
    return true;
  }

  // A source's clip, or one of the player's own sounds.
  void start(std::string_view clip, float volume, bool loop, std::uintptr_t source) {
    const auto found = clips.find(clip);
    // An unknown clip changes nothing, not even what the source is playing now.
    if (found == clips.end()) return;
    SDL_LockAudioDevice(device);
    if (source != kOwnSounds) {
      // A source's Play restarts what it played.
      std::erase_if(voices, [&](const Voice& v) { return v.source == source && !v.oneShot; });
    } else if (loop) {
      std::erase_if(voices, [&](const Voice& v) { return v.loop && v.clip == clip; });
    }
    // Erasing and adding happen under one lock, so the mixer never runs between the two.
    voices.push_back(Voice{&found->second, std::string(clip), 0, volume, loop, source, false});
    SDL_UnlockAudioDevice(device);
  }

  // Adds a voice without removing any, so several one-shots of a source can overlap each other and
  // its clip.
  void oneShot(std::string_view clip, float volume, std::uintptr_t source) {
    const auto found = clips.find(clip);
    if (found == clips.end()) return;
    SDL_LockAudioDevice(device);
    voices.push_back(Voice{&found->second, std::string(clip), 0, volume, false, source, true});
    SDL_UnlockAudioDevice(device);
  }

  void stop(std::uintptr_t source) {
    SDL_LockAudioDevice(device);
    std::erase_if(voices, [&](const Voice& v) { return v.source == source && !v.oneShot; });
    SDL_UnlockAudioDevice(device);
  }

  void setVolume(std::uintptr_t source, float volume) {
    SDL_LockAudioDevice(device);
    for (Voice& voice : voices) {
      // The mixer reads the volume at its next buffer, so the change is heard without restarting
      // the clip.
      if (voice.source == source && !voice.oneShot) voice.volume = volume;
    }
    SDL_UnlockAudioDevice(device);
  }

  void hear(const AudioCue& cue) {
    // Counts each cue, even one whose clip is unknown; tapped() compares this number to see
    // whether the game itself answered a tap.
    ++cuesHeard;
    switch (cue.kind) {
      case AudioCue::Kind::Play:
        start(cue.clip, cue.volume, cue.loop, cue.source);
        break;
      case AudioCue::Kind::OneShot:
        oneShot(cue.clip, cue.volume, cue.source);
        break;
      case AudioCue::Kind::Stop:
        stop(cue.source);
        break;
      case AudioCue::Kind::Volume:
        setVolume(cue.source, cue.volume);
        break;
    }
  }
};

SoundPlayer::SoundPlayer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SoundPlayer::~SoundPlayer() = default;

// Gives nullptr when no clip could be loaded or audio cannot be started. Every early return lets
// the destructor of Impl undo just the steps already taken, which device, audioStarted and runtime
// record.
std::unique_ptr<SoundPlayer> SoundPlayer::open(const std::filesystem::path& folder,
                                               Runtime& runtime) {
  auto impl = std::make_unique<Impl>();
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives no entries instead of an exception,
  // and the check for empty clips then ends the attempt.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == ".wav") impl->load(entry.path(), runtime.log());
  }
  if (impl->clips.empty()) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  impl->audioStarted = true;
  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &Impl::mix;
  // The address of the Impl stays the same when its unique_ptr is moved into the player, so the
  // callback and the listener can both keep it.
  want.userdata = impl.get();
  // No format changes are allowed, so SDL converts for the hardware if needed and the mixer gets
  // the mono 16-bit samples it writes.
  impl->device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (impl->device == 0) return nullptr;
  // A device opens paused; this starts the callback.
  SDL_PauseAudioDevice(impl->device, 0);
  impl->runtime = &runtime;
  Impl* self = impl.get();
  AudioOutput::of(runtime).setListener([self](const AudioCue& cue) { self->hear(cue); });
  return std::unique_ptr<SoundPlayer>(new SoundPlayer(std::move(impl)));
}

bool SoundPlayer::hasClip(std::string_view name) const {
  return impl_->clips.find(name) != impl_->clips.end();
}

std::size_t SoundPlayer::clipCount() const {
  return impl_->clips.size();
}

std::size_t SoundPlayer::voices() const {
  SDL_LockAudioDevice(impl_->device);
  const std::size_t count = impl_->voices.size();
  SDL_UnlockAudioDevice(impl_->device);
  return count;
}

bool SoundPlayer::looping(std::string_view name) const {
  return !loopVolumes(name).empty();
}

std::vector<float> SoundPlayer::loopVolumes(std::string_view name) const {
  std::vector<float> volumes;
  // Copied out under the lock, so the caller can look at the volumes while the mixer goes on.
  SDL_LockAudioDevice(impl_->device);
  for (const Voice& voice : impl_->voices) {
    if (voice.loop && voice.clip == name) volumes.push_back(voice.volume);
  }
  SDL_UnlockAudioDevice(impl_->device);
  return volumes;
}

std::uint64_t SoundPlayer::cuesHeard() const {
  return impl_->cuesHeard;
}

std::uint64_t SoundPlayer::ownEffects() const {
  return impl_->ownEffects;
}

void SoundPlayer::playEffect(std::string_view clip, float volume) {
  // The player's own sounds keep quiet while the settings have the sound off,
  // as the game remembers it for its music.
  if (impl_->runtime && impl_->runtime->settings().get(kSoundOffKey) == 1) return;
  // Counts effects asked for while the sound is on, whether or not their clip was loaded.
  ++impl_->ownEffects;
  impl_->start(clip, volume, false, kOwnSounds);
}

void SoundPlayer::tapped(bool reachedControl, std::uint64_t cuesBefore) {
  // cuesBefore is the count from before the tap. If it was 7 and is still 7, the control made no
  // sound of its own and gets the click; at 8 the game already sent a cue, and a click would sound
  // on top of it.
  if (reachedControl && impl_->cuesHeard == cuesBefore) playEffect(kClick);
}

void SoundPlayer::afterFrame(Runtime& runtime, bool heroWalking) {
  const std::string scene = runtime.activeSceneName();
  if (scene != impl_->lastScene) {
    impl_->lastScene = scene;
    // Forgets the old scene's state, so a lower total of health in the new scene is not taken for
    // a hit.
    impl_->lastHealth = -1.0f;
    impl_->heroSwinging = false;
  }

  // A swing, whatever started it (keys, a touch, a held button): the hero's
  // melee began winding up since the last frame.
  const MeleeInput* melee = runtime.findFirst<MeleeInput>().get();
  const bool swinging = melee && melee->swinging();
  // Sounds on the change from not swinging to swinging, so a swing that lasts many frames is heard
  // once.
  if (swinging && !impl_->heroSwinging) playEffect("sword_swing");
  impl_->heroSwinging = swinging;

  // Steps are spaced in game time, so the first frame of walking after a long enough rest sounds
  // at once and later ones wait kStepSeconds.
  if (heroWalking && runtime.gameTime() >= impl_->nextStep) {
    playEffect("footstep", 0.6f);
    impl_->nextStep = runtime.gameTime() + kStepSeconds;
  }

  // A hit: the health of the enemies and the hero, summed, went down.
  float health = 0.0f;
  for (const ObjectHandle& enemy : runtime.findActiveObjectsWithTag("Enemy")) {
    if (const HealthComponent* h = enemy ? enemy->getComponent<HealthComponent>().get() : nullptr) {
      health += h->CurrentHealth();
    }
  }
  if (const HeroController* hero =
          Ref<HeroController>(runtime.findFirstComponent(typeid(HeroController))).get()) {
    health += hero->CurrentHealth();
  }
  // A total going from 150 to 130 plays one hit, however many were struck in that frame. A rise,
  // such as a new enemy appearing, plays nothing, and the first frame of a scene only records the
  // total.
  if (impl_->lastHealth >= 0.0f && health < impl_->lastHealth) playEffect("hit");
  impl_->lastHealth = health;
}

}  // namespace tervanel
