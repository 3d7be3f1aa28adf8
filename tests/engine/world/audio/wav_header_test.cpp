// WAV headers checked before any sample is decoded.

#include "engine/world/audio/wav_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_test_support.h"

namespace tervanel {
namespace {

using app_test::wavWith;

// Hands the header reader byte strings built in memory, and then each shipped WAV file, to pin
// down both what it accepts and how it words a refusal. A fault is compared as full text,
// including the chunk's byte offset, so rewording a message in the reader breaks this test.
TEST(WavHeader, AcceptsASoundAndNamesTheFirstFaultOfOthers) {
  const WavHeader good = readWavHeader(wavWith(1, 22050, 16, 4, 4));
  ASSERT_TRUE(good.ok) << good.error;
  EXPECT_EQ(good.channels, 1);
  EXPECT_EQ(good.rate, 22050);
  EXPECT_EQ(good.bits, 16);
  EXPECT_EQ(good.dataBytes, 4u);

  // Byte 20 is the low byte of the format tag: 12 bytes of RIFF header and 8 of chunk header come
  // before it.
  std::string floatFormat = wavWith(2, 48000, 32, 8, 8);
  floatFormat[20] = 3;  // IEEE floats
  EXPECT_TRUE(readWavHeader(floatFormat).ok);
  std::string compressed = wavWith(1, 22050, 16, 4, 4);
  compressed[20] = 2;

  struct Case {
    std::string bytes;
    std::string error;
  };
  // The frame case has 2 channels of 2 bytes, so a frame is 4 bytes and 6 bytes make one and a
  // half. The last case is cut at byte 36, where the data chunk would begin.
  const std::vector<Case> cases = {
      {"RIFX", "not a WAV file (no RIFF WAVE header)"},
      {wavWith(9, 22050, 16, 18, 18), "chunk \"fmt \" at byte 12: 9 channels, expected 1 to 8"},
      {wavWith(1, 1000, 16, 4, 4),
       "chunk \"fmt \" at byte 12: 1000 samples a second, expected 8000 to 192000"},
      {wavWith(1, 22050, 12, 4, 4),
       "chunk \"fmt \" at byte 12: 12 bits a sample, expected 8, 16, 24 or 32"},
      {compressed, "chunk \"fmt \" at byte 12: sample format 2, expected 1 (integers) or 3 (floats)"},
      {wavWith(1, 22050, 16, 4000000000u, 4),
       "chunk \"data\" at byte 36 claims 4000000000 bytes; the file has 4 after its header"},
      {wavWith(2, 22050, 16, 6, 6),
       "chunk \"data\" at byte 36: 6 bytes is not a whole number of 4-byte sample frames"},
      {wavWith(1, 22050, 16, 4, 4).substr(0, 36), "no data chunk"},
  };
  for (const Case& c : cases) {
    const WavHeader header = readWavHeader(c.bytes);
    EXPECT_FALSE(header.ok);
    EXPECT_EQ(header.error, c.error);
  }
}

// Every sound the game ships passes.
TEST(WavHeader, EveryShippedSoundHolds) {
  int sounds = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(TERVANEL_CONTENT_DIR) + "/sounds")) {
    if (entry.path().extension() != ".wav") continue;
    std::string bytes, fault;
    EXPECT_TRUE(readWavFile(entry.path(), bytes, fault)) << entry.path() << ": " << fault;
    ++sounds;
  }
  // Without this count an empty folder would pass, since the loop would check nothing.
  EXPECT_GT(sounds, 0);
}

}  // namespace
}  // namespace tervanel
