#pragma once
// Screen capture: the interface as drawn, written as a PNG picture.

#include <string_view>

namespace tervanel {

class World;

class ScreenCapture {
 public:
  // Draws the shown interface at `superSize` times the screen's resolution
  // and writes it to `fileName`, relative to the game's data folder. A
  // capture that cannot be made or written is one error line; the game goes on.
  static void CaptureScreenshot(World& world, std::string_view fileName, int superSize = 1);
};

}  // namespace tervanel
