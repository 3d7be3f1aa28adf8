/*
 * Sends ARGB pixels through writePng into a stdio stream, then reads the finished file back with
 * checkPngFile and pngPixel, so writer and decoder must agree on size, channels and alpha. The
 * second test gives the same writer a stream that refuses its bytes and expects false with the
 * system's error text. The caller opens and closes the stream, and passes the row pitch in bytes,
 * not pixels.
 */
#include "engine/interface/canvas/png_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/interface/canvas/interface_picture.h"
#include "support/temp_dir.h"

namespace tervanel {
namespace {

using ::tervanel::test_support::TempDir;

// Every pixel decodes to what was written, whichever filter each row took:
// rows that repeat the one above, flat runs, and noise, with alpha, from
// rows padded beyond their pixels.
TEST(PngWriter, EveryPixelDecodesAsWritten) {
  constexpr int kWidth = 13, kHeight = 9, kPitchPixels = 16;
  // The three pixels past each row's 13 keep the filler value, so a writer that took the width for
  // the pitch would show them from the second row on.
  std::vector<std::uint32_t> pixels(kPitchPixels * kHeight, 0xDEADBEEF);
  const auto argb = [](int x, int y) -> std::uint32_t {
    if (y == 3 || y == 4) return 0xFF204060;                  // flat, and repeated
    if (y == 6) return x < 6 ? 0x80FF0000 : 0x00000000;       // half-clear red, clear
    return (static_cast<std::uint32_t>(255 - 9 * x) << 24) |  // noise
           (static_cast<std::uint32_t>((x * 37 + y * 91) & 0xFF) << 16) |
           (static_cast<std::uint32_t>((x * x + 3 * y) & 0xFF) << 8) |
           static_cast<std::uint32_t>((x ^ (y * 29)) & 0xFF);
  };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) pixels[y * kPitchPixels + x] = argb(x, y);
  }
  TempDir folder;
  std::FILE* stream = std::fopen((folder / "p.png").c_str(), "wb");
  ASSERT_TRUE(stream);
  std::string error;
  const bool written = writePng(stream,
                                {reinterpret_cast<const std::uint8_t*>(pixels.data()), kWidth,
                                 kHeight, kPitchPixels * 4},
                                error);
  // Closed before the file is read, since bytes may still wait in the stream's buffer, and before
  // the assertion, so that a failed write closes it too.
  std::fclose(stream);
  ASSERT_TRUE(written) << error;
  const PngCheck check = checkPngFile(folder / "p.png");
  ASSERT_TRUE(check.ok) << check.error;
  EXPECT_EQ(check.width, kWidth);
  EXPECT_EQ(check.height, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const auto pixel = pngPixel(folder / "p.png", x, y);
      ASSERT_TRUE(pixel);
      const std::uint32_t want = argb(x, y);
      EXPECT_EQ(std::vector<int>({pixel->r, pixel->g, pixel->b, pixel->a}),
                std::vector<int>({static_cast<int>((want >> 16) & 0xFF),
                                  static_cast<int>((want >> 8) & 0xFF),
                                  static_cast<int>(want & 0xFF), static_cast<int>(want >> 24)}))
          << "at " << x << "," << y;
    }
  }
}

TEST(PngWriter, AStreamThatTakesNoBytesIsAnErrorWithTheSystemsReason) {
  // The full device: every write fails as on a full disk.
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_TRUE(full);
  const std::uint32_t pixel = 0xFFFFFFFF;
  std::string error;
  // A one-pixel PNG is small enough to sit in the stream's buffer, so the failure has to surface
  // inside writePng, not first at fclose.
  EXPECT_FALSE(writePng(full, {reinterpret_cast<const std::uint8_t*>(&pixel), 1, 1, 4}, error));
  std::fclose(full);
  EXPECT_EQ(error, "No space left on device");
}

}  // namespace
}  // namespace tervanel
