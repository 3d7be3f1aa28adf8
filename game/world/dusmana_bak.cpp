/*
 * Picks the nearest tagged enemy on request and keeps the outcome in see and Dusman for other
 * components to read. Both operations run through select and differ only in whether the hero is
 * turned. Nothing here polls, so that outcome is only as fresh as the last call.
 */
#include "game/world/dusmana_bak.h"

#include <glm/geometric.hpp>

#include "game/platform/character.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"
#include "game/world/face_point.h"

namespace tervanel {

float DusmanaBak::Distance(glm::vec3 a, glm::vec3 b) {
  return glm::distance(a, b);
}

void DusmanaBak::onStart() {
  see = false;
}

ObjectHandle DusmanaBak::FindClosestEnemy() const {
  return world().findNearestWithTag("Enemy", sceneObject().worldPosition());
}

void DusmanaBak::DusmanaBaksin() {
  select(true);
}

void DusmanaBak::HorseEnemyHealthShow() {
  select(false);
}

void DusmanaBak::select(bool turnToIt) {
  const ObjectHandle closest = FindClosestEnemy();
  if (!closest) return;
  // Without a hero controller on this object there is no dead flag to obey.
  if (Ref<HeroController> hero = sceneObject().getComponent<HeroController>();
      hero && hero->IsDead()) {
    return;
  }
  const glm::vec3 enemyAt = closest->worldPosition();
  // The limit is inclusive: with range 5, an enemy at exactly 5.0 is focused, while one at 5.1
  // clears see but leaves Dusman on the enemy focused earlier.
  if (Distance(sceneObject().worldPosition(), enemyAt) > static_cast<float>(range)) {
    see = false;
    return;
  }
  if (turnToIt) faceUpright(sceneObject(), enemyAt);
  see = true;
  Dusman = closest;
}

void registerDusmanaBak(Registry& registry) {
  registry.kind<DusmanaBak>("DusmanaBak")
      .field("range", &DusmanaBak::range)
      .field("see", &DusmanaBak::see)
      .field("Dusman", &DusmanaBak::Dusman)
      .operation("DusmanaBaksin", &DusmanaBak::DusmanaBaksin)
      .operation("HorseEnemyHealthShow", &DusmanaBak::HorseEnemyHealthShow);
}

}  // namespace tervanel
