#pragma once
// The enemy health bar, on the interface: every 0.25 s (from 1 s after
// start) it shows its panel while an enemy is focused by the hero's
// EnemyFocus, and sets the fill's horizontal scale to that enemy's health
// fraction.

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class EnemyFocus;
class HealthComponent;
class Image;
class Registry;

class EnemyHealthBar : public Component {
 public:
  // Operations it schedules on itself.
  static inline const OperationName<EnemyHealthBar> kRefreshBar{"EnemyHeal"};
  static inline const OperationName<EnemyHealthBar> kFindFocus{"Takip"};
  Ref<Image> barFill;             // the bar's fill image
  float healthPercentage = 0.0f;  // the fraction last shown
  Ref<HealthComponent> target;    // the focused enemy's health, as found at the last check
  Ref<EnemyFocus> player;         // the hero's focus; found at start and again at 0.1 s
  ObjectHandle barPanel;          // the bar's panel, shown and hidden as a whole

  void RefreshBar();
  void FindFocus();

 protected:
  void onStart() override;

 private:
  float fractionOf(const HealthComponent& health);

  bool reportedNoFocus_ = false;
  ComponentHandle reportedNoMaximum_;  // the enemy health last logged for a maximum of 0
};

void registerEnemyHealthBar(Registry& registry);

}  // namespace tervanel
