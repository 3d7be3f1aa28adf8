#pragma once
// The engine's screen capture: the implementation of the ScreenCapture face,
// one per world, made by ScreenCapture::of. It draws with the interface's
// picture (engine/interface/canvas/screen_capture.cpp).

#include "game/platform/screen_capture.h"

namespace tervanel {

// Draws the world's shown interface (and the world under it, through the
// capture's painter) at `superSize` times the screen and writes it to
// `fileName` in the capture's data folder; one error line when it cannot.
void captureScreenshot(World& world, std::string_view fileName, int superSize);

class RunScreenCapture final : public ScreenCapture {
 public:
  void CaptureScreenshot(std::string_view fileName, int superSize = 1) override;

  void attach(World& world) { world_ = &world; }

 private:
  World* world_ = nullptr;  // set by ScreenCapture::of
};

}  // namespace tervanel
