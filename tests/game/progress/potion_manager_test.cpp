/*
 * Tests the potion count, the drinking of potions and the shield bonus by running a small
 * generated scene frame by frame. levelScene turns a HeroSetup into scene JSON; open() loads it
 * and runs the first frame, after which the tests act on the components and read back the stores,
 * the hero, the bar and the HUD text. Stored values have to be set before open(), because its
 * frame already loads the count. The count lives in the secure store under CurrentHeal, the shield
 * flags in the plain store under the Kalkan keys.
 */
#include "game/progress/potion_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/game_fixture.h"
#include "game/platform/character.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

// With hero false the HUD goes too. With bar false the Bar object stays in the scene and only the
// manager's reference to it is null.
struct HeroSetup {
  float health = 40.0f;
  int maximum = 100;
  bool hero = true;
  bool bar = true;
};

// A level with the hero, the hero's heads-up display, the health bar and the potions.
std::string levelScene(const HeroSetup& setup) {
  std::string objects;
  // This piece ends in a comma because more objects follow it, so the JSON stays valid with or
  // without it.
  if (setup.hero) {
    objects += R"({"name":"Hero","tag":"Player","components":[
        {"kind":"HeroController","fields":{"startingHealth":)" +
               std::to_string(setup.health) + R"(,"maxHealth":)" + std::to_string(setup.maximum) +
               R"(}},
        {"kind":"HeroInput","fields":{"hud":"Hud"}}]},
      {"name":"Hud","components":[{"kind":"HudDisplay","fields":{"showSeconds":60.0}}]},)";
  }
  // The fill starts at 0.4 whatever health is asked for, so a later 0.4 means that nothing wrote
  // to it. The "-" likewise shows whether the count was displayed.
  objects += R"(
      {"name":"HealthFill","scale":[0.4,1,1],"components":[{"kind":"Image"}]},
      {"name":"Bar","components":[{"kind":"CanBari","fields":{
          "canbar":"HealthFill","experienceBase":10}}]},
      {"name":"Potions","components":[{"kind":"CanManager","fields":{
          "canText":"Potions/T","canText2":null,"Bar":)" +
             std::string(setup.bar ? R"("Bar")" : "null") + R"(}}],
       "children":[{"name":"T","components":[{"kind":"Text","fields":{"text":"-"}}]}]})";
  return R"({"objects":[)" + objects + "]}";
}

class PotionManagerTest : public ::testing::Test, public GameFixture {
 protected:
  // The name matters: the same objects loaded as "Menu" get no hero search and no bonus.
  void open(const HeroSetup& setup = {}, const std::string& name = "Level4") {
    content.addScene(name, levelScene(setup));
    runtime().scenes().loadScene(name);
    frames(1, kStep);
  }
  // These accessors dereference what they find, so they need open() first and a component of that
  // kind in the scene.
  PotionManager& potions() { return *runtime().findFirst<PotionManager>(); }
  HeroController& hero() { return *runtime().findFirst<HeroController>(); }
  std::string shown() {
    return runtime().findActiveObject("Potions/T")->getComponent<Text>()->text;
  }
  std::string hudText() { return runtime().findFirst<HudDisplay>()->shownText(); }
  float barFill() { return runtime().findActiveObject("HealthFill")->transform().scale.x; }

  static constexpr float kStep = 0.25f;  // exact in binary: schedules fall on frame starts
};

TEST_F(PotionManagerTest, FreshInstallOwnsOnePotionWrittenWithoutSaving) {
  open();
  EXPECT_EQ(potions().potions, 1);
  EXPECT_EQ(shown(), "1");
  EXPECT_TRUE(stores.secure().hasKey("CurrentHeal"));
  EXPECT_EQ(stores.secure().get("CurrentHeal"), 1);
  EXPECT_EQ(stores.saves(), 0);
}

