/*
 * Runs the shop from one item table that supplies flags, keys, prices, overlays and even the
 * registered names. A tap reaches select(), which marks one item as current and shows the select
 * or buy button of its group. Buy and Select later walk the items, act on the marked one through
 * buy() or equip(), and save the settings. Ownership and equipment are separate keys: buying sets
 * the first, and equipping requires it before writing the second. onStart must run before a
 * purchase, because it finds the managers that take the gold and receive potions and arrows.
 */
#include "game/equipment/shop_panel.h"

#include <string>

#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/world.h"
#include "game/progress/arrow_manager.h"
#include "game/progress/money_manager.h"
#include "game/progress/potion_manager.h"
#include "game/progress/progress_keys.h"

namespace tervanel {
namespace {

using E = ShopPanel;

// Items in the order of their flags.
enum Item : int {
  // The values index kItems, so a new item needs its row at the same position in that table.
  kBow2,
  kSword1,
  kSword2,
  kSword3,
  kSword4,
  kSword5,
  kSword6,
  kSword7,
  kSword8,
  kSword9,
  kShield1,
  kShield2,
  kShield3,
  kShield4,
  kShield5,
  kShield6,
  kShield7,
  kWolf,
  kHealingPotion,
  kArrowBundle,
  // Also the declared length of kItems and kCheckOrder. Extra rows fail to compile, but a missing
  // row is silently filled with nulls and zeros.
  kItemCount
};

// Decides which keys equip() writes and, for items without an ownership key, which supply
// handOver() fills.
enum class Kind { Sword, Shield, Bow, Wolf, Potion, Arrows };

struct ShopItem {
  const char* flagName;
  bool E::*flag;
  const char* selectName;
  void (E::*selectOp)();
  Kind kind;
  // Counted from 1; equip() compares it with the position in the key list.
  int number;             // of the sword or shield
  const char* ownedKey;   // null for potions and arrows
  ObjectHandle E::*lock;  // null: no overlay
  // Index into kGroups, so 0 stands for the first pair of buttons, selectButton and buyButton.
  int group;              // 0, 1 or 2
  // Buy() skips items priced 0. These are the first sword and first shield, which onStart marks as
  // owned.
  int price;              // 0: not sold
};

// Lockable items in this order are also the order the start step updates the overlays in.
constexpr ShopItem kItems[kItemCount] = {
    {"Yay2", &E::bow2, "Yay2Sec", &E::SelectBow2, Kind::Bow, 0, "Yay2Acik", &E::bowLock, 1, 50},
    {"Klc1", &E::sword1, "Kilic1Sec", &E::SelectSword1, Kind::Sword, 1, "Kilic1Acik", nullptr, 0,
     0},
    {"Klc2", &E::sword2, "Kilic2Sec", &E::SelectSword2, Kind::Sword, 2, "Kilic2Acik", &E::lock2, 0,
     50},
    {"Klc3", &E::sword3, "Kilic3Sec", &E::SelectSword3, Kind::Sword, 3, "Kilic3Acik", &E::lock3, 0,
     100},
    {"Klc4", &E::sword4, "Kilic4Sec", &E::SelectSword4, Kind::Sword, 4, "Kilic4Acik", &E::lock4, 0,
     150},
    {"Klc5", &E::sword5, "Kilic5Sec", &E::SelectSword5, Kind::Sword, 5, "Kilic5Acik", &E::lock5, 0,
     250},
    {"Klc6", &E::sword6, "Kilic6Sec", &E::SelectSword6, Kind::Sword, 6, "Kilic6Acik", &E::lock13, 2,
     5},
    {"Klc7", &E::sword7, "Kilic7Sec", &E::SelectSword7, Kind::Sword, 7, "Kilic7Acik", &E::lock14, 2,
     10},
    {"Klc8", &E::sword8, "Kilic8Sec", &E::SelectSword8, Kind::Sword, 8, "Kilic8Acik", &E::lock15, 2,
     20},
    {"Klc9", &E::sword9, "Kilic9Sec", &E::SelectSword9, Kind::Sword, 9, "Kilic9Acik", &E::lock16, 2,
     30},
    {"Kalkan1", &E::shield1, "Kalkan1Sec", &E::SelectShield1, Kind::Shield, 1, "Kalkan1Acik",
     nullptr, 1, 0},
    {"Kalkan2", &E::shield2, "Kalkan2Sec", &E::SelectShield2, Kind::Shield, 2, "Kalkan2Acik",
     &E::lock6, 1, 30},
    {"Kalkan3", &E::shield3, "Kalkan3Sec", &E::SelectShield3, Kind::Shield, 3, "Kalkan3Acik",
     &E::lock7, 1, 60},
    {"Kalkan4", &E::shield4, "Kalkan4Sec", &E::SelectShield4, Kind::Shield, 4, "Kalkan4Acik",
     &E::lock8, 1, 100},
    {"Kalkan5", &E::shield5, "Kalkan5Sec", &E::SelectShield5, Kind::Shield, 5, "Kalkan5Acik",
     &E::lock9, 1, 200},
    {"Kalkan6", &E::shield6, "Kalkan6Sec", &E::SelectShield6, Kind::Shield, 6, "Kalkan6Acik",
     &E::lock11, 2, 5},
    {"Kalkan7", &E::shield7, "Kalkan7Sec", &E::SelectShield7, Kind::Shield, 7, "Kalkan7Acik",
     &E::lock12, 2, 15},
    {"Bozkurt", &E::wolf, "BozkurtSec", &E::SelectWolf, Kind::Wolf, 0, "BozkurtAcik", &E::lock10, 1,
     250},
    {"Sifa", &E::healingPotion, "SifaSec", &E::SelectPotion, Kind::Potion, 0, nullptr, nullptr, 0,
     3},
    {"Ok", &E::arrowBundle, "OkSec", &E::SelectArrows, Kind::Arrows, 0, nullptr, nullptr, 0, 2},
};

// Buying and equipping test the items in this order: swords, shields, the
// second bow, the wolf, then the potion and the arrows.
constexpr Item kCheckOrder[kItemCount] = {
    kSword1,  kSword2,  kSword3,  kSword4,  kSword5,        kSword6,     kSword7,
    kSword8,  kSword9,  kShield1, kShield2, kShield3,       kShield4,    kShield5,
    kShield6, kShield7, kBow2,    kWolf,    kHealingPotion, kArrowBundle};

// These keys record what is equipped, unlike the ones ending in "Acik", which record ownership.
// Sword n is at index n - 1.
constexpr const char* kSwordKeys[] = {"Kilic1", "Kilic2", "Kilic3", "Kilic4", "Kilic5",
                                      "Kilic6", "Kilic7", "Kilic8", "Kilic9"};
constexpr const char* kShieldKeys[] = {"Kalkan1", "Kalkan2", "Kalkan3", "Kalkan4",
                                       "Kalkan5", "Kalkan6", "Kalkan7"};

constexpr int kPotionsPerSale = 1;
// One sale costs the row's price of 2 and passes 50 to AddArrow.
constexpr int kArrowsPerSale = 50;

struct ButtonGroup {
  ObjectHandle E::*select;
  ObjectHandle E::*buy;
};
// Indexed by ShopItem::group, so the order must match the numbers in kItems.
constexpr ButtonGroup kGroups[] = {{&E::selectButton, &E::buyButton},
                                   {&E::selectButton2, &E::buyButton2},
                                   {&E::selectButton3, &E::buyButton3}};

// Shared by the start check and the registration, so a reference added to the table is both bound
// and checked.
struct ObjectField {
  const char* name;
  ObjectHandle E::*member;
};
// The scene must set every one of these.
constexpr ObjectField kObjectFields[] = {
    {"Kilit2", &E::lock2},
    {"Kilit3", &E::lock3},
    {"Kilit4", &E::lock4},
    {"Kilit5", &E::lock5},
    {"Kilit6", &E::lock6},
    {"Kilit7", &E::lock7},
    {"Kilit8", &E::lock8},
    {"Kilit9", &E::lock9},
    {"Kilit10", &E::lock10},
    {"Kilit11", &E::lock11},
    {"Kilit12", &E::lock12},
    {"Kilit13", &E::lock13},
    {"Kilit14", &E::lock14},
    {"Kilit15", &E::lock15},
    {"Kilit16", &E::lock16},
    {"KilitYay", &E::bowLock},
    {"SecimButton", &E::selectButton},
    {"SatinAlButton", &E::buyButton},
    {"SecimButton2", &E::selectButton2},
    {"SatinAlButton2", &E::buyButton2},
    {"SecimButton3", &E::selectButton3},
    {"SatinAlButton3", &E::buyButton3},
};

// Shows or hides an authored object; a reference left empty is skipped (the
// start step has reported it).
void setShown(const ObjectHandle& handle, bool shown) {
  if (SceneObject* object = handle.get()) object->setActive(shown);
}

}  // namespace

// Brings the panel to its starting state: buttons hidden, managers found, starter items owned and
// overlays matched to the stored ownership. Missing references are logged at the end and the panel
// keeps working without them.
void ShopPanel::onStart() {
  SettingsStore& settings = world().settings();
  // This save comes before the two ownership keys set below, so those are stored with a later
  // save, such as the one ending Buy() or Select().
  settings.save();
  for (const ButtonGroup& group : kGroups) {
    setShown(this->*group.select, false);
    setShown(this->*group.buy, false);
  }
  moneyManager = world().findFirst<MoneyManager>();
  potionManager = world().findFirst<PotionManager>();
  arrowManager = world().findFirst<ArrowManager>();
  // The starter sword and shield have no price, so this is how they become owned; without it
  // equip() would refuse them.
  settings.set("Kilic1Acik", 1);
  settings.set("Kalkan1Acik", 1);
  // Time runs at normal speed here, whatever scale was in force before.
  world().setTimeScale(1.0f);
  for (const ShopItem& item : kItems) {
    // Skips the starter items, the potion and the arrows. The last two have a null ownedKey as
    // well, so this test also keeps null out of the lookup below.
    if (!item.lock) continue;
    setShown(this->*item.lock, !keys::isSet(settings.get(item.ownedKey)));
  }

  for (const ObjectField& field : kObjectFields) {
    if (!(this->*field.member)) {
      world().log().error(std::string("EnvanterSecim.") + field.name + " is not set.");
    }
  }
  if (!moneyManager)
    world().log().error("EnvanterSecim found no MoneyManager: nothing can be bought.");
}

// Makes one item current and sets the two buttons of its group. Tapping the unowned sword 6, for
// example, uses kGroups[2]: selectButton3 is hidden and buyButton3 shown. The other groups'
// buttons are left as they were, which is why buy() and equip() check ownership again.
void ShopPanel::select(int item) {
  // Clearing the other flags in the same pass keeps them one-hot, so Buy() and Select() find a
  // single item.
  for (int i = 0; i < kItemCount; ++i) this->*kItems[i].flag = i == item;
  const ShopItem& chosen = kItems[item];
  const ButtonGroup& group = kGroups[chosen.group];
  if (!chosen.ownedKey) {
    // Potions and arrows are only ever bought.
    setShown(this->*group.select, false);
    setShown(this->*group.buy, true);
    return;
  }
  const bool owned = keys::isSet(world().settings().get(chosen.ownedKey));
  setShown(this->*group.select, owned);
  setShown(this->*group.buy, !owned);
}

// The flags are registered fields and could be set from outside; with several set, items earlier
// in kCheckOrder would draw on the gold first. The save runs even when nothing was bought.
void ShopPanel::Buy() {
  for (Item item : kCheckOrder) {
    if (kItems[item].price > 0 && this->*kItems[item].flag) buy(item);
  }
  world().settings().save();
}

// Every check comes before the gold is taken, so a refused purchase changes neither money nor
// buttons.
void ShopPanel::buy(int index) {
  const ShopItem& item = kItems[index];
  MoneyManager* money = moneyManager.get();
  // Gold equal to the price is enough: 50 buys the second bow, 49 does not.
  if (!money || money->currentGold < item.price) return;
  const ObjectHandle& buyButton = this->*kGroups[item.group].buy;
  if (!item.ownedKey) {
    // The goods are handed over before payment, so a scene without the matching manager costs the
    // player nothing.
    if (!handOver(item.kind == Kind::Potion)) return;
    money->ReduceMoney(item.price);
    // The potion or arrows must be tapped again to bring this button back.
    setShown(buyButton, false);
    return;
  }
  // The buy button of an owned item is hidden, but one of another group may
  // still be showing: an item is never paid for twice.
  SettingsStore& settings = world().settings();
  if (keys::isSet(settings.get(item.ownedKey))) return;
  money->ReduceMoney(item.price);
  settings.set(item.ownedKey, 1);
  // The lock pointer is used without a null test. That holds because each row with both an
  // ownership key and a price above 0 names an overlay; a new row of that sort must do so too.
  setShown(this->*item.lock, false);
  // The select button is not shown here; it appears when the item is tapped again and select()
  // finds it owned.
  setShown(buyButton, false);
}

// Returns true once the supply has been increased, which is buy()'s signal to take the gold.
bool ShopPanel::handOver(bool potion) {
  if (potion) {
    PotionManager* potions = potionManager.get();
    if (!potions) {
      world().log().error("EnvanterSecim found no CanManager: the potion is not sold.");
      return false;
    }
    potions->AddPotions(kPotionsPerSale);
    return true;
  }
  ArrowManager* arrows = arrowManager.get();
  if (!arrows) {
    world().log().error("EnvanterSecim found no ArrowManager: the arrows are not sold.");
    return false;
  }
  arrows->AddArrow(kArrowsPerSale);
  return true;
}

// The ownedKey test leaves out potions and arrows, so equip() can look the key up without a null
// check.
void ShopPanel::Select() {
  for (Item item : kCheckOrder) {
    if (kItems[item].ownedKey && this->*kItems[item].flag) equip(item);
  }
  world().settings().save();
}

// Writes the choice to the settings, where other components read it; nothing is put in the hero's
// hands here.
void ShopPanel::equip(int index) {
  const ShopItem& item = kItems[index];
  SettingsStore& settings = world().settings();
  // The select button of an unowned item is hidden, but one of another group
  // may still be showing: an item is never equipped before it is bought.
  if (!keys::isSet(settings.get(item.ownedKey))) return;
  switch (item.kind) {
    case Kind::Sword:
      // Rewrites the whole family so that one sword stays equipped: for sword 3, "Kilic3" becomes
      // 1 and the other eight 0. The limit must match the length of kSwordKeys.
      for (int n = 1; n <= 9; ++n) settings.set(kSwordKeys[n - 1], n == item.number ? 1 : 0);
      break;
    case Kind::Shield:
      for (int n = 1; n <= 7; ++n) settings.set(kShieldKeys[n - 1], n == item.number ? 1 : 0);
      break;
    case Kind::Bow:
      // The first bow has no row in the shop, so equipping the second is the one bow change made
      // here.
      settings.set("Yay1", 0);
      settings.set("Yay2", 1);
      break;
    case Kind::Wolf:
      // The wolf has no alternatives, so there is no other key to clear.
      settings.set("Bozkurt", 1);
      break;
    // Select() filters these out; the cases complete the switch and leave before the button and
    // save steps.
    case Kind::Potion:
    case Kind::Arrows:
      return;
  }
  // The item is now equipped, so its button goes until the next tap.
  setShown(this->*kGroups[item.group].select, false);
  settings.save();
}

// The Select methods take no argument because ShopItem::selectOp needs one plain signature for
// registration. Each passes its own index to select().
void ShopPanel::SelectSword1() {
  select(kSword1);
}
void ShopPanel::SelectSword2() {
  select(kSword2);
}
void ShopPanel::SelectSword3() {
  select(kSword3);
}
void ShopPanel::SelectSword4() {
  select(kSword4);
}
void ShopPanel::SelectSword5() {
  select(kSword5);
}
void ShopPanel::SelectSword6() {
  select(kSword6);
}
void ShopPanel::SelectSword7() {
  select(kSword7);
}
void ShopPanel::SelectSword8() {
  select(kSword8);
}
void ShopPanel::SelectSword9() {
  select(kSword9);
}
void ShopPanel::SelectShield1() {
  select(kShield1);
}
void ShopPanel::SelectShield2() {
  select(kShield2);
}
void ShopPanel::SelectShield3() {
  select(kShield3);
}
void ShopPanel::SelectShield4() {
  select(kShield4);
}
void ShopPanel::SelectShield5() {
  select(kShield5);
}
void ShopPanel::SelectShield6() {
  select(kShield6);
}
void ShopPanel::SelectShield7() {
  select(kShield7);
}
void ShopPanel::SelectBow2() {
  select(kBow2);
}
void ShopPanel::SelectWolf() {
  select(kWolf);
}
void ShopPanel::SelectPotion() {
  select(kHealingPotion);
}
void ShopPanel::SelectArrows() {
  select(kArrowBundle);
}

// Names come from the same tables the logic uses, so a new item needs no extra line here beyond
// its flag and Select method being named in its row.
void registerShopPanel(Registry& registry) {
  auto kind = registry.kind<ShopPanel>("EnvanterSecim");
  for (const ShopItem& item : kItems) kind.field(item.flagName, item.flag);
  for (const ObjectField& field : kObjectFields) kind.field(field.name, field.member);
  for (const ShopItem& item : kItems) kind.operation(item.selectName, item.selectOp);
  // The first name contains a dotless ı, so callers must spell it exactly and the file's encoding
  // must be kept.
  kind.operation("SatınAl", &ShopPanel::Buy).operation("Secim", &ShopPanel::Select);
}

}  // namespace tervanel
