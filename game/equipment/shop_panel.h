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
  bool Yay2 = false;
  bool Klc1 = false;
  bool Klc2 = false;
  bool Klc3 = false;
  bool Klc4 = false;
  bool Klc5 = false;
  bool Klc6 = false;
  bool Klc7 = false;
  bool Klc8 = false;
  bool Klc9 = false;
  bool Kalkan1 = false;
  bool Kalkan2 = false;
  bool Kalkan3 = false;
  bool Kalkan4 = false;
  bool Kalkan5 = false;
  bool Kalkan6 = false;
  bool Kalkan7 = false;
  bool Bozkurt = false;
  bool Sifa = false;
  bool Ok = false;

  // Lock overlays of the items not yet owned.
  ObjectHandle Kilit2;
  ObjectHandle Kilit3;
  ObjectHandle Kilit4;
  ObjectHandle Kilit5;
  ObjectHandle Kilit6;
  ObjectHandle Kilit7;
  ObjectHandle Kilit8;
  ObjectHandle Kilit9;
  ObjectHandle Kilit10;
  ObjectHandle Kilit11;
  ObjectHandle Kilit12;
  ObjectHandle Kilit13;
  ObjectHandle Kilit14;
  ObjectHandle Kilit15;
  ObjectHandle Kilit16;
  ObjectHandle KilitYay;

  // Select and buy buttons: group 1 swords 1-5, potion and arrows; group 2
  // shields 1-5, second bow and wolf; group 3 swords 6-9 and shields 6-7.
  ObjectHandle SecimButton;
  ObjectHandle SatinAlButton;
  ObjectHandle SecimButton2;
  ObjectHandle SatinAlButton2;
  ObjectHandle SecimButton3;
  ObjectHandle SatinAlButton3;

  // Found on start: the first of each kind in the scene.
  Ref<MoneyManager> theMM;
  Ref<PotionManager> theCM;
  Ref<ArrowManager> theAM;

  void Kilic1Sec();
  void Kilic2Sec();
  void Kilic3Sec();
  void Kilic4Sec();
  void Kilic5Sec();
  void Kilic6Sec();
  void Kilic7Sec();
  void Kilic8Sec();
  void Kilic9Sec();
  void Kalkan1Sec();
  void Kalkan2Sec();
  void Kalkan3Sec();
  void Kalkan4Sec();
  void Kalkan5Sec();
  void Kalkan6Sec();
  void Kalkan7Sec();
  void Yay2Sec();
  void BozkurtSec();
  void SifaSec();
  void OkSec();
  // Buys the current item.
  void SatınAl();
  // Equips the current item.
  void Secim();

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