// The stored 0 is kept, unlike a missing key, which becomes 1. From there 0 + 1 = 1 and 1 - 3 =
// -2, with one save for each call.
TEST_F(PotionManagerTest, AddAndReduceStoreShowAndSaveEveryChange) {
  stores.secure().set("CurrentHeal", 0);
  open();
  EXPECT_EQ(shown(), "0");
  potions().AddPotions(1);
  EXPECT_EQ(stores.secure().get("CurrentHeal"), 1);
  EXPECT_EQ(shown(), "1");
  potions().ReducePotions(3);  // no check of the result's sign
  EXPECT_EQ(potions().potions, -2);
  EXPECT_EQ(stores.secure().get("CurrentHeal"), -2);
  EXPECT_EQ(shown(), "-2");
  EXPECT_EQ(stores.saves(), 2);
}

struct ShieldCase {
  const char* name;
  int maximum;
  std::vector<std::pair<std::string, int>> keys;
  int raised;    // maximum after the bonus
  float health;  // current health after the bonus
};

// googletest finds this through argument-dependent lookup, so it has to stay in the namespace of
// ShieldCase.
void PrintTo(const ShieldCase& c, std::ostream* out) {
  *out << c.name;
}

class ShieldBonusTest : public PotionManagerTest,
                        public ::testing::WithParamInterface<ShieldCase> {};

// The frame run by open() begins at 0 s, the next two at 0.25 and 0.5, the last two at 0.75 and
// 1.0.
TEST_P(ShieldBonusTest, RaisesTheMaximumOneSecondAfterStart) {
  const ShieldCase& c = GetParam();
  for (const auto& [key, value] : c.keys) stores.plain().set(key, value);
  open({.health = 40.0f, .maximum = c.maximum});
  frames(2, kStep);  // 0.75 s of game time
  EXPECT_EQ(hero().MaxHealth(), c.maximum);
  EXPECT_EQ(hero().CurrentHealth(), 40.0f);
  frames(2, kStep);  // the call due at 1 s has run
  EXPECT_EQ(hero().MaxHealth(), c.raised);
  EXPECT_EQ(hero().CurrentHealth(), c.health);
}

