/*
 * Checks the arrow count, aim mode and aim button of ArrowManager against a scene with a hero, two
 * count displays, a button group and a "no arrows" notice. Two pieces of state are kept apart:
 * `aiming`, switched by ToggleAim, and the held "LT" trigger in the runtime's input, switched by
 * AimButtonPressed. A player's tap runs both, in that order, which startAiming() repeats. The
 * count lives in the protected store under "CurrentArrow", and the tests also check which
 * operations save it and which only write it.
 */
#include "game/progress/arrow_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "game/equipment/weapon_flags.h"
#include "game/game_fixture.h"
#include "game/platform/items.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/virtual_input.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

// Both displays start as "-", so a number in them proves that the component wrote it. The notice
// starts hidden and the button group shown, which is the state outside aim mode.
constexpr const char* kLevel = R"({"objects":[
  {"name":"Hero","tag":"Player","components":[{"kind":"ItemManager"}]},
  {"name":"Hud","children":[
    {"name":"Buttons"},
    {"name":"AimButton","components":[{"kind":"Button"}]},
    {"name":"NoArrows","active":false},
    {"name":"Count","components":[{"kind":"Text","fields":{"text":"-"}}]},
    {"name":"Count2","components":[{"kind":"Text","fields":{"text":"-"}}]}]},
  {"name":"Arrows","components":[{"kind":"ArrowManager","fields":{
    "Player":"Hero","ArrowText":"Hud/Count","ArrowText2":"Hud/Count2",
    "id":20,"amount":1,"autoEquip":true,"Buttons":"Hud/Buttons",
    "AimButton":"Hud/AimButton","OkYetersiz":"Hud/NoArrows"}}]}]})";

class ArrowManagerTest : public ::testing::Test, public GameFixture {
 protected:
  // With no stored value the key is left as it is: absent on a new fixture, or the earlier count
  // when a test opens the level a second time.
  void open(std::optional<int> stored, const char* json = kLevel) {
    if (stored) stores.secure().set("CurrentArrow", *stored);
    content.addScene("Level8", json);
    runtime().scenes().loadScene("Level8");
    frames(1, kStep);
  }
  // Rounded, not truncated: 0.05f is slightly above 0.05, so 0.4 / kStep comes out just under 8
  // and a plain cast would run 7 frames.
  void after(double seconds) { frames(static_cast<int>(std::lround(seconds / kStep)), kStep); }

  ArrowManager& arrows() { return *runtime().findFirst<ArrowManager>(); }
  SceneObject& object(const char* path) { return *runtime().findObjectAnywhere(path); }
  std::string shown(const char* path) { return object(path).getComponent<Text>()->text; }
  bool aimHeld() { return runtime().input().IsButtonDown("LT"); }
  bool buttonsShown() { return object("Hud/Buttons").activeSelf(); }
  bool noticeShown() { return object("Hud/NoArrows").activeSelf(); }
  bool aimButtonOpen() { return object("Hud/AimButton").getComponent<Button>()->interactable; }
  // The flag is shared by the whole runtime, so it is set here without any swimming component in
  // the scene.
  void swim(bool on) { runtime().shared<WeaponFlags>().Swimmming = on; }
  // Aim mode and the held trigger, as the aim button's two bindings set them.
  void startAiming() {
    // ASSERT returns only from this helper, not from the test that called it.
    arrows().ToggleAim();
    arrows().AimButtonPressed();
    ASSERT_TRUE(arrows().aiming);
    ASSERT_TRUE(aimHeld());
  }

  static constexpr float kStep = 0.05f;
};

TEST_F(ArrowManagerTest, FreshInstallOwnsFiftyWrittenWithoutSaving) {
  open(std::nullopt);
  EXPECT_EQ(arrows().arrows, 50);
  EXPECT_EQ(shown("Hud/Count"), "50");
  EXPECT_EQ(shown("Hud/Count2"), "50");
  EXPECT_TRUE(stores.secure().hasKey("CurrentArrow"));
  // The default is written to the store at once, but no save is asked for, so the save count below
  // stays 0.
  EXPECT_EQ(stores.secure().get("CurrentArrow"), 50);
  EXPECT_EQ(stores.saves(), 0);
  EXPECT_FALSE(arrows().aiming);
}

