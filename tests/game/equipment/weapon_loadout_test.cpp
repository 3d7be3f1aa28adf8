/*
 * Drives the weapon loadout through a simulated game: each test loads a JSON level, calls the
 * loadout or the horse, swimming and button components around it, steps time in fixed frames, and
 * reads back what the item manager, widgets, animators and log show. Much of the loadout's work is
 * delayed, so the checks sit just before and just after each delay. Two flags, riding and
 * swimming, are shared through the runtime and decide which requests take effect. Tests therefore
 * begin with a loaded scene and one frame, normally through open(), or through armed() when the
 * weapons should already be in hand.
 */
#include "game/equipment/weapon_loadout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/world/character/hero_actions.h"
#include "engine/world/horse/horse.h"
#include "game/game_fixture.h"
#include "game/platform/animator.h"
#include "game/platform/hero_actions.h"
#include "game/platform/horse.h"
#include "game/platform/items.h"
#include "game/platform/riding.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

// A level with the hero, both bow pieces, a horse whose mount events are bound as in the levels,
// the water object on layer "Triggers" and the heads-up display with the switch button.
constexpr const char* kLevel = R"({"objects":[
  {"name":"Hero","tag":"Player","components":[
    {"kind":"ItemManager"},{"kind":"SwimmingAction"},{"kind":"FootstepEffects"}]},
  {"name":"Bow","components":[{"kind":"BowController"},{"kind":"Animator"}]},
  {"name":"Horse","components":[
    {"kind":"HorseMount","fields":{
      "onMount":[{"target":"Hud/Switch","kind":"Silah","operation":"Bin"}],
      "onDismount":[{"target":"Hud/Switch","kind":"Silah","operation":"In"}]}},
    {"kind":"HorseSwimState"},{"kind":"MountedBow"},{"kind":"Animator"}]},
  {"name":"Water","layer":8},
  {"name":"Hud","children":[
    {"name":"SwordUi","active":false},
    {"name":"BowUi","active":false},
    {"name":"Action","active":false},
    {"name":"Switch","components":[
      {"kind":"Image","fields":{"picture":"authored"}},
      {"kind":"Button","fields":{"interactable":false,"onClick":[
        {"target":"Hud/Switch","kind":"Silah","operation":"SilahDegistir"}]}},
      {"kind":"Silah","fields":{"id":0,"amount":1,"autoEquip":true,
        "BowUi":"Hud/BowUi","SwordUi":"Hud/SwordUi","ActionButton":"Hud/Action",
        "Swrd":"to_sword","BW":"to_bow"}}]}]}]})";

// The same without the optional pieces: no water, no action button, no bow pieces.
constexpr const char* kBareLevel = R"({"objects":[
  {"name":"Hero","components":[{"kind":"ItemManager"}]},
  {"name":"Hud","children":[
    {"name":"SwordUi"},{"name":"BowUi"},
    {"name":"Switch","components":[{"kind":"Image"},{"kind":"Button"},
      {"kind":"Silah","fields":{"amount":1,"BowUi":"Hud/BowUi","SwordUi":"Hud/SwordUi",
        "Swrd":"to_sword","BW":"to_bow"}}]}]}]})";

// Item ids as the item manager knows them. Swords and shields count up from their first id in the
// selection rows: Kilic4 gives 26, Kilic5 gives 27 and Kalkan4 gives 32.
constexpr int kBow = 20;
constexpr int kArrows = 21;
constexpr int kSword1 = 23;
constexpr int kShield1 = 29;

class WeaponLoadoutTest : public ::testing::Test, public GameFixture {
 protected:
  // Keys go into the store before the level loads, so the loadout finds them from its first frame.
  // The single frame at the end lets components start, which means 0.05 s have already passed when
  // this returns.
  void open(const std::map<std::string, int>& keys = {}, const char* json = kLevel) {
    for (const auto& [key, value] : keys) stores.plain().set(key, value);
    runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
    content.addScene("Level3", json);
    runtime().scenes().loadScene("Level3");
    frames(1, kStep);
  }
  // Rounds to whole frames instead of truncating: 1.1 / 0.05f comes out a hair under 22, and a
  // plain cast would run 21 frames and stop short of the delay under test.
  void after(double seconds) { frames(static_cast<int>(std::lround(seconds / kStep)), kStep); }
  // The level's authored start: bow, sword and shield granted, sword then shield in hand.
  void armed(const std::map<std::string, int>& keys = {}) {
    open(keys);
    silah().Started();
    // Covers the whole start sequence: grants are in by 0.5 s, the sword by 0.6 s and the shield
    // by 1.1 s.
    after(1.1);
  }