// A selected shield adds an amount for each whole hundred of the maximum, then fills health: 25
// for Kalkan2, 50 for Kalkan3, 75 for Kalkan4, 100 for Kalkan5. So 250 with Kalkan2 gains 2 * 25
// and becomes 300, while 99 with Kalkan5 gains nothing, yet health still rises from 40 to 99.
INSTANTIATE_TEST_SUITE_P(
    Shields, ShieldBonusTest,
    ::testing::Values(
        ShieldCase{"kalkan3_half_again", 100, {{"Kalkan3", 1}}, 150, 150.0f},
        ShieldCase{"kalkan2_whole_hundredths", 250, {{"Kalkan2", 1}}, 300, 300.0f},
        ShieldCase{"kalkan4", 200, {{"Kalkan4", 1}}, 350, 350.0f},
        ShieldCase{"kalkan5_below_a_hundred_no_raise_but_filled", 99, {{"Kalkan5", 1}}, 99, 99.0f},
        ShieldCase{"kalkan5_raises_whole_hundreds_only", 120, {{"Kalkan5", 1}}, 220, 220.0f},
        ShieldCase{
            "two_selected_stack_in_order", 100, {{"Kalkan3", 1}, {"Kalkan2", 1}}, 175, 175.0f},
        ShieldCase{"first_shield_no_raise", 100, {{"Kalkan1", 1}}, 100, 40.0f},
        ShieldCase{"shield6_no_raise", 100, {{"Kalkan6", 1}, {"Kalkan7", 1}}, 100, 40.0f},
        ShieldCase{"flag_two_is_not_selected", 100, {{"Kalkan3", 2}}, 100, 40.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The scene does hold a hero, so it is the name "Menu" that keeps the bonus away. The eight
// further frames go well past the 1 s at which a level would have raised 100 to 150.
TEST_F(PotionManagerTest, MenuSearchesNoHeroAndAppliesNoBonusButBuysPotions) {
  stores.plain().set("Kalkan3", 1);
  stores.secure().set("CurrentHeal", 4);
  open({.health = 40.0f, .maximum = 100}, "Menu");
  frames(8, kStep);
  EXPECT_EQ(hero().MaxHealth(), 100);
  EXPECT_FALSE(potions().Player);
  potions().DrinkPotion();  // no hero known here: nothing happens
  EXPECT_EQ(hero().CurrentHealth(), 40.0f);
  EXPECT_EQ(hudText(), "");
  potions().AddPotions(1);
  EXPECT_EQ(stores.secure().get("CurrentHeal"), 5);
  EXPECT_EQ(shown(), "5");
}

struct RefusalCase {
  const char* name;
  int potions;
  float health;
};

void PrintTo(const RefusalCase& c, std::ostream* out) {
  *out << c.name;
}

class PotionRefusalTest : public PotionManagerTest,
                          public ::testing::WithParamInterface<RefusalCase> {};

// The four refusals end alike, whatever their reason: same HUD text, no save, and count, health
// and bar unchanged. A potion does not revive a hero at zero health.
TEST_P(PotionRefusalTest, CountStaysAndHealthIsFullIsShown) {
  const RefusalCase& c = GetParam();
  stores.secure().set("CurrentHeal", c.potions);
  open({.health = c.health, .maximum = 100});
  potions().DrinkPotion();
  EXPECT_EQ(potions().potions, c.potions);
  EXPECT_EQ(stores.secure().get("CurrentHeal"), c.potions);
  EXPECT_EQ(stores.saves(), 0);
  EXPECT_EQ(hero().CurrentHealth(), c.health);
  EXPECT_EQ(barFill(), 0.4f);
  EXPECT_EQ(hudText(), "Health is Full");
}

INSTANTIATE_TEST_SUITE_P(Refusals, PotionRefusalTest,
                         ::testing::Values(RefusalCase{"full_health", 3, 100.0f},
                                           RefusalCase{"no_potions", 0, 50.0f},
                                           RefusalCase{"negative_count", -1, 50.0f},
                                           RefusalCase{"dead_hero", 3, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A potion fills health to the maximum, so the bar goes from its authored 0.4 to 100 / 100 = 1.
// The empty HUD text tells this apart from a refusal.
TEST_F(PotionManagerTest, PotionAtHalfHealthRefillsAndUpdatesTheBar) {
  stores.secure().set("CurrentHeal", 3);
  open({.health = 50.0f, .maximum = 100});
  potions().DrinkPotion();
  EXPECT_EQ(potions().potions, 2);
  EXPECT_EQ(stores.secure().get("CurrentHeal"), 2);
  EXPECT_EQ(stores.saves(), 1);
  EXPECT_EQ(shown(), "2");
  EXPECT_EQ(hero().CurrentHealth(), 100.0f);
  EXPECT_EQ(barFill(), 1.0f);
  EXPECT_EQ(hudText(), "");
}

TEST_F(PotionManagerTest, PotionRefillsTheRaisedMaximumWithoutABar) {
  stores.secure().set("CurrentHeal", 1);
  stores.plain().set("Kalkan2", 1);
  open({.health = 50.0f, .maximum = 100, .bar = false});
  // By the end of these frames the bonus has made it 125 of 125, so the damage below leaves 65 and
  // the potion has a raised maximum to refill.
  frames(4, kStep);
  hero().Damage(60.0f);
  potions().DrinkPotion();
  EXPECT_EQ(potions().potions, 0);
  EXPECT_EQ(hero().CurrentHealth(), 125.0f);
  EXPECT_EQ(barFill(), 0.4f);  // no bar set: left alone
}

TEST_F(PotionManagerTest, WithoutAHeroNothingHappens) {
  stores.secure().set("CurrentHeal", 2);
  stores.plain().set("Kalkan3", 1);
  open({.hero = false});
  frames(8, kStep);  // the bonus finds no hero
  potions().DrinkPotion();
  EXPECT_EQ(potions().potions, 2);
  EXPECT_EQ(stores.saves(), 0);
}

}  // namespace
}  // namespace tervanel