TEST_F(ArrowManagerTest, TwoTapsPressThenReleaseAndEachLocksTheButtonHalfASecond) {
  open(10);
  arrows().AimButtonPressed();
  EXPECT_TRUE(aimHeld());
  EXPECT_FALSE(aimButtonOpen());
  // The lock lasts 0.5 s. The checks at 0.4 s and 0.6 s keep two frames of distance from its end,
  // so they do not depend on the exact frame that opens the button.
  after(0.4);
  EXPECT_FALSE(aimButtonOpen());
  after(0.2);
  EXPECT_TRUE(aimButtonOpen());
  arrows().AimButtonPressed();
  EXPECT_FALSE(aimHeld());
  EXPECT_FALSE(aimButtonOpen());
  after(0.6);
  EXPECT_TRUE(aimButtonOpen());
  EXPECT_FALSE(noticeShown());
  EXPECT_EQ(stores.saves(), 0);
}

TEST_F(ArrowManagerTest, LockCountsGameTimeAndWaitsWhilePaused) {
  open(10);
  arrows().DisableButtonFor2Seconds();
  after(1.0);
  // With a time scale of 0 the frames still run but game time stands still: 1.0 s passed before
  // the pause, 0.9 s after it makes 1.9 s, and only the last 0.2 s goes past the 2 s lock.
  runtime().setTimeScale(0.0f);
  after(5.0);
  EXPECT_FALSE(aimButtonOpen());
  runtime().setTimeScale(1.0f);
  after(0.9);
  EXPECT_FALSE(aimButtonOpen());
  after(0.2);
  EXPECT_TRUE(aimButtonOpen());
}

struct LockCase {
  const char* name;
  bool longLockFirst;
  double gap;        // seconds between the two locks
  double openAfter;  // seconds after the first lock when the button opens again
};

void PrintTo(const LockCase& c, std::ostream* out) {
  *out << c.name;
}

class OverlappingLockTest : public ArrowManagerTest,
                            public ::testing::WithParamInterface<LockCase> {};

TEST_P(OverlappingLockTest, ButtonStaysLockedUntilTheLatestLockEnds) {
  const LockCase& c = GetParam();
  open(10);
  auto lock = [&](bool longLock) {
    if (longLock)
      arrows().DisableButtonFor2Seconds();
    else
      arrows().AimButtonPressed();
  };
  lock(c.longLockFirst);
  after(c.gap);
  lock(!c.longLockFirst);
  // Runs to 0.1 s before the expected opening, counted from the first lock; the next step ends 0.1
  // s after it. For the first case these are 2.0 s and 2.2 s around 2.1 s.
  after(c.openAfter - c.gap - 0.1);
  EXPECT_FALSE(aimButtonOpen());
  after(0.2);
  EXPECT_TRUE(aimButtonOpen());
}