  // Looked up on every call, so it follows a scene reload. It dereferences the result, so a scene
  // with a loadout must be loaded first.
  WeaponLoadout& silah() { return *runtime().findFirst<WeaponLoadout>(); }
  ItemManager& items() { return *object("Hero").getComponent<ItemManager>(); }
  // Belongs to the runtime and not to a scene, so it outlives scene changes; assigning through the
  // reference changes what the components see.
  WeaponFlags& flags() { return runtime().shared<WeaponFlags>(); }
  SceneObject& object(const char* path) { return *runtime().findObjectAnywhere(path); }
  bool shown(const char* path) { return object(path).activeSelf(); }
  std::string picture() { return object("Hud/Switch").getComponent<Image>()->picture; }
  Button& button() { return *object("Hud/Switch").getComponent<Button>(); }
  Animator& animatorOn(const char* path) { return *object(path).getComponent<Animator>(); }
  // Area 0 holds the sword or the bow, area 1 the shield; nullopt means the hand is empty.
  std::optional<int> inHand(int area) { return items().equippedIn(area); }
  // Skips the delays of Started(). Call it after open(), whose first frame clears the authored
  // auto-equip; the hands then stay empty until something is selected.
  void grantAll() {
    silah().AddBow();
    silah().AddSword();
    silah().AddShield();
  }
  // Counts whole-line matches over everything reported since the listener was set in open(),
  // including the start sequence.
  long reported(const std::string& line) {
    return std::count(reports.begin(), reports.end(), line);
  }
  // Goes through the horse's authored onMount binding, so the level's event wiring is exercised
  // together with the loadout. A level without a horse has to call MountUp() directly.
  void mount() { object("Horse").getComponent<HorseMount>()->Mount(); }
  void dismount() { object("Horse").getComponent<HorseMount>()->Dismount(); }
  SwimmingAction& heroSwim() { return *object("Hero").getComponent<SwimmingAction>(); }

  static constexpr float kStep = 0.05f;
  std::vector<std::string> reports;
};

