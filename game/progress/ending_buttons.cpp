/*
 * Returns the time scale to 1 after the level bars froze it at 0 for an ending panel.
 */
#include "game/progress/ending_buttons.h"

#include "game/platform/registry.h"
#include "game/platform/world.h"

namespace tervanel {

void EndingButtons::GameOver() {
  world().setTimeScale(1.0f);
}

void registerEndingButtons(Registry& registry) {
  registry.kind<EndingButtons>("Over").operation("GameOver", &EndingButtons::GameOver);
}

}  // namespace tervanel
