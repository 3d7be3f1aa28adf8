/*
 * Runs an endless sequence that looks for the key once per frame and takes a capture when the flag
 * is set.
 */
#include "game/frontend/ss.h"

#include <string>

#include "game/platform/keyboard.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/screen_capture.h"
#include "game/platform/world.h"

namespace tervanel {

void SS::onStart() {
  startSequence(everyFrame());
}

Sequence SS::everyFrame() {
  for (;;) {
    co_await WaitEndOfFrame{};
    // Tested inside the loop, so a disabled component or hidden object skips the step without
    // ending the sequence.
    if (enabled() && sceneObject().activeInHierarchy()) screenshotStep();
  }
}

void SS::screenshotStep() {
  if (Keyboard::GetKeyDown(world(), "k")) takeHiResShot_ = true;
  if (!takeHiResShot_) return;
  ScreenCapture::CaptureScreenshot(world(), "ScreenShoot" + std::to_string(i_) + ".png", 2);
  // Cleared after the capture, so one key press gives one file.
  takeHiResShot_ = false;
  ++i_;
  world().log().debug("SS");
}

void registerSS(Registry& registry) {
  // Not authored: readable by name, as a scene's other fields are.
  registry.kind<SS>("SS").field("takeHiResShot", &SS::takeHiResShot_).field("i", &SS::i_);
}

}  // namespace tervanel
