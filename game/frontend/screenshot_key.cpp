/*
 * A sequence started once polls the key at the end of each frame and saves a numbered picture when
 * it goes down.
 */
#include "game/frontend/screenshot_key.h"

#include <string>

#include "game/platform/keyboard.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/screen_capture.h"
#include "game/platform/world.h"

namespace tervanel {

void ScreenshotKey::onStart() {
  startSequence(everyFrame());
}

Sequence ScreenshotKey::everyFrame() {
  for (;;) {
    // This wait hands control back each round; without it the endless loop would freeze the game.
    co_await WaitEndOfFrame{};
    // The sequence keeps running while the component is disabled or hidden, but key presses are
    // then ignored.
    if (enabled() && sceneObject().activeInHierarchy()) screenshotStep();
  }
}

void ScreenshotKey::screenshotStep() {
  if (Keyboard::of(world()).GetKeyDown("k")) takeHiResShot_ = true;
  if (!takeHiResShot_) return;
  ScreenCapture::of(world()).CaptureScreenshot("ScreenShoot" + std::to_string(i_) + ".png", 2);
  takeHiResShot_ = false;
  ++i_;
  world().log().debug("SS");
}

void registerScreenshotKey(Registry& registry) {
  // Not authored: readable by name, as a scene's other fields are.
  registry.kind<ScreenshotKey>("SS")
      .field("takeHiResShot", &ScreenshotKey::takeHiResShot_)
      .field("i", &ScreenshotKey::i_);
}

}  // namespace tervanel
