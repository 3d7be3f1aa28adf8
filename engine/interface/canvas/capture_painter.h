#pragma once
// What draws a screen capture's pixels. ScreenCapture checks the request,
// sizes the picture and lays out the interface; a painter set when the run
// is wired (CaptureSettings::painter) draws the 3D world and the interface
// and writes the PNG file. The drawing libraries stay behind the painter, so
// a run that never captures loads none of them.

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/interface/canvas/interface_layout.h"

namespace tervanel {

class Runtime;

// One capture to draw: the interface laid out on the screen, drawn `scale`
// times larger into a picture of `pixels`, written to `file`.
struct CaptureJob {
  std::vector<InterfaceItem> items;
  glm::ivec2 pixels{0, 0};
  float scale = 1.0f;
  std::filesystem::path file;
};

class CapturePainter {
 public:
  virtual ~CapturePainter() = default;
  // Draws the job and writes its file; false with `error` set when nothing
  // was written. What could not be drawn (a font, a sprite) is said in
  // `problems`, one line each, and left out.
  virtual bool paint(Runtime& runtime, const CaptureJob& job, std::vector<std::string>& problems,
                     std::string& error) = 0;
};

// The 3D world under a capture, as the window shows it: RGBA, top row first,
// of `pixels`. None, with `why` set, where it cannot be drawn (no GL); the
// capture then shows the interface alone.
class WorldPicturePainter {
 public:
  virtual ~WorldPicturePainter() = default;
  virtual std::optional<std::vector<std::uint8_t>> paint(Runtime& runtime, glm::ivec2 pixels,
                                                         std::string& why) = 0;
};

}  // namespace tervanel
