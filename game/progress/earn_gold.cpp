/*
 * Compares a saved flag with 1 at start to decide whether the gold box is visible, and writes that
 * flag when the box is collected. Collecting leaves the box object itself alone, so the flag shows
 * its effect at the next start.
 */
#include "game/progress/earn_gold.h"

#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/world.h"
#include "game/progress/progress_keys.h"

namespace tervanel {

namespace {
constexpr const char* kEarnedKey = "10GoldEarned";
}  // namespace

void EarnGold::onStart() {
  SceneObject* box = GoldBox.get();
  if (!box) {
    world().log().error("EarnGold.GoldBox is not set.");
    return;
  }
  box->setActive(!keys::isSet(world().settings().get(kEarnedKey)));
}

void EarnGold::GoldEarned() {
  // Saved with the next save of either store.
  world().settings().set(kEarnedKey, 1);
}

void registerEarnGold(Registry& registry) {
  registry.kind<EarnGold>("EarnGold")
      .field("GoldBox", &EarnGold::GoldBox)
      .operation("GoldEarned", &EarnGold::GoldEarned);
}

}  // namespace tervanel