struct SelectionCase {
  // Becomes the test's name suffix, so it must be unique and use only letters, digits and
  // underscores.
  const char* name;
  std::map<std::string, int> keys;
  int sword;
  int shield;
  // Value of the key once the level has started: 1 if it was stored so or the fallback wrote it, 0
  // if another sword was chosen and the key was never set.
  int kilic1After;
  int kalkan1After;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name on failure; it has
// to stay in the same namespace as SelectionCase.
void PrintTo(const SelectionCase& c, std::ostream* out) {
  *out << c.name;
}

class SelectionTest : public WeaponLoadoutTest,
                      public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(SelectionTest, SelectedKeysBecomeTheSwordAndShieldInHand) {
  const SelectionCase& c = GetParam();
  armed(c.keys);
  EXPECT_EQ(inHand(0), c.sword);
  EXPECT_EQ(inHand(1), c.shield);
  EXPECT_EQ(stores.plain().get("Kilic1"), c.kilic1After);
  EXPECT_EQ(stores.plain().get("Kalkan1"), c.kalkan1After);
  // The fallback writes its key to the store but does not ask the store to save.
  EXPECT_EQ(stores.saves(), 0);
}

// Only a value of exactly 1 selects. Kilic3 and Kilic5 both at 1 give item 27 and leave Kilic1 at
// 0; Kilic7 alone, or Kilic5 at 2, selects nothing, so Kilic1 is written as 1 and item 23 is
// equipped.
INSTANTIATE_TEST_SUITE_P(
    Keys, SelectionTest,
    ::testing::Values(
        SelectionCase{"fresh_install", {}, 23, 29, 1, 1},
        SelectionCase{"highest_sword_wins", {{"Kilic3", 1}, {"Kilic5", 1}}, 27, 29, 0, 1},
        SelectionCase{
            "first_sword_loses_to_a_later_one", {{"Kilic1", 1}, {"Kilic4", 1}}, 26, 29, 1, 1},
        SelectionCase{"sword_7_falls_back_to_sword_1", {{"Kilic7", 1}}, 23, 29, 1, 1},
        SelectionCase{"shield_6_falls_back_to_shield_1", {{"Kalkan6", 1}}, 23, 29, 1, 1},
        SelectionCase{"sword_2_and_shield_4", {{"Kilic2", 1}, {"Kalkan4", 1}}, 24, 32, 0, 0},
        SelectionCase{"a_flag_of_2_is_no", {{"Kilic5", 2}, {"Kalkan5", 2}}, 23, 29, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponLoadoutTest, StartedGrantsBowSwordShieldThenEquipsSwordThenShield) {
  open();
  silah().Started();
  after(0.15);
  EXPECT_TRUE(items().owned().empty());
  after(0.35);
  EXPECT_EQ(items().amountOwned(kBow), 1);
  EXPECT_EQ(items().amountOwned(kSword1), 1);
  EXPECT_EQ(items().amountOwned(kShield1), 1);
  // The authored auto-equip was cleared at start: granting equips nothing.
  EXPECT_EQ(inHand(0), std::nullopt);
  after(0.1);
  EXPECT_EQ(inHand(0), kSword1);
  EXPECT_EQ(inHand(1), std::nullopt);
  EXPECT_TRUE(shown("Hud/SwordUi"));
  EXPECT_FALSE(shown("Hud/BowUi"));
  EXPECT_EQ(picture(), "to_bow");
  after(0.5);
  EXPECT_EQ(inHand(1), kShield1);
}

TEST_F(WeaponLoadoutTest, SwitchButtonTogglesAndRefusesASecondPressWithinTwoSeconds) {
  armed();
  // 0.05 s from open(), 1.1 s from armed() and this 1.45 s make 2.6 s, just past the opening time.
  after(1.45);  // the button accepts input 2.5 s after load
  ASSERT_TRUE(button().click());
  EXPECT_EQ(inHand(0), kBow);
  EXPECT_EQ(inHand(1), kShield1);  // on foot the shield stays with the bow
  EXPECT_TRUE(shown("Hud/BowUi"));
  EXPECT_FALSE(shown("Hud/SwordUi"));
  EXPECT_EQ(picture(), "to_sword");
  after(1.9);
  EXPECT_FALSE(button().click());
  EXPECT_EQ(inHand(0), kBow);
  after(0.2);
  ASSERT_TRUE(button().click());
  EXPECT_EQ(inHand(0), kSword1);
  EXPECT_EQ(picture(), "to_bow");
  // A successful switch closes the button again at once, which starts the next two-second wait.
  EXPECT_FALSE(button().interactable);
}

TEST_F(WeaponLoadoutTest, SwitchButtonWaitsTwoAndAHalfSecondsAfterLoad) {
  open();
  after(2.4);
  EXPECT_FALSE(button().click());
  after(0.15);
  EXPECT_TRUE(button().click());
}

TEST_F(WeaponLoadoutTest, BowOnFootRestartsBothBowAnimatorsATenthOfASecondLater) {
  armed();
  silah().SelectBow();
  after(0.05);
  EXPECT_EQ(animatorOn("Bow").rebinds(), 0);
  after(0.15);
  EXPECT_TRUE(animatorOn("Bow").enabled());
  EXPECT_TRUE(animatorOn("Horse").enabled());
  std::vector<std::string> animators;
  // Keeps the order of the reports, so the comparison proves that the bow's restart is complete
  // before the horse's begins, and that each happened exactly once since load.
  std::copy_if(reports.begin(), reports.end(), std::back_inserter(animators),
               [](const std::string& line) { return line.starts_with("animator"); });
  EXPECT_EQ(animators,
            (std::vector<std::string>{"animator Bow disabled", "animator Bow enabled",
                                      "animator Bow rebind", "animator Horse disabled",
                                      "animator Horse enabled", "animator Horse rebind"}));
}

TEST_F(WeaponLoadoutTest, SwitchingWhileSwimmingDoesNothingAndKeepsTheButtonOpen) {
  armed();
  // Brings the clock to 2.65 s so the button is open; otherwise the click would be refused for
  // being early and not reach the swimming check.
  after(1.5);
  heroSwim().EnterWater();
  ASSERT_TRUE(flags().Swimmming);
  EXPECT_EQ(inHand(0), std::nullopt);
  EXPECT_EQ(inHand(1), std::nullopt);
  EXPECT_TRUE(button().click());
  // The click is accepted but changes nothing, and therefore does not start the two-second wait
  // either.
  EXPECT_TRUE(button().interactable);
  EXPECT_EQ(inHand(0), std::nullopt);
  EXPECT_EQ(picture(), "to_bow");
  silah().SelectWeapons();
  silah().SelectBow();
  EXPECT_EQ(inHand(0), std::nullopt);
}

TEST_F(WeaponLoadoutTest, BowOnHorsebackIsEquippedWithoutRestartingTheAnimators) {
  armed();
  mount();
  EXPECT_TRUE(flags().Mount);
  EXPECT_EQ(inHand(1), std::nullopt);  // no shield while riding
  EXPECT_TRUE(shown("Hud/Action"));
  EXPECT_EQ(object("Water").layer(), runtime().layerFromName("Water"));
  silah().SelectBow();
  EXPECT_EQ(inHand(0), kBow);
  // Well past the tenth of a second after which the on-foot bow would have restarted the
  // animators.
  after(0.5);
  EXPECT_EQ(animatorOn("Bow").rebinds(), 0);
  EXPECT_EQ(animatorOn("Horse").rebinds(), 0);
}

TEST_F(WeaponLoadoutTest, SwordWhileMountedGetsNoShieldHalfASecondLater) {
  armed();
  silah().SelectBow();
  mount();
  silah().SelectWeapons();
  EXPECT_EQ(inHand(0), kSword1);
  after(1.0);
  EXPECT_EQ(inHand(1), std::nullopt);
}

// A shield already in hand stays with the bow on foot, but one still waiting for its half second
// must not arrive after the bow is chosen. Here the bow comes at 0.2 s and the check at 0.7 s.
TEST_F(WeaponLoadoutTest, SwitchToTheBowBeforeThePendingShieldLeavesNoShield) {
  open();
  grantAll();
  silah().SelectWeapons();
  after(0.2);
  silah().SelectBow();
  after(0.5);
  EXPECT_EQ(inHand(0), kBow);
  EXPECT_EQ(inHand(1), std::nullopt);
}

TEST_F(WeaponLoadoutTest, MountingWhileSwimmingPutsTheSwordInHandWithoutAutoEquip) {
  armed();
  silah().SelectBow();
  // The order matters: entering the water on foot empties the hands, whereas a rider's loadout is
  // left alone.
  heroSwim().EnterWater();
  mount();
  EXPECT_EQ(items().equipped(0), (EquippedItem{kSword1, false}));
  EXPECT_EQ(inHand(1), std::nullopt);
  EXPECT_TRUE(shown("Hud/SwordUi"));
  EXPECT_FALSE(shown("Hud/BowUi"));
  EXPECT_EQ(picture(), "to_sword");  // the button keeps the bow's picture
  EXPECT_EQ(object("Water").layer(), runtime().layerFromName("Water"));
  EXPECT_TRUE(shown("Hud/Action"));
}

TEST_F(WeaponLoadoutTest, DismountingRestartsTheAnimatorsAtOnceAndLeavesTheShieldOff) {
  armed();
  mount();
  dismount();
  EXPECT_FALSE(flags().Mount);
  EXPECT_EQ(object("Water").layer(), runtime().layerFromName("Triggers"));
  // No frame runs between dismount() and this check, so the restart has to be immediate, unlike
  // the delayed one after SelectBow().
  EXPECT_EQ(animatorOn("Bow").rebinds(), 1);
  EXPECT_EQ(animatorOn("Horse").rebinds(), 1);
  after(1.0);
  EXPECT_EQ(inHand(0), kSword1);
  EXPECT_EQ(inHand(1), std::nullopt);
}

// AddArrow() overwrites the shared amount, authored as 1, with 50, so the sword granted afterwards
// also comes as 50.
TEST_F(WeaponLoadoutTest, AddArrowSetsTheAmountForLaterGrants) {
  open();
  silah().AddArrow();
  silah().AddSword();
  EXPECT_EQ(items().amountOwned(kArrows), 50);
  EXPECT_EQ(items().amountOwned(kSword1), 50);
  EXPECT_EQ(silah().amount, 50);
}

TEST_F(WeaponLoadoutTest, NoShieldIsGrantedWhileTheMountSwims) {
  open();
  HorseSwimState& horse = *object("Horse").getComponent<HorseSwimState>();
  horse.EnterWater();
  silah().AddShield();
  EXPECT_EQ(items().amountOwned(kShield1), 0);
  horse.LeaveWater();
  silah().AddShield();
  // The refused grant is dropped, not queued: the total is 1 and not 2.
  EXPECT_EQ(items().amountOwned(kShield1), 1);
}

TEST_F(WeaponLoadoutTest, SwimmingOnFootEmptiesBothHandsAndLeavingReArmsSwordThenShield) {
  armed();
  heroSwim().EnterWater();
  EXPECT_EQ(inHand(0), std::nullopt);
  EXPECT_EQ(inHand(1), std::nullopt);
  heroSwim().LeaveWater();
  EXPECT_FALSE(flags().Swimmming);
  // The sword comes back between 0.1 s and 0.25 s after leaving the water, and the shield follows
  // by 0.85 s.
  after(0.1);
  EXPECT_EQ(inHand(0), std::nullopt);
  after(0.15);
  EXPECT_EQ(inHand(0), kSword1);
  after(0.6);
  EXPECT_EQ(inHand(1), kShield1);
}

TEST_F(WeaponLoadoutTest, BackInTheWaterBeforeTheReArmLeavesTheHandsEmpty) {
  armed();
  heroSwim().EnterWater();
  heroSwim().LeaveWater();
  after(0.1);
  heroSwim().EnterWater();  // the pending sword finds the hero swimming again
  after(1.0);
  EXPECT_EQ(inHand(0), std::nullopt);
  EXPECT_EQ(inHand(1), std::nullopt);
  EXPECT_FALSE(silah().swordInHand());
}

TEST_F(WeaponLoadoutTest, RidingThroughWaterLeavesTheLoadoutAlone) {
  armed();
  mount();
  heroSwim().EnterWater();
  EXPECT_EQ(inHand(0), kSword1);
  heroSwim().LeaveWater();
  after(1.0);
  // The sword would look the same if it had been taken off and put back, so the missing unequip
  // report is what shows it was never touched.
  EXPECT_EQ(reported("items unequip area 0"), 0);
  EXPECT_EQ(heroSwim().leaveWaterEffects(), 0);
}

TEST_F(WeaponLoadoutTest, SelectSwordEquipsTheSwordLaterWithoutTakingOffOrShield) {
  open();
  grantAll();
  silah().SelectSword(1.0f);
  after(0.9);
  EXPECT_EQ(inHand(0), std::nullopt);
  after(0.2);
  EXPECT_EQ(inHand(0), kSword1);
  EXPECT_EQ(picture(), "to_bow");
  after(1.0);
  EXPECT_EQ(inHand(1), std::nullopt);
  EXPECT_EQ(reported("items unequip area 0"), 0);
}

TEST_F(WeaponLoadoutTest, SelectSwordThatFiresWhileSwimmingEquipsNothing) {
  open();
  grantAll();
  silah().SelectSword(0.5f);
  // Entering the water after the request shows that swimming is checked when the delay ends, not
  // only when the call is made.
  heroSwim().EnterWater();
  after(1.0);
  EXPECT_EQ(inHand(0), std::nullopt);
  EXPECT_FALSE(shown("Hud/SwordUi"));
}

TEST_F(WeaponLoadoutTest, SelectWeaponsAfterEquipsSwordAndShieldAfterTheGivenTime) {
  open();
  grantAll();
  silah().SelectWeaponsAfter(0.5f);
  after(0.45);
  EXPECT_EQ(inHand(0), std::nullopt);
  after(0.15);
  EXPECT_EQ(inHand(0), kSword1);
  after(0.6);
  EXPECT_EQ(inHand(1), kShield1);
}

// Loads the scene by hand because addAtStart must be set between the load and the first frame, and
// open() would already have run that frame.
TEST_F(WeaponLoadoutTest, EquipAtStartShowsTheSwordTenthOfASecondAfterStart) {
  content.addScene("Level3", kLevel);
  runtime().scenes().loadScene("Level3");
  silah().addAtStart = true;
  frames(2, kStep);
  EXPECT_FALSE(shown("Hud/SwordUi"));
  frames(2, kStep);
  EXPECT_TRUE(shown("Hud/SwordUi"));
  EXPECT_EQ(picture(), "to_bow");
}

TEST_F(WeaponLoadoutTest, FlagsSurviveASceneWithoutTheLoadoutAndClearWhenOneStarts) {
  flags() = WeaponFlags{true, true};
  content.addScene("Menu3", R"({"objects":[{"name":"Camera"}]})");
  runtime().scenes().loadScene("Menu3");
  frames(2, kStep);
  EXPECT_TRUE(flags().Mount);
  EXPECT_TRUE(flags().Swimmming);
  open();
  EXPECT_FALSE(flags().Mount);
  EXPECT_FALSE(flags().Swimmming);
}

// The empty log at the end shows that absent optional pieces are passed over silently, unlike a
// bow piece that lacks its Animator.
TEST_F(WeaponLoadoutTest, WithoutTheOptionalPiecesRidingAndTheBowStillWork) {
  open({}, kBareLevel);
  grantAll();
  silah().SelectWeapons();
  silah().MountUp();
  silah().Dismount();
  silah().SelectBow();
  after(0.2);
  EXPECT_EQ(inHand(0), kBow);
  EXPECT_EQ(inHand(1), std::nullopt);
  EXPECT_TRUE(runtime().log().lines().empty());
}

TEST_F(WeaponLoadoutTest, ABowPieceWithoutAnimatorIsLoggedAndSkipped) {
  open({}, R"({"objects":[{"name":"Hero","components":[{"kind":"ItemManager"}]},
    {"name":"Bow","components":[{"kind":"BowController"}]},
    {"name":"Horse","components":[{"kind":"MountedBow"},{"kind":"Animator"}]},
    {"name":"S"},{"name":"B"},
    {"name":"Switch","components":[{"kind":"Image"},{"kind":"Button"},{"kind":"Silah",
      "fields":{"BowUi":"B","SwordUi":"S"}}]}]})");
  silah().BowActivate();
  EXPECT_EQ(runtime().log().count("BowController on \"Bow\" carries no Animator."), 1u);
  EXPECT_EQ(animatorOn("Horse").rebinds(), 1);
}

TEST_F(WeaponLoadoutTest, AMissingWaterLayerLeavesTheWaterWhereItIs) {
  // Must come before armed() loads the level. With only "Default" defined, the lookup on mounting
  // fails, so it is logged and the water keeps its authored layer 8.
  content.addData("layers", R"({"layers":{"Default":0}})");
  armed();
  mount();
  EXPECT_EQ(object("Water").layer(), 8);
  EXPECT_EQ(runtime().log().count("No layer named \"Water\" in the project's settings."), 1u);
}

TEST_F(WeaponLoadoutTest, ClassWideOperationsWithoutTheirTargetsDoNothing) {
  content.addScene("Empty", R"({"objects":[{"name":"Camera"}]})");
  runtime().scenes().loadScene("Empty");
  frames(1, kStep);
  EXPECT_TRUE(runtime().invokeStatic("Silah", "AllRemove"));
  EXPECT_TRUE(runtime().invokeStatic("Silah", "AllAdd"));
  // Runs another 0.25 s so that anything the two calls put off would show up in the log.
  frames(5, kStep);
  EXPECT_TRUE(runtime().log().lines().empty());
}

// With no item manager, the loadout still tracks which weapon is chosen and switches the display.
// Avoid items() and inHand() here, since both dereference the hero's item manager.
TEST_F(WeaponLoadoutTest, WithoutAnItemManagerTheLoadoutLogsAndGrantsNothing) {
  open({}, R"({"objects":[{"name":"S"},{"name":"B"},
    {"name":"Switch","components":[{"kind":"Image"},{"kind":"Button"},
      {"kind":"Silah","fields":{"BowUi":"B","SwordUi":"S"}}]}]})");
  EXPECT_EQ(runtime().log().count("Silah: no ItemManager in the scene for the hero."), 1u);
  silah().Started();
  after(1.1);
  silah().SelectBow();
  EXPECT_FALSE(silah().swordInHand());
  EXPECT_TRUE(silah().bowInHand());
  EXPECT_TRUE(shown("B"));
}

}  // namespace
}  // namespace tervanel
