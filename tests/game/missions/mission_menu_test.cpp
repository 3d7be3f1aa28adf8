/*
 * Checks when the mission panel is shown and hidden over the first 15 s of a scene, and how calls
 * made by hand mix with those timed steps. The tests build a small scene with load(), step the
 * runtime at 60 frames per second to a chosen game time, make their calls and then read the panel
 * object and menuOpensNext(). That flag, not the panel's own state, decides whether the next
 * Toggle shows or hides, so the two are checked separately.
 */
#include "game/missions/mission_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "game/game_fixture.h"
#include "game/platform/log.h"
#include "game/platform/scene_object.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

class MissionMenuTest : public ::testing::Test, public GameFixture {
 protected:
  // The menu is shown in the scene: the start hides it. Its first frame runs
  // at game time 0.
  void load(bool withMenu = true) {
    // Without the menu the fields object is empty: the component has no panel, while
    // Canvas/GorevMenu is still in the scene.
    content.addScene("Level9", std::string(R"({"objects":[
        {"name":"Canvas","children":[{"name":"GorevMenu"}]},
        {"name":"Managers","components":[{"kind":"Gorev","fields":{)") +
                                   (withMenu ? R"("GorevMenu":"Canvas/GorevMenu")" : "") +
                                   "}}]}]}");
    runtime().scenes().loadScene("Level9");
    frames(1);
  }
  // gameTime() is the time of the frame still to run, so the loop ends once the frame at `seconds`
  // has run. The 1e-4 covers the rounding that builds up from adding 1/60 s steps: 2.5 includes
  // the 150th step, 2.49 stops before it.
  void runThrough(double seconds) {
    while (runtime().gameTime() <= seconds + 1e-4) frames(1);
  }
  MissionMenu& gorev() {
    return *runtime().findObjectAnywhere("Managers")->getComponent<MissionMenu>();
  }
  bool menuShown() { return runtime().findObjectAnywhere("Canvas/GorevMenu")->activeSelf(); }
};

TEST_F(MissionMenuTest, TheMenuOpensAtTwoAndAHalfSecondsAndClosesAtFifteen) {
  load();
  EXPECT_FALSE(menuShown());
  EXPECT_FALSE(gorev().menuOpensNext());
  runThrough(2.49);
  EXPECT_FALSE(menuShown());
  runThrough(2.5);
  EXPECT_TRUE(menuShown());
  // The timed open leaves the flag false, so a Toggle at this point would hide the panel.
  EXPECT_FALSE(gorev().menuOpensNext());
  runThrough(14.99);
  EXPECT_TRUE(menuShown());
  runThrough(15.0);
  EXPECT_FALSE(menuShown());
  EXPECT_TRUE(gorev().menuOpensNext());
  gorev().Toggle();  // after the close the next call shows it
  EXPECT_TRUE(menuShown());
  EXPECT_FALSE(gorev().menuOpensNext());
}

// A call before the menu opened hides the hidden menu; the 2.5 s open
// still shows it, and the next call leaves it shown.
TEST_F(MissionMenuTest, ACallInTheFirstTwoAndAHalfSecondsDoesNotStopTheOpen) {
  load();
  runThrough(1.0);
  // The flag is still false, so this call takes the hide branch and turns the flag to true.
  gorev().Toggle();
  EXPECT_FALSE(menuShown());
  EXPECT_TRUE(gorev().menuOpensNext());
  runThrough(2.5);
  EXPECT_TRUE(menuShown());
  // The timed open does not touch the flag, so panel and flag disagree until the next Toggle.
  EXPECT_TRUE(gorev().menuOpensNext());
  gorev().Toggle();
  EXPECT_TRUE(menuShown());
  EXPECT_FALSE(gorev().menuOpensNext());
}

TEST_F(MissionMenuTest, TheMenuClosedAndOpenedByHandStillClosesAtFifteen) {
  load();
  runThrough(5.0);
  gorev().Toggle();
  EXPECT_FALSE(menuShown());
  runThrough(6.0);
  gorev().Toggle();
  EXPECT_TRUE(menuShown());
  // Neither call moved the timed close: it is still due at 15 s, not counted from the reopening at
  // 6 s.
  runThrough(14.99);
  EXPECT_TRUE(menuShown());
  runThrough(15.0);
  EXPECT_FALSE(menuShown());
  EXPECT_TRUE(gorev().menuOpensNext());
}

TEST_F(MissionMenuTest, CloseHidesTheMenuAndTheNextCallShowsIt) {
  load();
  runThrough(3.0);
  // Close also sets the flag; were it left false, the next Toggle would hide again.
  gorev().Close();
  EXPECT_FALSE(menuShown());
  EXPECT_TRUE(gorev().menuOpensNext());
  gorev().Toggle();
  EXPECT_TRUE(menuShown());
}

// The map and inventory flags start true; "Ac" flips one, "Kapat" leaves it true.
TEST_F(MissionMenuTest, MapAndInventoryFlagsFlipAndCloseToTrue) {
  load();
  // Member pointers let the map and the inventory run through the same steps.
  struct Panel {
    const char* name;
    void (MissionMenu::*open)();
    void (MissionMenu::*close)();
    bool (MissionMenu::*flag)() const;
  };
  for (const Panel& p :
       {Panel{"map", &MissionMenu::OpenMap, &MissionMenu::CloseMap, &MissionMenu::mapFlag},
        Panel{"inventory", &MissionMenu::OpenInventory, &MissionMenu::CloseInventory,
              &MissionMenu::inventoryFlag}}) {
    SCOPED_TRACE(p.name);
    MissionMenu& g = gorev();
    EXPECT_TRUE((g.*p.flag)());
    (g.*p.close)();
    EXPECT_TRUE((g.*p.flag)());
    (g.*p.open)();
    EXPECT_FALSE((g.*p.flag)());
    (g.*p.close)();
    EXPECT_TRUE((g.*p.flag)());
    (g.*p.open)();
    (g.*p.open)();
    // Two flips in a row come back to true, so the open operation is a toggle and not a plain "set
    // to false".
    EXPECT_TRUE((g.*p.flag)());
  }
  EXPECT_FALSE(menuShown());  // neither touches the menu
}

TEST_F(MissionMenuTest, WithoutAMenuTheOperationsSkipItWithOneLineAndFlagsStillChange) {
  load(false);
  runThrough(15.0);
  // The close at 15 s left the flag true; the two calls take it to false and back.
  gorev().Toggle();
  gorev().Toggle();
  EXPECT_TRUE(gorev().menuOpensNext());
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "Gorev on \"Managers\": no GorevMenu panel; the "
                                  "mission menu is not shown or hidden."),
            1u);
}

}  // namespace
}  // namespace tervanel
