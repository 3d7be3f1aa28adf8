#pragma once
// Screen capture: the interface as drawn, written as a PNG picture. The
// run's capture is reached through ScreenCapture::of(world).

#include <string_view>

namespace tervanel {

class World;

class ScreenCapture {
 public:
  static ScreenCapture& of(World& world);

  // Draws the shown interface at `superSize` times the screen's resolution
  // and writes it to `fileName`, relative to the game's data folder. A
  // capture that cannot be made or written is one error line; the game goes on.
  virtual void CaptureScreenshot(std::string_view fileName, int superSize = 1) = 0;

 protected:
  ~ScreenCapture() = default;  // the world owns the capture
};

}  // namespace tervanel
