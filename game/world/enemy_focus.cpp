/*
 * Selects the enemy nearest to this object and records whether it is in range. Both public
 * operations go through select and differ only in whether the object turns to face the enemy.
 */
#include "game/world/enemy_focus.h"

#include <glm/geometric.hpp>

#include "game/platform/character.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"
#include "game/world/face_point.h"

namespace tervanel {

float EnemyFocus::Distance(glm::vec3 a, glm::vec3 b) {
  return glm::distance(a, b);
}

void EnemyFocus::onStart() {
  enemyInRange = false;
}

ObjectHandle EnemyFocus::FindClosestEnemy() const {
  return world().findNearestWithTag("Enemy", sceneObject().worldPosition());
}

void EnemyFocus::FaceNearestEnemy() {
  select(true);
}

void EnemyFocus::FocusNearestEnemy() {
  select(false);
}

void EnemyFocus::select(bool turnToIt) {
  const ObjectHandle closest = FindClosestEnemy();
  // With no enemy, or with a dead hero, the method returns early and both recorded fields keep
  // their earlier values.
  if (!closest) return;
  // Without a hero controller on this object there is no dead flag to obey.
  if (Ref<HeroController> hero = sceneObject().getComponent<HeroController>();
      hero && hero->IsDead()) {
    return;
  }
  const glm::vec3 enemyAt = closest->worldPosition();
  // A distance equal to the range still counts as within it: at range 5, 5.0 is focused and 5.1 is
  // not. Beyond it only the flag is cleared.
  if (Distance(sceneObject().worldPosition(), enemyAt) > static_cast<float>(range)) {
    enemyInRange = false;
    return;
  }
  if (turnToIt) faceUpright(sceneObject(), enemyAt);
  enemyInRange = true;
  focusedEnemy = closest;
}

void registerEnemyFocus(Registry& registry) {
  registry.kind<EnemyFocus>("DusmanaBak")
      .field("range", &EnemyFocus::range)
      .field("see", &EnemyFocus::enemyInRange)
      .field("Dusman", &EnemyFocus::focusedEnemy)
      .operation("DusmanaBaksin", &EnemyFocus::FaceNearestEnemy)
      .operation("HorseEnemyHealthShow", &EnemyFocus::FocusNearestEnemy);
}

}  // namespace tervanel
