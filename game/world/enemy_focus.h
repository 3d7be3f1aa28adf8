#pragma once
// The hero's enemy focus, on the hero's object: at every melee attack the
// character kit calls FaceNearestEnemy, which turns the hero to the nearest
// enemy ("Enemy" tag) within `range` and makes it the focused enemy whose
// health the enemy bar (EnemyHealthBar) shows. FocusNearestEnemy focuses
// without turning, for attacks made on horseback.

#include <glm/vec3.hpp>

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;

class EnemyFocus : public Component {
 public:
  int range = 5;              // focus distance, compared as a real number
  bool enemyInRange = false;  // an enemy was within range at the last selection
  ObjectHandle focusedEnemy;  // the last enemy found within range; kept when none is

  // The nearest active enemy anywhere in the scene (the first listed wins a
  // tie), or empty.
  ObjectHandle FindClosestEnemy() const;
  void FaceNearestEnemy();
  void FocusNearestEnemy();
  static float Distance(glm::vec3 a, glm::vec3 b);

 protected:
  void onStart() override;

 private:
  void select(bool turnToIt);
};

void registerEnemyFocus(Registry& registry);

}  // namespace tervanel
