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
  see = false;
}

ObjectHandle EnemyFocus::FindClosestEnemy() const {
  return world().findNearestWithTag("Enemy", sceneObject().worldPosition());
}

void EnemyFocus::DusmanaBaksin() {
  select(true);
}

void EnemyFocus::HorseEnemyHealthShow() {
  select(false);
}

void EnemyFocus::select(bool turnToIt) {
  const ObjectHandle closest = FindClosestEnemy();
  if (!closest) return;
  // Without a hero controller on this object there is no dead flag to obey.
  if (Ref<HeroController> hero = sceneObject().getComponent<HeroController>();
      hero && hero->IsDead()) {
    return;
  }
  const glm::vec3 enemyAt = closest->worldPosition();
  if (Distance(sceneObject().worldPosition(), enemyAt) > static_cast<float>(range)) {
    see = false;
    return;
  }
  if (turnToIt) faceUpright(sceneObject(), enemyAt);
  see = true;
  Dusman = closest;
}

void registerEnemyFocus(Registry& registry) {
  registry.kind<EnemyFocus>("DusmanaBak")
      .field("range", &EnemyFocus::range)
      .field("see", &EnemyFocus::see)
      .field("Dusman", &EnemyFocus::Dusman)
      .operation("DusmanaBaksin", &EnemyFocus::DusmanaBaksin)
      .operation("HorseEnemyHealthShow", &EnemyFocus::HorseEnemyHealthShow);
}

}  // namespace tervanel
