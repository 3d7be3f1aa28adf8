/*
 * Hands out the world's shared capture object, attaching the world on every request so that a
 * later screenshot call knows its world.
 */
#include "engine/interface/canvas/run_screen_capture.h"

#include "game/platform/world.h"

namespace tervanel {

ScreenCapture& ScreenCapture::of(World& world) {
  RunScreenCapture& capture = world.shared<RunScreenCapture>();
  capture.attach(world);
  return capture;
}

void RunScreenCapture::CaptureScreenshot(std::string_view fileName, int superSize) {
  captureScreenshot(*world_, fileName, superSize);
}

}  // namespace tervanel
