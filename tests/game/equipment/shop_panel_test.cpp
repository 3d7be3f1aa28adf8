/*
 * Checks the shop panel from start to purchase and equipping, with the scene built as JSON and the
 * stores filled before it loads. A tap on an item makes it the single current item and sets the
 * select or buy button of its group; those buttons then act on the current item, whichever group
 * they stand in. Buying needs the MoneyManager, and potions and arrows also need their own
 * managers. Items, locks and prices come from one table from which most parameterised cases are
 * generated. Save counts are measured from just before an action, since opening the panel saves
 * too.
 */
#include "game/equipment/shop_panel.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/game_fixture.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "game/progress/money_manager.h"

namespace tervanel {
namespace {

using nlohmann::json;
using ::tervanel::testing::GameFixture;

// One row ties together the names a single item goes by, so that a test can follow it from the tap
// through the stored key to its lock and buttons.
struct ShopItem {
  const char* select;  // the select operation
  const char* flag;
  const char* owned;  // the owned key
  const char* lock;   // "" when the item has no overlay
  // Chooses one of three pairs of select and buy buttons, counted from 1.
  int group;
  int price;  // 0: not sold
};

// Groups and lock numbers do not follow the item numbers: Kilic6 is in group 3 under Kilit13, and
// Bozkurt in group 2 under Kilit10. Take them from here rather than building them from a name.
constexpr ShopItem kOwnable[] = {
    {"Kilic1Sec", "Klc1", "Kilic1Acik", "", 1, 0},
    {"Kilic2Sec", "Klc2", "Kilic2Acik", "Kilit2", 1, 50},
    {"Kilic3Sec", "Klc3", "Kilic3Acik", "Kilit3", 1, 100},
    {"Kilic4Sec", "Klc4", "Kilic4Acik", "Kilit4", 1, 150},
    {"Kilic5Sec", "Klc5", "Kilic5Acik", "Kilit5", 1, 250},
    {"Kilic6Sec", "Klc6", "Kilic6Acik", "Kilit13", 3, 5},
    {"Kilic7Sec", "Klc7", "Kilic7Acik", "Kilit14", 3, 10},
    {"Kilic8Sec", "Klc8", "Kilic8Acik", "Kilit15", 3, 20},
    {"Kilic9Sec", "Klc9", "Kilic9Acik", "Kilit16", 3, 30},
    {"Kalkan1Sec", "Kalkan1", "Kalkan1Acik", "", 2, 0},
    {"Kalkan2Sec", "Kalkan2", "Kalkan2Acik", "Kilit6", 2, 30},
    {"Kalkan3Sec", "Kalkan3", "Kalkan3Acik", "Kilit7", 2, 60},
    {"Kalkan4Sec", "Kalkan4", "Kalkan4Acik", "Kilit8", 2, 100},
    {"Kalkan5Sec", "Kalkan5", "Kalkan5Acik", "Kilit9", 2, 200},
    {"Kalkan6Sec", "Kalkan6", "Kalkan6Acik", "Kilit11", 3, 5},
    {"Kalkan7Sec", "Kalkan7", "Kalkan7Acik", "Kilit12", 3, 15},
    {"Yay2Sec", "Yay2", "Yay2Acik", "KilitYay", 2, 50},
    {"BozkurtSec", "Bozkurt", "BozkurtAcik", "Kilit10", 2, 250},
};

// The same sixteen overlays as in kOwnable; a lock added to one list has to be added to the other.
const char* const kLocks[] = {"Kilit2",  "Kilit3",  "Kilit4",  "Kilit5",  "Kilit6",  "Kilit7",
                              "Kilit8",  "Kilit9",  "Kilit10", "Kilit11", "Kilit12", "Kilit13",
                              "Kilit14", "Kilit15", "Kilit16", "KilitYay"};
const char* const kSelectButtons[] = {"SecimButton", "SecimButton2", "SecimButton3"};
const char* const kBuyButtons[] = {"SatinAlButton", "SatinAlButton2", "SatinAlButton3"};

// Groups count from 1 and the array from 0; a group outside 1 to 3 would read past its ends.
std::string selectButton(int group) {
  return kSelectButtons[group - 1];
}
std::string buyButton(int group) {
  return kBuyButtons[group - 1];
}

// The defaults describe a complete menu, so a test names only what differs. Designated
// initialisers must keep the order of these fields.
struct ShopScene {
  bool money = true;
  bool potions = true;
  bool arrows = true;
  bool locksActive = false;              // as authored
  std::set<std::string> leftEmpty = {};  // object fields the scene does not set
};

json clickCalls(const char* operation) {
  return {
      {"onClick",
       json::array({{{"target", "Shop"}, {"kind", "EnvanterSecim"}, {"operation", operation}}})}};
}

// The menu with the gold, potion and arrow supplies and the shop panel; the
// select buttons call Select and the buy buttons Buy, as the panel does.
std::string shopScene(const ShopScene& s) {
  json fields = json::object();
  json children = json::array();
  for (const char* lock : kLocks) {
    children.push_back({{"name", lock}, {"active", s.locksActive}});
    // The overlay object exists even when its field is null, so a test can still look it up.
    fields[lock] = s.leftEmpty.count(lock) ? json(nullptr) : json(std::string("Shop/") + lock);
  }
  for (int group = 1; group <= 3; ++group) {
    // The buy operation is spelled with a dotless ı; with a plain i it would be a different string
    // and would not match.
    for (const auto& [name, op] :
         {std::pair{selectButton(group), "Secim"}, std::pair{buyButton(group), "SatınAl"}}) {
      // No active entry, so the buttons start shown and it is the panel that has to hide them.
      children.push_back(
          {{"name", name}, {"components", {{{"kind", "Button"}, {"fields", clickCalls(op)}}}}});
      fields[name] = s.leftEmpty.count(name) ? json(nullptr) : json("Shop/" + name);
    }
  }
  json objects = json::array();
  const std::pair<bool, const char*> supplies[] = {
      {s.money, "MoneyManager"}, {s.potions, "CanManager"}, {s.arrows, "ArrowManager"}};
  // A supply left out has no object at all, which is how a test makes the panel's search for it
  // fail.
  for (const auto& [present, kind] : supplies) {
    if (present) objects.push_back({{"name", kind}, {"components", {{{"kind", kind}}}}});
  }
  objects.push_back({{"name", "Shop"},
                     {"components", {{{"kind", "EnvanterSecim"}, {"fields", fields}}}},
                     {"children", children}});
  return json{{"objects", objects}}.dump();
}

class ShopPanelTest : public ::testing::Test, public GameFixture {
 protected:
  void open(const ShopScene& scene = {}) {
    content.addScene("Menu", shopScene(scene));
    runtime().scenes().loadScene("Menu");
    frames(1);
  }
  ShopPanel& shop() { return *runtime().findFirst<ShopPanel>(); }
  // Calls the operation directly, so it works whether or not a button for it is shown; click is
  // the way that depends on the button.
  void tap(const std::string& operation) {
    ASSERT_TRUE(runtime().invoke(shop().handle(), operation)) << operation;
  }
  bool shown(const std::string& child) {
    return runtime().findObjectAnywhere("Shop/" + child)->activeSelf();
  }
  // A player's click on one of the six buttons; false when it is hidden.
  bool click(const std::string& button) {
    return runtime().findObjectAnywhere("Shop/" + button)->getComponent<Button>()->click();
  }
  // Called after open, because the start step hides all six. With every button shown, a tap that
  // touches another group's button becomes visible.
  void showAllButtons() {
    for (int group = 1; group <= 3; ++group) {
      runtime().findObjectAnywhere("Shop/" + selectButton(group))->setActive(true);
      runtime().findObjectAnywhere("Shop/" + buyButton(group))->setActive(true);
    }
  }
  // Needs a MoneyManager in the scene, as the lookup is dereferenced unchecked.
  int gold() { return runtime().findFirst<MoneyManager>()->currentGold; }
  int plain(const std::string& key) { return stores.plain().get(key); }
  // The current-item flags that are set, read through the registered fields.
  std::vector<std::string> currentItems() {
    std::vector<std::string> set;
    for (const FieldInfo& field : runtime().registry().find("EnvanterSecim")->fields) {
      // The type is tested first because std::get<bool> throws on a variant that holds another
      // type. Every Bool field counts as an item flag, so a further Bool on the panel would show
      // up in these results.
      if (field.type == FieldType::Bool && std::get<bool>(field.read(shop()))) {
        set.push_back(field.name);
      }
    }
    return set;
  }
};

TEST_F(ShopPanelTest, StartSavesOwnsTheFirstSwordAndShieldAndHidesEveryButton) {
  // Stopped beforehand, so that the time scale of 1 checked below must have been set while the
  // menu opened.
  runtime().setTimeScale(0.0f);
  open();
  EXPECT_EQ(stores.saves(), 1);
  EXPECT_EQ(plain("Kilic1Acik"), 1);
  EXPECT_EQ(plain("Kalkan1Acik"), 1);
  for (int group = 1; group <= 3; ++group) {
    EXPECT_FALSE(shown(selectButton(group))) << group;
    EXPECT_FALSE(shown(buyButton(group))) << group;
  }
  EXPECT_EQ(runtime().timeScale(), 1.0f);
  EXPECT_TRUE(currentItems().empty());
  EXPECT_TRUE(runtime().log().lines().empty());
}

TEST_F(ShopPanelTest, StartShowsTheLockOfEveryItemNotOwned) {
  stores.plain().set("Kilic3Acik", 1);
  stores.plain().set("Kilic8Acik", 1);
  stores.plain().set("Kalkan7Acik", 1);
  stores.plain().set("Yay2Acik", 1);
  stores.plain().set("BozkurtAcik", 2);  // not a yes
  // The locks start shown, so here the panel has to hide those of owned items; the next test
  // starts them hidden and proves the showing.
  open({.locksActive = true});
  // The overlays of the four items stored as 1 above: Kilic3, Kilic8, Kalkan7 and Yay2. Bozkurt,
  // stored as 2, keeps its Kilit10.
  const std::set<std::string> owned = {"Kilit3", "Kilit15", "Kilit12", "KilitYay"};
  for (const char* lock : kLocks) EXPECT_EQ(shown(lock), !owned.count(lock)) << lock;
}

TEST_F(ShopPanelTest, FreshInstallLocksEveryLockableItem) {
  open({.locksActive = false});
  for (const char* lock : kLocks) EXPECT_TRUE(shown(lock)) << lock;
}

struct TapCase {
  ShopItem item;
  bool owned;
};

void PrintTo(const TapCase& c, std::ostream* out) {
  *out << c.item.select << " owned " << c.owned;
}

// Gives 34 cases: all 18 items as owned, and the 16 that have a price also as not owned.
std::vector<TapCase> tapCases() {
  std::vector<TapCase> cases;
  for (const ShopItem& item : kOwnable) {
    cases.push_back({item, true});
    if (item.price > 0) cases.push_back({item, false});  // sword 1 and shield 1 are always owned
  }
  return cases;
}

class ShopPanelTapTest : public ShopPanelTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(ShopPanelTapTest, TapOffersSelectOrBuyInItsGroupOnly) {
  const TapCase& c = GetParam();
  // Sword 1 and shield 1 are owned by the start step itself.
  if (c.owned && c.item.price > 0) stores.plain().set(c.item.owned, 1);
  open();
  showAllButtons();
  tap(c.item.select);
  // Comparing the whole list shows both that the tapped item is current and that no other is.
  EXPECT_EQ(currentItems(), std::vector<std::string>{c.item.flag});
  for (int group = 1; group <= 3; ++group) {
    const bool own = group == c.item.group;
    // In the item's own group the buttons follow ownership; in the other two both must still be
    // shown. For an owned Kilic2, SecimButton stays, SatinAlButton goes, and groups 2 and 3 keep
    // all four.
    EXPECT_EQ(shown(selectButton(group)), !own || c.owned) << group;
    EXPECT_EQ(shown(buyButton(group)), !own || !c.owned) << group;
  }
}

INSTANTIATE_TEST_SUITE_P(Items, ShopPanelTapTest, ::testing::ValuesIn(tapCases()),
                         [](const auto& info) {
                           // GoogleTest needs a unique name for each case, and the same item
                           // appears here both as owned and not owned.
                           return std::string(info.param.item.select) +
                                  (info.param.owned ? "_owned" : "_not_owned");
                         });

TEST_F(ShopPanelTest, PotionAndArrowTapsOfferOnlyGroupOnesBuyButton) {
  open();
  showAllButtons();
  for (const auto& [op, flag] : {std::pair{"SifaSec", "Sifa"}, std::pair{"OkSec", "Ok"}}) {
    // The second round starts from the first one's state, so it also proves that OkSec clears the
    // Sifa flag.
    tap(op);
    EXPECT_EQ(currentItems(), std::vector<std::string>{flag});
    EXPECT_FALSE(shown("SecimButton")) << op;
    EXPECT_TRUE(shown("SatinAlButton")) << op;
    for (const char* other : {"SecimButton2", "SatinAlButton2", "SecimButton3", "SatinAlButton3"}) {
      EXPECT_TRUE(shown(other)) << op << " " << other;
    }
  }
}

struct BuyCase {
  ShopItem item;
  bool enoughGold;  // exactly the price, or one piece short
};

void PrintTo(const BuyCase& c, std::ostream* out) {
  *out << c.item.select << " " << c.enoughGold;
}

// Two cases for each of the 16 priced items; the two free ones are skipped, as there is nothing to
// pay.
std::vector<BuyCase> buyCases() {
  std::vector<BuyCase> cases;
  for (const ShopItem& item : kOwnable) {
    if (item.price == 0) continue;
    cases.push_back({item, true});
    cases.push_back({item, false});
  }
  return cases;
}

class ShopPanelBuyTest : public ShopPanelTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(ShopPanelBuyTest, ExactlyThePriceBuysOnePieceShortBuysNothing) {
  const BuyCase& c = GetParam();
  // For Kilic2 at 50 this is 50 or 49, the two sides of the price check.
  const int start = c.enoughGold ? c.item.price : c.item.price - 1;
  // Set before open, so that the MoneyManager starts out with this amount.
  stores.secure().set("CurrentMoney", start);
  open();
  tap(c.item.select);
  const int savesBefore = stores.saves();
  ASSERT_TRUE(click(buyButton(c.item.group)));
  const bool bought = c.enoughGold;
  EXPECT_EQ(gold(), bought ? 0 : start);
  // The stored amount must match the one in memory, so a purchase reaches the store at once.
  EXPECT_EQ(stores.secure().get("CurrentMoney"), bought ? 0 : start);
  EXPECT_EQ(plain(c.item.owned), bought ? 1 : 0);
  EXPECT_EQ(shown(c.item.lock), !bought);
  EXPECT_EQ(shown(buyButton(c.item.group)), !bought);
  EXPECT_FALSE(shown(selectButton(c.item.group)));  // shown by the next tap on the item
  // The money's save, then the shop's own at the end of every attempt.
  EXPECT_EQ(stores.saves() - savesBefore, bought ? 2 : 1);
  // Buying keeps the item current, whether or not it succeeded.
  EXPECT_EQ(currentItems(), std::vector<std::string>{c.item.flag});
}

INSTANTIATE_TEST_SUITE_P(Items, ShopPanelBuyTest, ::testing::ValuesIn(buyCases()),
                         [](const auto& info) {
                           return std::string(info.param.item.select) +
                                  (info.param.enoughGold ? "_at_price" : "_short");
                         });

TEST_F(ShopPanelTest, BoughtItemIsSelectableAtTheNextTap) {
  stores.secure().set("CurrentMoney", 60);
  open();
  tap("Kilic2Sec");
  ASSERT_TRUE(click("SatinAlButton"));
  // 60 less the price of 50.
  EXPECT_EQ(gold(), 10);
  tap("Kilic2Sec");
  EXPECT_TRUE(shown("SecimButton"));
  EXPECT_FALSE(shown("SatinAlButton"));
}

// Potions and arrows are counted rather than owned, so a case gives amounts before and after
// instead of an owned key.
struct SupplyCase {
  const char* name;
  const char* select;
  int gold;
  int goldAfter;
  int potionsAfter;  // a fresh install starts with 1 potion and 50 arrows
  int arrowsAfter;
};

void PrintTo(const SupplyCase& c, std::ostream* out) {
  *out << c.name;
}

class ShopPanelSupplyTest : public ShopPanelTest,
                            public ::testing::WithParamInterface<SupplyCase> {};

TEST_P(ShopPanelSupplyTest, PotionsAndArrowsAreSoldWhileGoldLasts) {
  const SupplyCase& c = GetParam();
  stores.secure().set("CurrentMoney", c.gold);
  open();
  tap(c.select);
  ASSERT_TRUE(click("SatinAlButton"));
  // Every sale costs something, so a change in gold marks the cases in which one is expected.
  const bool sold = c.goldAfter != c.gold;
  EXPECT_EQ(gold(), c.goldAfter);
  EXPECT_EQ(stores.secure().get("CurrentHeal"), c.potionsAfter);
  EXPECT_EQ(stores.secure().get("CurrentArrow"), c.arrowsAfter);
  EXPECT_EQ(shown("SatinAlButton"), !sold);
  // A sale hides the buy button, and the next tap offers it again because a supply can be bought
  // without end while gold lasts.
  tap(c.select);
  EXPECT_TRUE(shown("SatinAlButton"));
}

// A potion costs 3 and adds 1, so 4 gold becomes 1 and one potion becomes two. Arrows cost 2 and
// come in fifties, so 2 gold becomes 0 and 50 arrows become 100.
INSTANTIATE_TEST_SUITE_P(Sales, ShopPanelSupplyTest,
                         ::testing::Values(SupplyCase{"potion_with_4", "SifaSec", 4, 1, 2, 50},
                                           SupplyCase{"potion_at_price", "SifaSec", 3, 0, 2, 50},
                                           SupplyCase{"potion_short", "SifaSec", 2, 2, 1, 50},
                                           SupplyCase{"arrows_at_price", "OkSec", 2, 0, 1, 100},
                                           SupplyCase{"arrows_short", "OkSec", 1, 1, 1, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopPanelTest, WithoutACurrentItemBuyingAndEquippingOnlySave) {
  stores.secure().set("CurrentMoney", 1000);
  open();
  const int before = stores.saves();
  // Both operations are called by name, since no item has been tapped and the buttons are still
  // hidden. Each saves once even though it does nothing else.
  tap("SatınAl");
  tap("Secim");
  EXPECT_EQ(stores.saves() - before, 2);
  EXPECT_EQ(gold(), 1000);
  for (const ShopItem& item : kOwnable) {
    // The first sword and shield are left out, as the start step has made them owned.
    if (item.price > 0) {
      EXPECT_EQ(plain(item.owned), 0) << item.owned;
    }
  }
}

using Keys = std::vector<std::pair<std::string, int>>;

struct EquipCase {
  const char* name;
  const char* select;
  Keys before;  // plain keys set beforehand
  Keys after;
};

void PrintTo(const EquipCase& c, std::ostream* out) {
  *out << c.name;
}

// Returns a reference into kOwnable, which lives as long as the program. An unknown name fails the
// test but still needs something to return, hence the first row.
const ShopItem& item(const std::string& select) {
  for (const ShopItem& i : kOwnable) {
    if (select == i.select) return i;
  }
  ADD_FAILURE() << "no item " << select;
  return kOwnable[0];
}

// Every key of a family: the chosen member `value`, the others `others`.
Keys family(const std::string& prefix, int count, int chosen, int value = 1, int others = 0) {
  // Numbers start at 1, so a chosen member of 0 matches none: family("Kilic", 9, 0, 1, 1) sets all
  // nine to 1, while family("Kilic", 9, 7) sets Kilic7 to 1 and the rest to 0.
  Keys keys;
  for (int n = 1; n <= count; ++n)
    keys.emplace_back(prefix + std::to_string(n), n == chosen ? value : others);
  return keys;
}

// The left side is a copy and the right side is const, so neither operand changes and kTaken can
// be added to many cases.
Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class ShopPanelEquipTest : public ShopPanelTest, public ::testing::WithParamInterface<EquipCase> {};

TEST_P(ShopPanelEquipTest, EquipWritesTheWholeFamilyAndHidesTheSelectButton) {
  const EquipCase& c = GetParam();
  const ShopItem& chosen = item(c.select);
  for (const auto& [key, value] : c.before) stores.plain().set(key, value);
  // The item must be owned before the panel offers its select button, which the click below relies
  // on.
  stores.plain().set(chosen.owned, 1);
  open();
  tap(chosen.select);
  const int savesBefore = stores.saves();
  ASSERT_TRUE(click(selectButton(chosen.group)));
  for (const auto& [key, value] : c.after) EXPECT_EQ(plain(key), value) << key;
  EXPECT_FALSE(shown(selectButton(chosen.group)));
  EXPECT_EQ(stores.saves() - savesBefore, 2);  // after the family, and at the end
}

// The bow and the wolf, once taken, are never given back by another choice.
const Keys kTaken = {{"Yay2", 1}, {"Bozkurt", 1}};

// The sword and shield families start with every member at 1, so each 0 expected afterwards must
// have been written by the equip. The bow clears only Yay1, and the wolf has no family to clear.
INSTANTIATE_TEST_SUITE_P(
    Items, ShopPanelEquipTest,
    ::testing::Values(
        EquipCase{"sword_1", "Kilic1Sec", family("Kilic", 9, 0, 1, 1) + kTaken,
                  family("Kilic", 9, 1) + kTaken},
        EquipCase{"sword_2", "Kilic2Sec", family("Kilic", 9, 0, 1, 1), family("Kilic", 9, 2)},
        EquipCase{"sword_7", "Kilic7Sec", family("Kilic", 9, 0, 1, 1) + kTaken,
                  family("Kilic", 9, 7) + kTaken},
        EquipCase{"shield_3", "Kalkan3Sec", family("Kalkan", 7, 0, 1, 1) + kTaken,
                  family("Kalkan", 7, 3) + kTaken},
        EquipCase{"shield_6", "Kalkan6Sec", family("Kalkan", 7, 0, 1, 1), family("Kalkan", 7, 6)},
        EquipCase{"second_bow", "Yay2Sec", {{"Yay1", 1}}, {{"Yay1", 0}, {"Yay2", 1}}},
        EquipCase{"wolf", "BozkurtSec", {}, {{"Bozkurt", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopPanelTest, WolfEquippedTwiceStaysTaken) {
  stores.plain().set("BozkurtAcik", 1);
  open();
  for (int i = 0; i < 2; ++i) {
    tap("BozkurtSec");
    // The second round selects a wolf that is already taken, so the choice must set the key and
    // not toggle it.
    ASSERT_TRUE(click("SecimButton2")) << i;
  }
  EXPECT_EQ(plain("Bozkurt"), 1);
}

TEST_F(ShopPanelTest, PotionAsCurrentItemEquipsNothing) {
  open();
  tap("SifaSec");
  const int before = stores.saves();
  tap("Secim");
  // One save instead of the two of a real equip, because no family was written.
  EXPECT_EQ(stores.saves() - before, 1);
  EXPECT_EQ(plain("Kilic1"), 0);
  EXPECT_EQ(plain("Kalkan1"), 0);
}

// Each group remembers its last offer: group 1 still offers selecting for the sword while group 2
// offers buying for the shield.
TEST_F(ShopPanelTest, ShieldTapLeavesGroupOnesButtonsAlone) {
  stores.plain().set("Kilic2Acik", 1);
  open();
  tap("Kilic2Sec");
  tap("Kalkan3Sec");
  EXPECT_TRUE(shown("SecimButton"));
  EXPECT_FALSE(shown("SatinAlButton"));
  EXPECT_FALSE(shown("SecimButton2"));
  EXPECT_TRUE(shown("SatinAlButton2"));
}

TEST_F(ShopPanelTest, BuyButtonLeftShowingByAnotherGroupNeverChargesForAnOwnedItem) {
  stores.secure().set("CurrentMoney", 100);
  stores.plain().set("Kalkan2Acik", 1);
  open();
  tap("Kilic2Sec");   // not owned: group 1 offers buying
  tap("Kalkan2Sec");  // owned: group 2 offers selecting; group 1 still offers buying
  const int before = stores.saves();
  // Group 1's button buys the current item, now Kalkan2, not the Kilic2 that made it appear.
  // Kalkan2 is already owned, so no gold goes and Kilic2 stays unowned; only the closing save
  // happens.
  ASSERT_TRUE(click("SatinAlButton"));
  EXPECT_EQ(gold(), 100);
  EXPECT_EQ(plain("Kilic2Acik"), 0);
  EXPECT_EQ(stores.saves() - before, 1);
}

TEST_F(ShopPanelTest, SelectButtonLeftShowingByAnotherGroupNeverEquipsAnUnownedItem) {
  stores.plain().set("Kilic2Acik", 1);
  open();
  tap("Kilic2Sec");   // owned: group 1 offers selecting
  tap("Kalkan3Sec");  // not owned
  // The current item is the unowned Kalkan3, so neither it nor the sword that brought up this
  // button may be equipped.
  ASSERT_TRUE(click("SecimButton"));
  for (const char* key : {"Kalkan1", "Kalkan2", "Kalkan3", "Kilic1", "Kilic2"}) {
    EXPECT_EQ(plain(key), 0) << key;
  }
  // A new tap makes the owned sword current again, and the same button now equips it.
  tap("Kilic2Sec");
  ASSERT_TRUE(click("SecimButton"));
  EXPECT_EQ(plain("Kilic2"), 1);
}

struct MissingSupplyCase {
  const char* name;
  const char* select;
  bool potions;
  bool arrows;
  const char* error;
};

void PrintTo(const MissingSupplyCase& c, std::ostream* out) {
  *out << c.name;
}

class ShopPanelMissingSupplyTest : public ShopPanelTest,
                                   public ::testing::WithParamInterface<MissingSupplyCase> {};

TEST_P(ShopPanelMissingSupplyTest, WithoutItsSupplyNothingIsSoldAndNoGoldIsTaken) {
  const MissingSupplyCase& c = GetParam();
  // Enough for either supply, so a refused sale is due to the missing manager and not to the
  // price.
  stores.secure().set("CurrentMoney", 10);
  open({.potions = c.potions, .arrows = c.arrows});
  tap(c.select);
  const int before = stores.saves();
  ASSERT_TRUE(click("SatinAlButton"));
  EXPECT_EQ(gold(), 10);
  // Still shown, as after any attempt that sells nothing.
  EXPECT_TRUE(shown("SatinAlButton"));
  EXPECT_EQ(stores.saves() - before, 1);
  EXPECT_EQ(runtime().log().count(LogLevel::Error, c.error), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Supplies, ShopPanelMissingSupplyTest,
    ::testing::Values(
        MissingSupplyCase{"no_potions", "SifaSec", false, true,
                          "EnvanterSecim found no CanManager: the potion is not sold."},
        MissingSupplyCase{"no_arrows", "OkSec", true, false,
                          "EnvanterSecim found no ArrowManager: the arrows are not sold."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopPanelTest, WithoutMoneyNothingIsBought) {
  open({.money = false});
  // Reported when the menu opens, before an item is tapped.
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "EnvanterSecim found no MoneyManager: nothing can be bought."),
            1u);
  tap("Kilic6Sec");
  // The click itself succeeds, since taps go on offering items without money; it is the purchase
  // that is refused.
  ASSERT_TRUE(click("SatinAlButton3"));
  EXPECT_EQ(plain("Kilic6Acik"), 0);
  EXPECT_TRUE(shown("Kilit13"));
}

TEST_F(ShopPanelTest, EmptyReferencesAreReportedAndTheirStepsSkipped) {
  stores.secure().set("CurrentMoney", 50);
  // Kilic2 uses both of these references, so buying it has to pass the two skipped steps and still
  // take its 50 gold and store the ownership.
  open({.leftEmpty = {"Kilit2", "SecimButton"}});
  EXPECT_EQ(runtime().log().count(LogLevel::Error, "EnvanterSecim.Kilit2 is not set."), 1u);
  EXPECT_EQ(runtime().log().count(LogLevel::Error, "EnvanterSecim.SecimButton is not set."), 1u);
  tap("Kilic2Sec");
  ASSERT_TRUE(click("SatinAlButton"));
  EXPECT_EQ(plain("Kilic2Acik"), 1);
  EXPECT_EQ(gold(), 0);
  EXPECT_FALSE(shown("SatinAlButton"));
}

}  // namespace
}  // namespace tervanel
