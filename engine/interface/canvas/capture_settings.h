#pragma once
// Where screen captures of one run go: the game's data folder (the save
// folder), which relative file names are taken from, and what draws them.
// Set by the session.
// Also the largest capture that is drawn: a picture is held whole in memory
// (4 bytes a pixel) and the software renderer addresses it with 32-bit
// offsets, so a larger asked size is drawn smaller, keeping its shape.

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <memory>

namespace tervanel {

class CapturePainter;
class World;

struct CaptureSettings {
  std::filesystem::path dataFolder;  // empty: captures are refused with one error line
  // What draws the pictures (capture_painter.h); none: captures are refused
  // with one error line.
  std::shared_ptr<CapturePainter> painter;

  static CaptureSettings& of(World& world);
};

// At most 16384 x 16384 pixels (1 GiB drawn), and 32768 on a side.
inline constexpr std::int64_t kMaxCapturePixels = std::int64_t{1} << 28;
inline constexpr int kMaxCaptureSide = 32768;

// The size a capture of `screen` at `factor` times its resolution is drawn
// at, and the scale from the screen to it: the asked size when it is within
// the limits, else the largest of the screen's shape that is. A size of 0
// means none can be drawn (a screen without pixels).
struct CaptureSize {
  glm::ivec2 pixels{0, 0};
  double scale = 0.0;
  bool reduced = false;  // smaller than asked
};
CaptureSize captureSizeFor(glm::ivec2 screen, int factor);

}  // namespace tervanel
