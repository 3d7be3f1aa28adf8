/*
 * Runs an equipment shop in which one table, kItems, drives selection, purchase, equipping and
 * registration. A select operation flags one item and shows either the select or the buy button of
 * its group; SatınAl then buys what is flagged, or Secim equips it. Ownership and the equipped
 * choice live as separate keys in the settings store, while gold, potions and arrows go through
 * managers that onStart looks up, so onStart has to run before anything can be bought.
 */
#include "game/equipment/envanter_secim.h"

#include <string>

#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/world.h"
#include "game/platform/localization.h"
#include "game/progress/arrow_manager.h"
#include "game/progress/can_manager.h"
#include "game/progress/money_manager.h"
#include "game/progress/progress_keys.h"

namespace tervanel {
namespace {

using E = EnvanterSecim;

// Items in the order of their flags.
enum Item : int {
  // Each value is the index of its row in kItems, so a new item needs its enumerator and its row
  // at the same position.
  kYay2,
  kKlc1,
  kKlc2,
  kKlc3,
  kKlc4,
  kKlc5,
  kKlc6,
  kKlc7,
  kKlc8,
  kKlc9,
  kKalkan1,
  kKalkan2,
  kKalkan3,
  kKalkan4,
  kKalkan5,
  kKalkan6,
  kKalkan7,
  kBozkurt,
  kSifa,
  kOk,
  // Sizes both kItems and kCheckOrder. Too few initialisers still compile: kItems would end in a
  // row of null pointers, and kCheckOrder would repeat kYay2, whose value is 0.
  kItemCount
};

// Decides which settings equip writes and, for items without an ownership key, which manager
// handOver calls.
enum class Kind { Sword, Shield, Bow, Wolf, Potion, Arrows };

// The pointers to members let the same loops reach every item's flag, overlay and operation on the
// component.
struct ShopItem {
  const char* flagName;
  bool E::*flag;
  const char* selectName;
  void (E::*selectOp)();
  Kind kind;
  // Counts from 1, as in the key names; 0 for the other kinds.
  int number;             // of the sword or shield
  const char* ownedKey;   // null for potions and arrows
  // buy uses this without a check, so a row with both an ownedKey and a price needs an overlay.
  // The two rows with a key but no overlay have price 0 and never reach buy.
  ObjectHandle E::*lock;  // null: no overlay
  int group;              // 0, 1 or 2
  int price;              // 0: not sold
};

// Lockable items in this order are also the order the start step updates the overlays in.
constexpr ShopItem kItems[kItemCount] = {
    {"Yay2", &E::Yay2, "Yay2Sec", &E::Yay2Sec, Kind::Bow, 0, "Yay2Acik", &E::KilitYay, 1, 50},
    {"Klc1", &E::Klc1, "Kilic1Sec", &E::Kilic1Sec, Kind::Sword, 1, "Kilic1Acik", nullptr, 0, 0},
    {"Klc2", &E::Klc2, "Kilic2Sec", &E::Kilic2Sec, Kind::Sword, 2, "Kilic2Acik", &E::Kilit2, 0, 50},
    {"Klc3", &E::Klc3, "Kilic3Sec", &E::Kilic3Sec, Kind::Sword, 3, "Kilic3Acik", &E::Kilit3, 0,
     100},
    {"Klc4", &E::Klc4, "Kilic4Sec", &E::Kilic4Sec, Kind::Sword, 4, "Kilic4Acik", &E::Kilit4, 0,
     150},
    {"Klc5", &E::Klc5, "Kilic5Sec", &E::Kilic5Sec, Kind::Sword, 5, "Kilic5Acik", &E::Kilit5, 0,
     250},
    {"Klc6", &E::Klc6, "Kilic6Sec", &E::Kilic6Sec, Kind::Sword, 6, "Kilic6Acik", &E::Kilit13, 2, 5},
    {"Klc7", &E::Klc7, "Kilic7Sec", &E::Kilic7Sec, Kind::Sword, 7, "Kilic7Acik", &E::Kilit14, 2,
     10},
    {"Klc8", &E::Klc8, "Kilic8Sec", &E::Kilic8Sec, Kind::Sword, 8, "Kilic8Acik", &E::Kilit15, 2,
     20},
    {"Klc9", &E::Klc9, "Kilic9Sec", &E::Kilic9Sec, Kind::Sword, 9, "Kilic9Acik", &E::Kilit16, 2,
     30},
    {"Kalkan1", &E::Kalkan1, "Kalkan1Sec", &E::Kalkan1Sec, Kind::Shield, 1, "Kalkan1Acik", nullptr,
     1, 0},
    {"Kalkan2", &E::Kalkan2, "Kalkan2Sec", &E::Kalkan2Sec, Kind::Shield, 2, "Kalkan2Acik",
     &E::Kilit6, 1, 30},
    {"Kalkan3", &E::Kalkan3, "Kalkan3Sec", &E::Kalkan3Sec, Kind::Shield, 3, "Kalkan3Acik",
     &E::Kilit7, 1, 60},
    {"Kalkan4", &E::Kalkan4, "Kalkan4Sec", &E::Kalkan4Sec, Kind::Shield, 4, "Kalkan4Acik",
     &E::Kilit8, 1, 100},
    {"Kalkan5", &E::Kalkan5, "Kalkan5Sec", &E::Kalkan5Sec, Kind::Shield, 5, "Kalkan5Acik",
     &E::Kilit9, 1, 200},
    {"Kalkan6", &E::Kalkan6, "Kalkan6Sec", &E::Kalkan6Sec, Kind::Shield, 6, "Kalkan6Acik",
     &E::Kilit11, 2, 5},
    {"Kalkan7", &E::Kalkan7, "Kalkan7Sec", &E::Kalkan7Sec, Kind::Shield, 7, "Kalkan7Acik",
     &E::Kilit12, 2, 15},
    {"Bozkurt", &E::Bozkurt, "BozkurtSec", &E::BozkurtSec, Kind::Wolf, 0, "BozkurtAcik",
     &E::Kilit10, 1, 250},
    {"Sifa", &E::Sifa, "SifaSec", &E::SifaSec, Kind::Potion, 0, nullptr, nullptr, 0, 3},
    {"Ok", &E::Ok, "OkSec", &E::OkSec, Kind::Arrows, 0, nullptr, nullptr, 0, 2},
};

// Buying and equipping test the items in this order: swords, shields, the
// second bow, the wolf, then the potion and the arrows.
constexpr Item kCheckOrder[kItemCount] = {
    kKlc1,    kKlc2,    kKlc3,    kKlc4,    kKlc5,    kKlc6,    kKlc7, kKlc8,    kKlc9, kKalkan1,
    kKalkan2, kKalkan3, kKalkan4, kKalkan5, kKalkan6, kKalkan7, kYay2, kBozkurt, kSifa, kOk};

// Number n sits at index n - 1. The loop bounds in equip, 9 and 7, have to match the lengths of
// this array and the next.
constexpr const char* kSwordKeys[] = {"Kilic1", "Kilic2", "Kilic3", "Kilic4", "Kilic5",
                                      "Kilic6", "Kilic7", "Kilic8", "Kilic9"};
constexpr const char* kShieldKeys[] = {"Kalkan1", "Kalkan2", "Kalkan3", "Kalkan4",
                                       "Kalkan5", "Kalkan6", "Kalkan7"};

constexpr int kPotionsPerSale = 1;
// The price covers the whole bundle: 2 gold buys 50 arrows.
constexpr int kArrowsPerSale = 50;

struct ButtonGroup {
  ObjectHandle E::*select;
  ObjectHandle E::*buy;
};
// Indexed by ShopItem::group. Group 0 holds swords 1 to 5, potions and arrows; group 1 the bow,
// shields 1 to 5 and the wolf; group 2 swords 6 to 9 and shields 6 and 7.
constexpr ButtonGroup kGroups[] = {{&E::SecimButton, &E::SatinAlButton},
                                   {&E::SecimButton2, &E::SatinAlButton2},
                                   {&E::SecimButton3, &E::SatinAlButton3}};

struct ObjectField {
  const char* name;
  ObjectHandle E::*member;
};
// The scene must set every one of these.
constexpr ObjectField kObjectFields[] = {
    {"Kilit2", &E::Kilit2},
    {"Kilit3", &E::Kilit3},
    {"Kilit4", &E::Kilit4},
    {"Kilit5", &E::Kilit5},
    {"Kilit6", &E::Kilit6},
    {"Kilit7", &E::Kilit7},
    {"Kilit8", &E::Kilit8},
    {"Kilit9", &E::Kilit9},
    {"Kilit10", &E::Kilit10},
    {"Kilit11", &E::Kilit11},
    {"Kilit12", &E::Kilit12},
    {"Kilit13", &E::Kilit13},
    {"Kilit14", &E::Kilit14},
    {"Kilit15", &E::Kilit15},
    {"Kilit16", &E::Kilit16},
    {"KilitYay", &E::KilitYay},
    {"SecimButton", &E::SecimButton},
    {"SatinAlButton", &E::SatinAlButton},
    {"SecimButton2", &E::SecimButton2},
    {"SatinAlButton2", &E::SatinAlButton2},
    {"SecimButton3", &E::SecimButton3},
    {"SatinAlButton3", &E::SatinAlButton3},
};

// Shows or hides an authored object; a reference left empty is skipped (the
// start step has reported it).
void setShown(const ObjectHandle& handle, bool shown) {
  if (SceneObject* object = handle.get()) object->setActive(shown);
}

}  // namespace

void EnvanterSecim::onStart() {
  SettingsStore& settings = world().settings();
  settings.save();
  for (const ButtonGroup& group : kGroups) {
    setShown(this->*group.select, false);
    setShown(this->*group.buy, false);
  }
  theMM = world().findFirst<MoneyManager>();
  theCM = world().findFirst<CanManager>();
  theAM = world().findFirst<ArrowManager>();
  // The first sword and shield are marked as owned at every start, so they can be equipped without
  // a purchase.
  settings.set("Kilic1Acik", 1);
  settings.set("Kalkan1Acik", 1);
  world().setTimeScale(1.0f);
  for (const ShopItem& item : kItems) {
    if (!item.lock) continue;
    // The overlay shows exactly while the item is not owned.
    setShown(this->*item.lock, !keys::isSet(settings.get(item.ownedKey)));
  }

  // A missing reference is only logged; setShown skips it, and the rest of the screen keeps
  // working.
  for (const ObjectField& field : kObjectFields) {
    if (!(this->*field.member)) {
      world().log().error(std::string("EnvanterSecim.") + field.name + " is not set.");
    }
  }
  if (!theMM) world().log().error("EnvanterSecim found no MoneyManager: nothing can be bought.");
}

// Only the chosen item's group is updated; buttons of the other groups stay as they were. For
// example, Kilic7Sec passes 7, which sets Klc7, clears the other flags and picks group 2:
// SecimButton3 shows if Kilic7Acik is set, otherwise SatinAlButton3.
void EnvanterSecim::select(int item) {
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

// Flags are also scene fields, so more than one may be set before the first selection; each
// flagged item with a price is then tried in turn, against the gold left by the one before.
void EnvanterSecim::SatınAl() {
  for (Item item : kCheckOrder) {
    if (kItems[item].price > 0 && this->*kItems[item].flag) buy(item);
  }
  world().settings().save();
}

void EnvanterSecim::buy(int index) {
  const ShopItem& item = kItems[index];
  MoneyManager* money = theMM.get();
  if (!money) return;
  // Exactly the price is enough: 50 gold buys a 50 gold sword and leaves none.
  if (money->currentGold < item.price) {
    showPlayerMessage(world(), "msg_not_enough_gold");
    return;
  }
  const ObjectHandle& buyButton = this->*kGroups[item.group].buy;
  if (!item.ownedKey) {
    // Goods come before payment, so a missing manager costs the player no gold.
    if (!handOver(item.kind == Kind::Potion)) return;
    money->ReduceMoney(item.price);
    setShown(buyButton, false);
    return;
  }
  // The buy button of an owned item is hidden, but one of another group may
  // still be showing: an item is never paid for twice.
  SettingsStore& settings = world().settings();
  if (keys::isSet(settings.get(item.ownedKey))) return;
  // Payment, ownership and overlay change together here; SatınAl saves the settings once its loop
  // is done.
  money->ReduceMoney(item.price);
  settings.set(item.ownedKey, 1);
  setShown(this->*item.lock, false);
  setShown(buyButton, false);
}

// Returns true only when the goods were added, which is the caller's condition for taking the
// gold.
bool EnvanterSecim::handOver(bool potion) {
  if (potion) {
    CanManager* potions = theCM.get();
    if (!potions) {
      world().log().error("EnvanterSecim found no CanManager: the potion is not sold.");
      return false;
    }
    potions->AddCan(kPotionsPerSale);
    return true;
  }
  ArrowManager* arrows = theAM.get();
  if (!arrows) {
    world().log().error("EnvanterSecim found no ArrowManager: the arrows are not sold.");
    return false;
  }
  arrows->AddArrow(kArrowsPerSale);
  return true;
}

// Potions and arrows are passed over by their null ownedKey, which equip would otherwise hand to
// the settings store.
void EnvanterSecim::Secim() {
  for (Item item : kCheckOrder) {
    if (kItems[item].ownedKey && this->*kItems[item].flag) equip(item);
  }
  world().settings().save();
}

void EnvanterSecim::equip(int index) {
  const ShopItem& item = kItems[index];
  SettingsStore& settings = world().settings();
  // The select button of an unowned item is hidden, but one of another group
  // may still be showing: an item is never equipped before it is bought.
  if (!keys::isSet(settings.get(item.ownedKey))) return;
  switch (item.kind) {
    case Kind::Sword:
      // Writes all nine keys so that one sword at most is equipped: number 3 sets Kilic3 to 1 and
      // the other eight to 0.
      for (int n = 1; n <= 9; ++n) settings.set(kSwordKeys[n - 1], n == item.number ? 1 : 0);
      break;
    case Kind::Shield:
      for (int n = 1; n <= 7; ++n) settings.set(kShieldKeys[n - 1], n == item.number ? 1 : 0);
      break;
    case Kind::Bow:
      settings.set("Yay1", 0);
      settings.set("Yay2", 1);
      break;
    case Kind::Wolf:
      // The wolf replaces nothing, so no other key is cleared.
      settings.set("Bozkurt", 1);
      break;
    case Kind::Potion:
    case Kind::Arrows:
      return;
  }
  // Hidden once equipped; selecting the item again brings the button back.
  setShown(this->*kGroups[item.group].select, false);
  settings.save();
}

// This and the following operations bind one item each, because a scene calls them by name and
// select needs an index.
void EnvanterSecim::Kilic1Sec() {
  select(kKlc1);
}
void EnvanterSecim::Kilic2Sec() {
  select(kKlc2);
}
void EnvanterSecim::Kilic3Sec() {
  select(kKlc3);
}
void EnvanterSecim::Kilic4Sec() {
  select(kKlc4);
}
void EnvanterSecim::Kilic5Sec() {
  select(kKlc5);
}
void EnvanterSecim::Kilic6Sec() {
  select(kKlc6);
}
void EnvanterSecim::Kilic7Sec() {
  select(kKlc7);
}
void EnvanterSecim::Kilic8Sec() {
  select(kKlc8);
}
void EnvanterSecim::Kilic9Sec() {
  select(kKlc9);
}
void EnvanterSecim::Kalkan1Sec() {
  select(kKalkan1);
}
void EnvanterSecim::Kalkan2Sec() {
  select(kKalkan2);
}
void EnvanterSecim::Kalkan3Sec() {
  select(kKalkan3);
}
void EnvanterSecim::Kalkan4Sec() {
  select(kKalkan4);
}
void EnvanterSecim::Kalkan5Sec() {
  select(kKalkan5);
}
void EnvanterSecim::Kalkan6Sec() {
  select(kKalkan6);
}
void EnvanterSecim::Kalkan7Sec() {
  select(kKalkan7);
}
void EnvanterSecim::Yay2Sec() {
  select(kYay2);
}
void EnvanterSecim::BozkurtSec() {
  select(kBozkurt);
}
void EnvanterSecim::SifaSec() {
  select(kSifa);
}
void EnvanterSecim::OkSec() {
  select(kOk);
}

void registerEnvanterSecim(Registry& registry) {
  auto kind = registry.kind<EnvanterSecim>("EnvanterSecim");
  // Flags, overlays and select operations take their names from the tables, so editing a string
  // there changes what scene files must say.
  for (const ShopItem& item : kItems) kind.field(item.flagName, item.flag);
  for (const ObjectField& field : kObjectFields) kind.field(field.name, field.member);
  for (const ShopItem& item : kItems) kind.operation(item.selectName, item.selectOp);
  // The first name contains a dotless ı, and scene files have to spell it the same way.
  kind.operation("SatınAl", &EnvanterSecim::SatınAl).operation("Secim", &EnvanterSecim::Secim);
}

}  // namespace tervanel
