/*
 * Plays the splash as one timed sequence. The fade calls only start a fade, so the waits between
 * them set the pace and have to be matched to the fade lengths. Both fades look the image up
 * again, since it may be gone after a wait.
 */
#include "game/frontend/splash_fade.h"

#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scenes.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {
constexpr float kFadeInSeconds = 1.5f;
constexpr float kHoldSeconds = 2.5f;
constexpr float kFadeOutSeconds = 3.4f;
// The next scene is requested while the fade-out still has 0.05 s to run.
constexpr float kBeforeLoadSeconds = 3.35f;
constexpr float kAfterLoadSeconds = 5.5f;
}  // namespace

void SplashFade::onStart() {
  startSequence(run());
}

Sequence SplashFade::run() {
  Image* image = splashImage.get();
  if (!image) {
    world().log().error("SplashFade has no splashImage.");
    co_return;
  }
  image->setDrawnAlpha(0.0f);
  FadeIn();
  // Counted from the start of the fade-in: 1.5 s of fading, then 1 s at full alpha.
  co_await WaitSeconds{kHoldSeconds};
  FadeOut();
  co_await WaitSeconds{kBeforeLoadSeconds};
  // Reached about 5.85 s after the sequence begins (2.5 + 3.35).
  Yukle();
  co_await WaitSeconds{kAfterLoadSeconds};
}

void SplashFade::FadeIn() {
  if (Image* image = splashImage.get()) image->fadeDrawnAlpha(1.0f, kFadeInSeconds);
}

void SplashFade::FadeOut() {
  if (Image* image = splashImage.get()) image->fadeDrawnAlpha(0.0f, kFadeOutSeconds);
}

void SplashFade::Yukle() {
  world().scenes().loadScene(loadLevel);
}

void registerSplashFade(Registry& registry) {
  registry.kind<SplashFade>("SplashFade")
      .field("splashImage", &SplashFade::splashImage)
      .field("loadLevel", &SplashFade::loadLevel);
}

}  // namespace tervanel
