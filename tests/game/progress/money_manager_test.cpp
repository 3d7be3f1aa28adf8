/*
 * Checks that changes of gold reach the field, the secure store and the displays together, and are
 * saved once each. A test seeds "CurrentMoney" if it needs a starting value, opens a scene whose
 * MoneyManager loads it in the first frame, then adds or takes gold and compares the results. The
 * store belongs to the fixture and not to a scene, which is how gold carries over from one scene
 * to the next.
 */
#include "game/progress/money_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "game/game_fixture.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

// Displays 1 and 3 are set, display 2 is left empty; the third text is not a display.
constexpr const char* kGoldScene = R"({"objects":[
  {"name":"Gold","components":[{"kind":"MoneyManager","fields":{
      "moneyText":"Gold/A","moneyText2":null,"moneyText3":"Gold/C"}}],
   "children":[
     {"name":"A","components":[{"kind":"Text","fields":{"text":"-"}}]},
     {"name":"C","components":[{"kind":"Text","fields":{"text":"-"}}]},
     {"name":"Other","components":[{"kind":"Text","fields":{"text":"-"}}]}]}]})";

class MoneyManagerTest : public ::testing::Test, public GameFixture {
 protected:
  // Seed the store before calling this: the frame run here makes the manager load and show the
  // stored gold.
  void open(const std::string& name = "Shop", const char* json = kGoldScene) {
    content.addScene(name, json);
    runtime().scenes().loadScene(name);
    frames(1);
  }
  MoneyManager& money() { return *runtime().findFirst<MoneyManager>(); }
  std::string shown(const std::string& path) {
    return runtime().findActiveObject(path)->getComponent<Text>()->text;
  }
  // Gold/Other is named by no field of the manager and must keep its dash, which would catch a
  // manager that writes to every text below it.
  void expectShown(const std::string& text) {
    EXPECT_EQ(shown("Gold/A"), text);
    EXPECT_EQ(shown("Gold/C"), text);
    EXPECT_EQ(shown("Gold/Other"), "-");
  }
};

// Starting writes the missing key as 0 but does not save the store, so the key exists while the
// save count stays 0.
TEST_F(MoneyManagerTest, FreshInstallShowsAndWritesZeroWithoutSaving) {
  open();
  EXPECT_EQ(money().currentGold, 0);
  expectShown("0");
  EXPECT_TRUE(stores.secure().hasKey("CurrentMoney"));
  EXPECT_EQ(stores.secure().get("CurrentMoney"), 0);
  EXPECT_EQ(stores.saves(), 0);
}

TEST_F(MoneyManagerTest, StoredGoldIsLoadedAndShown) {
  // A negative amount is loaded as it stands; it is not raised to 0.
  stores.secure().set("CurrentMoney", -7);
  open();
  EXPECT_EQ(money().currentGold, -7);
  expectShown("-7");
  EXPECT_EQ(stores.saves(), 0);
}

struct ChangeCase {
  const char* name;
  std::optional<std::int32_t> stored;  // none: fresh install
  // True calls AddMoney with the amount, false calls ReduceMoney.
  bool add;
  std::int32_t amount;
  std::int32_t expected;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
  *out << c.name;
}

class MoneyChangeTest : public MoneyManagerTest,
                        public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(MoneyChangeTest, ChangeIsStoredShownAndSavedOnce) {
  const ChangeCase& c = GetParam();
  if (c.stored) stores.secure().set("CurrentMoney", *c.stored);
  open();
  if (c.add)
    money().AddMoney(c.amount);
  else
    money().ReduceMoney(c.amount);
  EXPECT_EQ(money().currentGold, c.expected);
  EXPECT_EQ(stores.secure().get("CurrentMoney"), c.expected);
  expectShown(std::to_string(c.expected));
  // Opening the scene saves nothing, so this one save belongs to the change.
  EXPECT_EQ(stores.saves(), 1);
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Results stop at the ends of the 32-bit range instead of wrapping: kMax - 1 plus 5 gives kMax,
// and kMin + 1 less 5 gives kMin. Taking kMin from 0 would give 2147483648, one above kMax, so it
// ends at kMax; negating the amount in 32 bits would overflow.
INSTANTIATE_TEST_SUITE_P(
    Operations, MoneyChangeTest,
    ::testing::Values(ChangeCase{"level_reward_on_fresh_install", std::nullopt, true, 1, 1},
                      ChangeCase{"add_to_stored", 41, true, 1, 42},
                      ChangeCase{"add_takes_a_negative_argument", 5, true, -2, 3},
                      ChangeCase{"price_paid", 300, false, 250, 50},
                      ChangeCase{"reduce_past_zero_goes_negative", 2, false, 5, -3},
                      ChangeCase{"add_stops_at_the_top_of_the_range", kMax - 1, true, 5, kMax},
                      ChangeCase{"reduce_stops_at_the_bottom", kMin + 1, false, 5, kMin},
                      ChangeCase{"reduce_by_lowest_int_stops_at_the_top", 0, false, kMin, kMax}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoneyManagerTest, GoldAddedInOneSceneIsShownInTheNext) {
  stores.secure().set("CurrentMoney", 9);
  open("Level3");
  money().AddMoney(1);
  open("Menu");
  EXPECT_EQ(money().currentGold, 10);
  expectShown("10");
}

TEST_F(MoneyManagerTest, GoldAddedBeforeTheStartStepAddsToTheSavedGold) {
  // The manager sits on a panel that is shown and paid in the same step, as
  // the level-complete panel is: its start step comes only next frame.
  stores.secure().set("CurrentMoney", 40);
  open("Level3", R"({"objects":[
    {"name":"Panel","active":false,"components":[{"kind":"MoneyManager","fields":{
        "moneyText":"Panel/T"}}],
     "children":[{"name":"T","components":[{"kind":"Text"}]}]}]})");
  // The panel was inactive during the frame in open(), so its manager has not started.
  ObjectHandle panel = runtime().findObjectAnywhere("Panel");
  panel->setActive(true);
  MoneyManager& manager = *panel->getComponent<MoneyManager>();
  ASSERT_FALSE(manager.started());
  // The manager has not yet loaded the stored 40. Adding to its unloaded field would store 1 and
  // lose the saved gold; 41 shows that the stored amount is taken into account first.
  manager.AddMoney(1);
  EXPECT_EQ(stores.secure().get("CurrentMoney"), 41);
  // The late start step must load 41 as it is, without adding the 1 again or going back to 40.
  frames(1);
  EXPECT_EQ(manager.currentGold, 41);
  EXPECT_EQ(shown("Panel/T"), "41");
}

}  // namespace
}  // namespace tervanel