INSTANTIATE_TEST_SUITE_P(Locks, OverlappingLockTest,
                         ::testing::Values(LockCase{"tap_then_long_lock", false, 0.1, 2.1},
                                           LockCase{"long_lock_then_tap_inside_it", true, 1.0, 2.0},
                                           LockCase{"long_lock_then_tap_near_its_end", true, 1.8,
                                                    2.3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArrowManagerTest, WithoutAnAimButtonTheTapStillToggles) {
  // The component has no fields at all here, so the button, the displays, the hero and the notice
  // are all absent while the calls below run.
  open(10, R"({"objects":[{"name":"Arrows","components":[{"kind":"ArrowManager"}]}]})");
  arrows().AimButtonPressed();
  EXPECT_TRUE(aimHeld());
  arrows().DisableButtonFor2Seconds();
  arrows().HorseAddArrow(-1);
  arrows().AimButtonPressed();
  EXPECT_FALSE(aimHeld());
}

// The amount is added, so -1 is one shot. It changes the count only in aim mode, and the notice
// depends on the resulting count: 1 becomes 0 and shows it, while 3 outside aim mode stays 3 and
// does not.
struct HorseCase {
  const char* name;
  int stored;
  bool aiming;
  int amount;
  int count;  // afterwards
  bool aimAfter;
  bool notice;
};

void PrintTo(const HorseCase& c, std::ostream* out) {
  *out << c.name;
}

class HorseShotTest : public ArrowManagerTest, public ::testing::WithParamInterface<HorseCase> {};

TEST_P(HorseShotTest, CountsOnlyInAimModeAndEndsAimingAtZero) {
  const HorseCase& c = GetParam();
  open(c.stored);
  if (c.aiming) startAiming();
  // Overwritten so that the display check fails unless the call redraws it, also in the cases
  // where the count does not change.
  object("Hud/Count").getComponent<Text>()->text = "stale";
  arrows().HorseAddArrow(c.amount);
  EXPECT_EQ(arrows().arrows, c.count);
  EXPECT_EQ(stores.secure().get("CurrentArrow"), c.count);
  EXPECT_EQ(stores.saves(), 0);
  EXPECT_EQ(shown("Hud/Count"), std::to_string(c.count));
  EXPECT_EQ(arrows().aiming, c.aimAfter);
  EXPECT_EQ(aimHeld(), c.aimAfter);
  // The button group is hidden exactly while aiming, so it must be back when the last arrow ends
  // aim mode.
  EXPECT_EQ(buttonsShown(), !c.aimAfter);
  EXPECT_EQ(noticeShown(), c.notice);
}

INSTANTIATE_TEST_SUITE_P(
    Shots, HorseShotTest,
    ::testing::Values(HorseCase{"last_arrow_ends_aiming", 1, true, -1, 0, false, true},
                      HorseCase{"arrows_left_keep_aiming", 5, true, -1, 4, true, false},
                      HorseCase{"not_aiming_count_stays", 3, false, -1, 3, false, false},
                      HorseCase{"not_aiming_at_zero_shows_notice", 0, false, -1, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArrowManagerTest, RunningOutWithAimModeOnButTriggerUpNeverPressesIt) {
  open(1);
  arrows().ToggleAim();  // aim mode from its own binding, trigger not held
  // Ending aim mode has to release the trigger, not toggle it: a toggle would press a trigger that
  // is up.
  arrows().HorseAddArrow(-1);
  EXPECT_FALSE(arrows().aiming);
  EXPECT_FALSE(aimHeld());
  EXPECT_TRUE(buttonsShown());
}

TEST_F(ArrowManagerTest, ShotAtZeroGoesNegativeAndAimingIsRefusedUntilArrowsAreBought) {
  open(0);
  // A shot on foot is not held at zero: 0 - 1 is stored as -1 and saved. Buying 50 later therefore
  // gives 49, not 50.
  arrows().ReduceArrow(1);
  EXPECT_EQ(arrows().arrows, -1);
  EXPECT_EQ(stores.secure().get("CurrentArrow"), -1);
  EXPECT_EQ(shown("Hud/Count"), "-1");
  EXPECT_EQ(stores.saves(), 1);
  arrows().ToggleAim();
  arrows().AimButtonPressed();
  EXPECT_FALSE(arrows().aiming);
  EXPECT_TRUE(buttonsShown());
  EXPECT_FALSE(aimHeld());
  EXPECT_TRUE(noticeShown());
  arrows().AddArrow(50);
  EXPECT_EQ(shown("Hud/Count2"), "49");
  EXPECT_EQ(stores.saves(), 2);
  // Longer than a tap's half-second lock, so the next tap comes after it.
  after(0.6);
  startAiming();
  EXPECT_FALSE(buttonsShown());
}

TEST_F(ArrowManagerTest, LastArrowShotOnFootStillLetsTheTapEndAiming) {
  open(1);
  startAiming();
  arrows().ReduceArrow(1);
  EXPECT_TRUE(aimHeld());  // a shot on foot does not end aiming by itself
  after(0.6);
  // With no arrows left aim mode can still be ended but not started: this pair ends it, and the
  // same pair below is refused.
  arrows().ToggleAim();
  arrows().AimButtonPressed();
  EXPECT_FALSE(arrows().aiming);
  EXPECT_TRUE(buttonsShown());
  EXPECT_FALSE(aimHeld());
  EXPECT_TRUE(noticeShown());
  after(0.6);
  arrows().ToggleAim();
  arrows().AimButtonPressed();
  EXPECT_FALSE(arrows().aiming);
  EXPECT_FALSE(aimHeld());
}

TEST_F(ArrowManagerTest, WhileSwimmingAimingDoesNothingButTheButtonStillLocks) {
  open(10);
  swim(true);
  arrows().ToggleAim();
  arrows().AimButtonPressed();
  EXPECT_FALSE(arrows().aiming);
  EXPECT_TRUE(buttonsShown());
  EXPECT_FALSE(aimHeld());
  EXPECT_FALSE(aimButtonOpen());
  swim(false);
  after(0.6);
  startAiming();
  swim(true);  // the hero went into the water while aiming
  after(0.6);
  // Swimming blocks both directions, so the calls that would normally end aiming leave mode and
  // trigger as they were.
  arrows().ToggleAim();
  arrows().AimButtonPressed();
  EXPECT_TRUE(arrows().aiming);
  EXPECT_TRUE(aimHeld());
}

TEST_F(ArrowManagerTest, GrantArrowsStoresFiftyGivesTheArrowsAndLeavesTheDisplaysStale) {
  open(12);
  // The count is set to 50, not raised by it: 12 does not become 62.
  arrows().GrantArrows();
  EXPECT_EQ(arrows().arrows, 50);
  EXPECT_EQ(stores.secure().get("CurrentArrow"), 50);
  EXPECT_EQ(stores.saves(), 0);
  EXPECT_EQ(shown("Hud/Count"), "12");
  EXPECT_EQ(shown("Hud/Count2"), "12");
  ItemManager& items = *object("Hero").getComponent<ItemManager>();
  // Item 21 is a different item from the authored id 20. It is granted in bulk and equipped in
  // slot 0.
  EXPECT_EQ(items.amountOwned(21), 9999);
  EXPECT_EQ(items.equippedIn(0), 21);
  // The next ordinary change redraws the displays from the real count, 50 + 1.
  arrows().AddArrow(1);
  EXPECT_EQ(shown("Hud/Count"), "51");
}

TEST_F(ArrowManagerTest, GrantBowGrantsTheAuthoredItem) {
  open(12);
  // With automatic equipping off the item is owned but slot 0 stays empty.
  arrows().autoEquip = false;
  arrows().GrantBow();
  ItemManager& items = *object("Hero").getComponent<ItemManager>();
  EXPECT_EQ(items.amountOwned(20), 1);
  EXPECT_EQ(items.equippedIn(0), std::nullopt);
}

TEST_F(ArrowManagerTest, LeavingTheSceneLetsGoOfTheTriggerButHidingDoesNot) {
  open(10);
  arrows().AimButtonPressed();
  ASSERT_TRUE(aimHeld());
  SceneObject& holder = arrows().sceneObject();
  holder.setActive(false);
  EXPECT_TRUE(aimHeld());
  holder.setActive(true);
  // Loading the level again destroys the old component. The trigger belongs to the runtime's
  // input, which outlives the scene, so a trigger left down would turn the new scene's first tap
  // into a release.
  open(std::nullopt);
  EXPECT_FALSE(aimHeld());
  arrows().AimButtonPressed();  // the new scene's first tap starts aiming
  EXPECT_TRUE(aimHeld());
}

}  // namespace
}  // namespace tervanel
