// The character and horse kits' stand-ins for riding and swimming.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/animation/animator.h"
#include "engine/world/character/hero_actions.h"
#include "engine/world/character/hero_bow.h"
#include "engine/world/character/items.h"
#include "engine/core/runtime/runtime_fixture.h"
#include "engine/world/horse/horse.h"
#include "engine/world/horse/mounted_bow.h"
#include "engine/register_kits.h"
#include "game/platform/animator.h"
#include "game/platform/hero_actions.h"
#include "game/platform/horse.h"
#include "game/platform/items.h"
#include "game/platform/riding.h"

namespace tervanel {
namespace {

using testing::Recorder;

// Stands in for the loadout: records each class-wide call with the swim flag
// as it was at the moment of the call.
struct LoadoutCalls {
  std::vector<std::string> calls;
};
// No test adds it to an object. Its operations are static and are reached through the kind
// registered in withLoadout(), so what they record must live in the world's shared state.
class FakeLoadout : public Component {
 public:
  static void AllRemove(World& world) { note(world, "AllRemove"); }
  static void AllAdd(World& world) { note(world, "AllAdd"); }

 private:
  static void note(World& world, const char* what) {
    // Read at the time of the call, because by the time a test looks, the flag has changed again
    // and the order of the steps would be lost.
    const bool swimming = world.shared<WeaponFlags>().Swimmming;
    world.shared<LoadoutCalls>().calls.push_back(std::string(what) +
                                                 (swimming ? " swimming" : " dry"));
  }
};

class RidingKitsTest : public ::testing::Test, public testing::RuntimeFixture {
 protected:
  RidingKitsTest() { registerRidingKits(registry); }

  // Call it before the swimming starts. A test that leaves it out runs with no "Silah" kind in the
  // registry.
  void withLoadout() {
    registry.kind<FakeLoadout>("Silah")
        .staticOperation("AllRemove", &FakeLoadout::AllRemove)
        .staticOperation("AllAdd", &FakeLoadout::AllAdd);
  }
  // Reuses an object that already has this name, so two calls with "Bow" put two components on the
  // same object, while a new name creates its object first.
  template <class T>
  T& add(const char* objectName) {
    ObjectHandle object = runtime().findObjectAnywhere(objectName);
    if (!object) object = runtime().createObject(objectName);
    return *object->addComponent<T>();
  }
  // Catches only the reports made after this call, so it precedes the actions whose reports are
  // counted.
  void listen() {
    runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
  }
  WeaponFlags& flags() { return runtime().shared<WeaponFlags>(); }
  std::vector<std::string>& loadoutCalls() { return runtime().shared<LoadoutCalls>().calls; }
  // Counts exact matches. A Recorder named "watcher" whose "Ping" is called leaves the entry
  // "watcher.Ping".
  long journaled(const std::string& entry) {
    return std::count(journal.begin(), journal.end(), entry);
  }

  std::vector<std::string> reports;
};

TEST_F(RidingKitsTest, SwimmingOnFootEmptiesTheHandsThenSwimsAndReArmsThenLands) {
  withLoadout();
  listen();
  SwimmingAction& swim = add<SwimmingAction>("Hero");
  Ref<Recorder> watcher = addRecorder("watcher");
  swim.onGoingUnderWater.bindings.push_back(EventBinding{watcher, "Ping", {}, false});

  swim.EnterWater();
  EXPECT_TRUE(flags().Swimmming);
  swim.LeaveWater();
  EXPECT_FALSE(flags().Swimmming);
  // The suffixes prove the order: the hands are emptied before the flag goes up, and the weapons
  // come back before it goes down. Setting the flag first would record "AllRemove swimming".
  EXPECT_EQ(loadoutCalls(), (std::vector<std::string>{"AllRemove dry", "AllAdd swimming"}));
  EXPECT_EQ(swim.leaveWaterEffects(), 1);
  // The event fires once for the whole swim, not once on entering and again on leaving.
  EXPECT_EQ(journaled("watcher.Ping"), 1);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "swim Hero leave-water effect"), 1);
}

TEST_F(RidingKitsTest, SwimmingWhileRidingOnlySetsTheSwimFlag) {
  withLoadout();
  SwimmingAction& swim = add<SwimmingAction>("Hero");
  Ref<Recorder> watcher = addRecorder("watcher");
  swim.onGoingUnderWater.bindings.push_back(EventBinding{watcher, "Ping", {}, false});
  // Set before the water is entered. The swim flag still follows the water, but the loadout, the
  // event and the leave-water effect are all left out.
  flags().Mount = true;

  swim.EnterWater();
  EXPECT_TRUE(flags().Swimmming);
  swim.LeaveWater();
  EXPECT_FALSE(flags().Swimmming);
  EXPECT_TRUE(loadoutCalls().empty());
  EXPECT_EQ(swim.leaveWaterEffects(), 0);
  EXPECT_EQ(journaled("watcher.Ping"), 0);
}

TEST_F(RidingKitsTest, ARepeatedEnterOrALeaveWithoutEnterChangesNothing) {
  withLoadout();
  SwimmingAction& swim = add<SwimmingAction>("Hero");
  // Leaving first must not arm the hero. An "AllAdd" from this call would show up in the list
  // checked after the two enters.
  swim.LeaveWater();
  swim.EnterWater();
  swim.EnterWater();
  EXPECT_EQ(loadoutCalls(), (std::vector<std::string>{"AllRemove dry"}));
  swim.LeaveWater();
  swim.LeaveWater();
  // One "AllRemove" and one "AllAdd": the second LeaveWater() adds neither a call nor an effect.
  EXPECT_EQ(loadoutCalls().size(), 2u);
  EXPECT_EQ(swim.leaveWaterEffects(), 1);
}

