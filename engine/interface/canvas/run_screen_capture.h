#pragma once
// The engine's screen capture: the implementation of the ScreenCapture face,
// one per world, made by ScreenCapture::of. It draws with the interface's
// picture (engine/interface/canvas/screen_capture.cpp).

#include "game/platform/screen_capture.h"

namespace tervanel {

class RunScreenCapture final : public ScreenCapture {
 public:
  void CaptureScreenshot(std::string_view fileName, int superSize = 1) override;

  void attach(World& world) { world_ = &world; }

 private:
  World* world_ = nullptr;  // set by ScreenCapture::of
};

}  // namespace tervanel
