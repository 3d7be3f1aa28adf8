#include "game/world/enemy_health_bar.h"

#include "game/platform/character.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"
#include "game/world/enemy_focus.h"

namespace tervanel {

void EnemyHealthBar::onStart() {
  scheduleRepeating(kRefreshBar, 1.0f, 0.25f);
  player = world().findFirst<EnemyFocus>();
  schedule(kFindFocus, 0.1f);
}

void EnemyHealthBar::FindFocus() {
  player = world().findFirst<EnemyFocus>();
}

void EnemyHealthBar::RefreshBar() {
  EnemyFocus* focus = player.get();
  // The panel is decided from the health component the previous check left,
  // even when its enemy has been removed since: that check's result stands
  // until this check clears it.
  const bool targetSet = !(target == Ref<HealthComponent>());
  if (SceneObject* panel = barPanel.get())
    panel->setActive(targetSet && focus && focus->enemyInRange);
  if (!focus) {
    if (!reportedNoFocus_) {
      reportedNoFocus_ = true;
      world().log().error("EnemyCan on \"" + sceneObject().name() +
                          "\": no DusmanaBak in the scene; the enemy bar stays as it is.");
    }
    return;
  }
  if (SceneObject* enemy = focus->focusedEnemy.get()) {
    target = enemy->getComponent<HealthComponent>();
    if (HealthComponent* health = target.get()) healthPercentage = fractionOf(*health);
    if (healthPercentage < 0.0f) healthPercentage = 0.0f;
  } else {
    healthPercentage = 0.0f;
    target = {};
  }
  if (Image* fill = barFill.get()) fill->sceneObject().transform().scale = {healthPercentage, 1, 1};
}

// Current over maximum health, without an upper limit. A maximum of 0 would
// give no number (or an infinite bar): it shows as empty.
float EnemyHealthBar::fractionOf(const HealthComponent& health) {
  if (health.MaxHealth() != 0) {
    return health.CurrentHealth() / static_cast<float>(health.MaxHealth());
  }
  if (!(reportedNoMaximum_ == health.handle())) {
    reportedNoMaximum_ = health.handle();
    world().log().error("EnemyCan: the HealthComponent on \"" + health.sceneObject().name() +
                        "\" has a maximum health of 0; the enemy bar shows it empty.");
  }
  return 0.0f;
}

void registerEnemyHealthBar(Registry& registry) {
  registry.kind<EnemyHealthBar>("EnemyCan")
      .field("canbar", &EnemyHealthBar::barFill)
      .field("healthPercentage", &EnemyHealthBar::healthPercentage)
      .field("target", &EnemyHealthBar::target)
      .field("player", &EnemyHealthBar::player)
      .field("Enemmi", &EnemyHealthBar::barPanel)
      .operation(EnemyHealthBar::kRefreshBar, &EnemyHealthBar::RefreshBar)
      .operation(EnemyHealthBar::kFindFocus, &EnemyHealthBar::FindFocus);
}

}  // namespace tervanel