// The loadout's operations are looked up in a registry that lacks them here, and that must not
// keep the flag from changing.
TEST_F(RidingKitsTest, WithoutTheLoadoutSwimmingStillSetsTheFlag) {
  SwimmingAction& swim = add<SwimmingAction>("Hero");
  swim.EnterWater();
  EXPECT_TRUE(flags().Swimmming);
  swim.LeaveWater();
  EXPECT_FALSE(flags().Swimmming);
}

// Four steps, the middle two while riding: two are played and two skipped, and only the played
// ones are reported.
TEST_F(RidingKitsTest, FootstepsAreSkippedWhileRiding) {
  listen();
  FootstepEffects& steps = add<FootstepEffects>("Hero");
  steps.Step();
  flags().Mount = true;
  steps.Step();
  steps.Step();
  flags().Mount = false;
  steps.Step();
  EXPECT_EQ(steps.stepsPlayed(), 2);
  EXPECT_EQ(steps.stepsSkipped(), 2);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "footsteps Hero step"), 2);
}

TEST_F(RidingKitsTest, MountAndDismountEventsFireOncePerRide) {
  HorseMount& horse = add<HorseMount>("Horse");
  Ref<Recorder> rider = addRecorder("rider");
  horse.onMount.bindings.push_back(EventBinding{rider, "Ping", {}, false});
  horse.onDismount.bindings.push_back(EventBinding{rider, "Pong", {}, false});
  // Five calls make one ride. This dismount has no mount before it, and the second Mount() and the
  // last Dismount() repeat the state already reached, so one Ping and one Pong remain.
  horse.Dismount();
  horse.Mount();
  horse.Mount();
  EXPECT_TRUE(horse.mounted());
  horse.Dismount();
  horse.Dismount();
  EXPECT_FALSE(horse.mounted());
  EXPECT_EQ(journaled("rider.Ping"), 1);
  EXPECT_EQ(journaled("rider.Pong"), 1);
}

// The horse's state writes the same shared flag as the hero's SwimmingAction.
TEST_F(RidingKitsTest, TheMountsSwimStateSetsAndClearsTheSwimFlag) {
  HorseSwimState& swim = add<HorseSwimState>("Horse");
  swim.EnterWater();
  EXPECT_TRUE(flags().Swimmming);
  swim.LeaveWater();
  EXPECT_FALSE(flags().Swimmming);
}

TEST_F(RidingKitsTest, BowPiecesFindTheAnimatorOnTheirOwnObject) {
  listen();
  BowController& bow = add<HeroBow>("Bow");
  MountedBow& mounted = add<SaddleBow>("Saddle");
  // Added after the bow on the same object, so the bow cannot depend on an animator being there
  // when it is created. "Saddle" gets none, and its bow must not pick up this one.
  Animator& animator = add<StateMachineAnimator>("Bow");
  EXPECT_EQ(bow.animator().get(), &animator);
  EXPECT_FALSE(mounted.animator());
  animator.setEnabled(false);
  animator.setEnabled(true);
  animator.Rebind();
  EXPECT_EQ(animator.disables(), 1);
  EXPECT_EQ(animator.rebinds(), 1);
  EXPECT_EQ(reports, (std::vector<std::string>{"animator Bow disabled", "animator Bow enabled",
                                               "animator Bow rebind"}));
  bow.sceneObject().remove();
  EXPECT_EQ(reports.size(), 3u);  // removal is no restart
}

TEST_F(RidingKitsTest, EachBowIsFoundByItsOwnFaceOnly) {
  SaddleBow& mounted = add<SaddleBow>("Saddle");
  // With only a SaddleBow in the world, a search for BowController must come back empty and not
  // settle for the other kind of bow.
  EXPECT_FALSE(runtime().findFirst<BowController>());
  EXPECT_EQ(runtime().findFirst<MountedBow>().get(), &mounted);
  HeroBow& bow = add<HeroBow>("Bow");
  EXPECT_EQ(runtime().findFirst<BowController>().get(), &bow);
  EXPECT_EQ(runtime().findFirst<MountedBow>().get(), &mounted);
}

TEST_F(RidingKitsTest, ItemManagerKeepsTheAutoEquipFlagOfWhatItEquipped) {
  content.addData("items", R"({"items":[{"id":23,"name":"Sword"}]})");
  listen();
  ItemManager& items = add<ItemInventory>("Hero");
  items.GrantItem(ItemRequest{23, 1, false, true, 0}, false);
  // The third argument is the auto-equip flag: false is kept in the EquippedItem and reported as
  // "without auto-equip". Equipping the same item in area 0 again replaces the entry with the new
  // flag.
  items.EquipItemInArea(items.FindItemById(23), 0, false, true);
  EXPECT_EQ(items.equipped(0), (EquippedItem{23, false}));
  items.EquipItemInArea(items.FindItemById(23), 0, true, true);
  EXPECT_EQ(items.equipped(0), (EquippedItem{23, true}));
  EXPECT_EQ(reports, (std::vector<std::string>{"items grant 23 x1",
                                               "items equip 23 in area 0 without auto-equip",
                                               "items equip 23 in area 0"}));
}

}  // namespace
}  // namespace tervanel
