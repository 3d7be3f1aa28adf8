/*
 * Restores normal game speed, since LoadingScreen::LoadScene refuses a request made at time scale
 * zero.
 */
#include "game/progress/over.h"

#include "game/platform/registry.h"
#include "game/platform/world.h"

namespace tervanel {

void Over::GameOver() {
  world().setTimeScale(1.0f);
}

void registerOver(Registry& registry) {
  registry.kind<Over>("Over").operation("GameOver", &Over::GameOver);
}

}  // namespace tervanel
