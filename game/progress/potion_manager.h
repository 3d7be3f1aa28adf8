#pragma once
// Healing potions: the count, its displays and drinking one; in a level also
// the selected shield's raise of the hero's maximum health.

#include <cstdint>

#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/stores.h"

namespace tervanel {

class Text;
class Registry;

class PotionManager : public Component {
 public:
  // Operations it schedules on itself.
  static inline const OperationName<PotionManager> kAddShieldHealth{"KalkanaGoreCanEkle"};
  Ref<Text> potionText;   // may be empty
  Ref<Text> potionText2;  // may be empty
  ProtectedInt potions;
  ObjectHandle Player;      // the hero, found at start outside the menu
  ObjectHandle barsObject;  // may be empty; carries the level's LevelBars

  void AddPotions(int goToAdd);
  void ReducePotions(int goToReduce);
  // Drinks a potion: refills the hero's health.
  void DrinkPotion();
  // Raises the hero's maximum health by the selected shield's percentage.
  void AddShieldHealth();

 protected:
  void onStart() override;

 private:
  void load();
  void change(std::int64_t delta);
  void refreshDisplays();
  void showHudText(const char* text);

  bool loaded_ = false;
};

void registerPotionManager(Registry& registry);

}  // namespace tervanel
