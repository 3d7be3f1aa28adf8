#pragma once
// The hero's weapon loadout in a level: grants the selected sword and shield
// and the bow to the hero's inventory, equips either sword and shield or the
// bow, and follows riding and swimming. It sits on the weapon-switch button,
// whose picture and input it drives. The class-wide flags `Mount` and
// `Swimmming` are WeaponFlags (game/platform/riding.h).

#include <string>

#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/sequence.h"

namespace tervanel {

class ItemManager;
class Registry;
class World;
struct WeaponFlags;

class WeaponLoadout : public Component {
 public:
  // Operations it schedules on itself.
  static inline const OperationName<WeaponLoadout> kEnableButton{"BtnUse"};
  static inline const OperationName<WeaponLoadout> kSelectWeapons{"SilahSec"};
  static inline const OperationName<WeaponLoadout> kAddBow{"OkEkle"};
  static inline const OperationName<WeaponLoadout> kAddSword{"KilicEkle"};
  static inline const OperationName<WeaponLoadout> kAddShield{"KalkanEkle"};
  static inline const OperationName<WeaponLoadout> kSelectShield{"KalkanSec"};
  static inline const OperationName<WeaponLoadout> kActivateBow{"BowActivate"};
  ObjectHandle Player;  // the hero with the scene's ItemManager; set on load and start
  int id = 0;           // item id of the next grant
  int amount = 0;       // amount of the next grant
  bool autoEquip = false;
  ObjectHandle BowUi;         // shown while the bow is in hand
  ObjectHandle SwordUi;       // shown while the sword is in hand
  ObjectHandle ActionButton;  // may be empty; shown on mounting
  bool addAtStart = false;
  std::string swordPicture;  // button picture while the bow is in hand
  std::string bowPicture;    // button picture while the sword is in hand
  ObjectHandle Water;        // the scene's "Water", found on load; may be empty

  void Started();
  void AddWeapons();
  void AddSword();
  void AddBow();
  void AddShield();
  void AddArrow();
  void SelectWeapons();
  void SelectSword(float Time);
  void SelectWeaponsAfter(float Time);
  void SelectShield();
  void SelectBow();
  void RemoveWeapons();
  void BowActivate();
  void SwitchWeapons();
  void EnableButton();
  void MountUp();
  void Dismount();
  static void AllRemove(World& world);
  static void AllAdd(World& world);

  bool swordInHand() const { return sword; }
  bool bowInHand() const { return bow; }

 protected:
  void onLoad() override;
  void onStart() override;

 private:
  void selectSword();
  Sequence selectSwordAfter(float seconds);
  void selectionToItemIds();
  void findPlayer();
  ItemManager* items() const;
  WeaponFlags& flags() const;
  void equipSword(bool autoEquipSword);
  void showWeaponUi(bool swordUi);
  void setButtonPicture(const std::string& picture);
  void setLayerOfWater(const char* layerName);

  bool sword = false;
  bool bow = false;
  int swordId_ = 0;
  int shieldId_ = 0;
};

void registerWeaponLoadout(Registry& registry);

}  // namespace tervanel
