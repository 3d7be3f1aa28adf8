#pragma once
// The layout a WAV file claims, checked from its bytes before any sample is
// decoded: RIFF and WAVE marks, an uncompressed format chunk with sensible
// channels, rate and bits, and a data chunk that fits inside the file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tervanel {

struct WavHeader {
  bool ok = false;
  int format = 0;  // 1 for integer samples, 3 for floats
  int channels = 0;
  int rate = 0;  // samples a second
  int bits = 0;  // per sample
  std::uint32_t dataBytes = 0;
  std::string error;  // what is wrong and where, without the file's name, when not ok
};

// The limits a game's sound stays within.
inline constexpr int kMostChannels = 8;
inline constexpr int kLowestRate = 8000;
inline constexpr int kHighestRate = 192000;

WavHeader readWavHeader(std::string_view file);

// The largest sound file read: minutes of CD-quality sound.
inline constexpr std::uintmax_t kLargestSoundFile = 64u << 20;

// A WAV file's bytes, when it can be read, is no larger than
// kLargestSoundFile and its header holds; else false and `fault` says why.
bool readWavFile(const std::filesystem::path& file, std::string& bytes, std::string& fault);

}  // namespace tervanel
