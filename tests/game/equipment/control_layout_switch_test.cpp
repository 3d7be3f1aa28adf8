/*
 * Checks how the on-foot and riding layouts change places when a horse is mounted or left. The
 * horse's events call the switch, which hides the old layout within the same call and shows the
 * new one two seconds later. The two delays run independently, so a quick dismount can end with
 * both layouts shown. Time advances in fixed steps, and the checks stand just before and just
 * after the two-second mark.
 */
#include "game/equipment/control_layout_switch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/world/horse/horse.h"
#include "game/game_fixture.h"
#include "game/platform/scene_object.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

// The horse's mount events drive the layouts, as in the levels.
constexpr const char* kLevel = R"({"objects":[
  {"name":"Horse","components":[{"kind":"HorseMount","fields":{
    "onMount":[{"target":"Hud","kind":"MountedStartEnd","operation":"Mounted"}],
    "onDismount":[{"target":"Hud","kind":"MountedStartEnd","operation":"UnMounted"}]}}]},
  {"name":"Hud","components":[{"kind":"MountedStartEnd","fields":{
    "ThirdUI":"Hud/OnFoot","HorseUI":"Hud/Riding"}}],
   "children":[{"name":"OnFoot"},{"name":"Riding","active":false}]}]})";

class ControlLayoutSwitchTest : public ::testing::Test, public GameFixture {
 protected:
  void open(const char* json = kLevel) {
    content.addScene("Level4", json);
    runtime().scenes().loadScene("Level4");
    frames(1, kStep);
  }
  // Rounds to whole frames: 1.9 / 0.05 comes out slightly under 38 in floating point, and a plain
  // cast would run 37.
  void after(double seconds) { frames(static_cast<int>(std::lround(seconds / kStep)), kStep); }
  // Reads the object's own flag and finds hidden objects too, which a search among active ones
  // would miss.
  bool shown(const char* path) { return runtime().findObjectAnywhere(path)->activeSelf(); }
  HorseMount& horse() { return *runtime().findFirst<HorseMount>(); }

  static constexpr float kStep = 0.05f;
};

TEST_F(ControlLayoutSwitchTest, MountingHidesTheOnFootLayoutAtOnceAndShowsRidingTwoSecondsLater) {
  open();
  horse().Mount();
  // No frame has run since the mount, so the hiding cannot depend on an update.
  EXPECT_FALSE(shown("Hud/OnFoot"));
  after(1.9);
  EXPECT_FALSE(shown("Hud/Riding"));
  after(0.2);
  EXPECT_TRUE(shown("Hud/Riding"));
  EXPECT_FALSE(shown("Hud/OnFoot"));
}

TEST_F(ControlLayoutSwitchTest, DismountingHidesRidingAtOnceAndShowsOnFootTwoSecondsLater) {
  open();
  horse().Mount();
  after(2.5);
  horse().Dismount();
  EXPECT_FALSE(shown("Hud/Riding"));
  after(1.9);
  EXPECT_FALSE(shown("Hud/OnFoot"));
  after(0.2);
  EXPECT_TRUE(shown("Hud/OnFoot"));
  EXPECT_FALSE(shown("Hud/Riding"));
}

TEST_F(ControlLayoutSwitchTest, ADismountWithinTwoSecondsLeavesThePendingRidingLayoutToShow) {
  open();
  horse().Mount();
  after(1.0);
  horse().Dismount();
  // Now 2.1 seconds after the mount but 1.1 after the dismount: riding is due, on foot is not.
  after(1.1);  // the mount's schedule is not cancelled by the dismount
  EXPECT_TRUE(shown("Hud/Riding"));
  EXPECT_FALSE(shown("Hud/OnFoot"));
  after(1.0);
  EXPECT_TRUE(shown("Hud/Riding"));
  EXPECT_TRUE(shown("Hud/OnFoot"));
}

TEST_F(ControlLayoutSwitchTest, WithoutLayoutsEveryOperationIsSkipped) {
  open(R"({"objects":[{"name":"Hud","components":[{"kind":"MountedStartEnd"}]}]})");
  ControlLayoutSwitch& layouts = *runtime().findFirst<ControlLayoutSwitch>();
  layouts.Mounted();
  layouts.Dismounted();
  layouts.HideRidingLayout();
  layouts.HideFootLayout();
  // Longer than the two-second delay, so the delayed steps also get their turn without a layout.
  after(2.5);
  EXPECT_TRUE(runtime().log().lines().empty());
}

}  // namespace
}  // namespace tervanel
