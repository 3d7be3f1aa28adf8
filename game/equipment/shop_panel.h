#pragma once
// The shop panel: the player taps an item, then selects it (owned) or buys it
// (not owned). Ownership and the equipped choice live in the plain store;
// potions and arrows go to their supplies.

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;
class MoneyManager;
class PotionManager;
class ArrowManager;

class ShopPanel : public Component {
 public:
  // The current item, one-hot; all false: none.
  bool bow2 = false;
  bool sword1 = false;
  bool sword2 = false;
  bool sword3 = false;
  bool sword4 = false;
  bool sword5 = false;
  bool sword6 = false;
  bool sword7 = false;
  bool sword8 = false;
  bool sword9 = false;
  bool shield1 = false;
  bool shield2 = false;
  bool shield3 = false;
  bool shield4 = false;
  bool shield5 = false;
  bool shield6 = false;
  bool shield7 = false;
  bool wolf = false;
  bool healingPotion = false;
  bool arrowBundle = false;

  // Lock overlays of the items not yet owned.
  ObjectHandle lock2;
  ObjectHandle lock3;
  ObjectHandle lock4;
  ObjectHandle lock5;
  ObjectHandle lock6;
  ObjectHandle lock7;
  ObjectHandle lock8;
  ObjectHandle lock9;
  ObjectHandle lock10;
  ObjectHandle lock11;
  ObjectHandle lock12;
  ObjectHandle lock13;
  ObjectHandle lock14;
  ObjectHandle lock15;
  ObjectHandle lock16;
  ObjectHandle bowLock;

  // Select and buy buttons: group 1 swords 1-5, potion and arrows; group 2
  // shields 1-5, second bow and wolf; group 3 swords 6-9 and shields 6-7.
  ObjectHandle selectButton;
  ObjectHandle buyButton;
  ObjectHandle selectButton2;
  ObjectHandle buyButton2;
  ObjectHandle selectButton3;
  ObjectHandle buyButton3;

  // Found on start: the first of each kind in the scene.
  Ref<MoneyManager> moneyManager;
  Ref<PotionManager> potionManager;
  Ref<ArrowManager> arrowManager;

  void SelectSword1();
  void SelectSword2();
  void SelectSword3();
  void SelectSword4();
  void SelectSword5();
  void SelectSword6();
  void SelectSword7();
  void SelectSword8();
  void SelectSword9();
  void SelectShield1();
  void SelectShield2();
  void SelectShield3();
  void SelectShield4();
  void SelectShield5();
  void SelectShield6();
  void SelectShield7();
  void SelectBow2();
  void SelectWolf();
  void SelectPotion();
  void SelectArrows();
  // Buys the current item.
  void Buy();
  // Equips the current item.
  void Select();

 protected:
  void onStart() override;

 private:
  void select(int item);
  void buy(int item);
  // Adds a sold potion (or arrow bundle) to its supply; false when the scene has none.
  bool handOver(bool potion);
  void equip(int item);
};

void registerShopPanel(Registry& registry);

}  // namespace tervanel
