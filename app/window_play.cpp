#include "app/window_play.h"

#include "engine/core/runtime/runtime.h"
#include "engine/world/character/hero_walk.h"

namespace tervanel {

namespace {

// The hero's walk is one of the runtime's systems: made before the controls,
// so that it runs after the ones the session made.
Runtime& withHeroWalk(Runtime& runtime) {
  HeroWalk::of(runtime);
  return runtime;
}

}  // namespace

WindowPlay::WindowPlay(Runtime& runtime, HeadlessInput& input)
    : runtime_(withHeroWalk(runtime)), controls_(runtime, input) {}

void WindowPlay::handle(const WindowEvent& event, glm::vec2 windowPixels) {
  controls_.handle(event, windowPixels);
  modelDrag_.handle(runtime_, menuView_, event, windowPixels, controls_.lastTapReached());
}

void WindowPlay::beforeFrame() {
  controls_.beforeFrame();
}

void WindowPlay::afterFrame(glm::vec2 windowPixels) {
  modelDrag_.afterFrame();
  menuView_.follow(runtime_, InterfaceScale::forWindow(windowPixels).layoutSize);
}

}  // namespace tervanel
