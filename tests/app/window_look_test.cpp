// How the window draws the interface's sprites, by pixels with tolerances:
// the round controls of a level each show their icon (dark where the icon
// is, the control's colour around it; the weapon switch's second icon too),
// button tiles of different sizes keep corners of one size (nine slices),
// and the pressed look and the touches read the one record of held
// pointers: a finger on the attack button presses it and holds "Attack",
// slid off it lets go but still presses what it is on, and the mouse with a
// finger elsewhere presses both places at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/play_session.h"
#include "engine/device/system/headless_input.h"
#include "tests/app/window_play_fixture.h"

namespace tervanel {
namespace {

using test_support::WindowPlayTest;

// The shade tools/make_sprites.py draws icons in, on a white disc.
constexpr float kIconShade = 0.32f;

class WindowLookTest : public WindowPlayTest {
 protected:
  // An element's Image colour darkened to `shade` (the icons' shade).
  Color imageColour(std::string_view path, float shade) {
    const Color c = WindowPlayTest::imageColour(path);
    auto channel = [&](std::uint8_t v) {
      return static_cast<std::uint8_t>(std::lround(v * shade));
    };
    return {channel(c.r), channel(c.g), channel(c.b), 255};
  }
  using WindowPlayTest::imageColour;
  std::size_t spriteErrors() {
    std::size_t count = 0;
    for (const auto& [text, times] : play->timeline().countsOf("error")) {
      if (text.find("sprite") != std::string::npos) count += times;
    }
    return count;
  }
  // Over a grid on a round control's disc: how many points show its icon
  // (its colour darkened to the icon's shade) and how many its face.
  struct DiscLook {
    int icon = 0, face = 0;
  };
  DiscLook lookOf(std::string_view path) {
    const Color face = imageColour(path);
    const Color icon = imageColour(path, kIconShade);
    DiscLook look;
    for (int row = 0; row < 9; ++row) {
      for (int column = 0; column < 9; ++column) {
        const glm::vec2 fraction{0.26f + 0.06f * column, 0.26f + 0.06f * row};
        const Color seen = pixel(at(path, fraction));
        if (distance(seen, icon) <= 30) ++look.icon;
        if (distance(seen, face) <= 30) ++look.face;
      }
    }
    return look;
  }
  // Along the row one pixel below a tile's top edge, how many pixels from
  // its left edge are not yet the tile's colour: the rounded corner's cut.
  int cornerCut(std::string_view path) {
    const Color face = imageColour(path);
    const glm::vec2 topLeft = at(path, {0.0f, 0.0f});
    int cut = 0;
    while (cut < 40 && distance(pixel(topLeft + glm::vec2(cut, 1.0f)), face) > 40) ++cut;
    return cut;
  }
};

TEST_F(WindowLookTest, EachRoundControlShowsItsIconInItsColour) {
  startLevel("Level1", true, kFullSize);
  ASSERT_FALSE(HasFatalFailure());
  play->draw();
  for (const char* path :
       {"Canvas/Controls/Buttons/AttackButton", "Canvas/Controls/Buttons/JumpButton",
        "Canvas/Controls/WeaponSwitch", "Canvas/Controls/SwordUi/SwordAttack",
        "Canvas/Controls/AimButton", "Canvas/Controls/PotionButton", "Canvas/PauseButton",
        "Canvas/MissionButton", "Canvas/MissionLogButton"}) {
    const DiscLook look = lookOf(path);
    EXPECT_GE(look.icon, 4) << path << ": its icon";
    EXPECT_GE(look.face, 20) << path << ": its face around the icon";
  }
  // The attack button's sword crosses its middle; below the middle is its face.
  const std::string_view attack = "Canvas/Controls/Buttons/AttackButton";
  EXPECT_LE(distance(pixel(at(attack, {0.5f, 0.5f})), imageColour(attack, kIconShade)), 30);
  EXPECT_LE(distance(pixel(at(attack, {0.5f, 0.8f})), imageColour(attack)), 30);

  // The bow in hand: the weapon switch shows the sword to take, an icon too.
  // (The switch takes input 2.5 s into the level and again 2 s after a
  // switch, dimmed meanwhile; the mission menu that opens at 3 s is closed.)
  const std::string_view weaponSwitch = "Canvas/Controls/WeaponSwitch";
  const DiscLook bowShown = lookOf(weaponSwitch);
  frames(150);
  keyDown("r");
  keyUp("r");
  frames(125);
  ASSERT_NE(object("Canvas/GorevMenu/CloseButton"), nullptr);
  const glm::vec2 close = centreOf("Canvas/GorevMenu/CloseButton");
  press(close, 1);
  lift(close, 1);
  frames(1);
  ASSERT_EQ(object("Canvas/GorevMenu"), nullptr) << "the mission menu is closed";
  // The mission's text panel, shown with it, stays clear of the switch.
  ASSERT_NE(object("Canvas/Gorev"), nullptr);
  ASSERT_EQ(object(weaponSwitch)->getComponent<Image>()->picture, "sword_icon");
  play->draw();
  const DiscLook swordShown = lookOf(weaponSwitch);
  EXPECT_GE(swordShown.icon, 4);
  EXPECT_GE(swordShown.face, 20);
  EXPECT_NE(swordShown.icon, bowShown.icon) << "another icon";
  EXPECT_EQ(spriteErrors(), 0u) << "every sprite the level names is there";
}

TEST_F(WindowLookTest, ButtonTilesOfDifferentSizesKeepCornersOfOneSize) {
  openMenu(kFullSize);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(runUntilLoadingScreenGone(3.0f));
  play->draw();
  // A navigation button is 320 x 72 units, a utility button 240 x 40: one
  // picture stretched whole would cut their corners by different amounts.
  const int wide = cornerCut("Canvas/Navigation/HeroesButton");
  const int low = cornerCut("Canvas/Utility/ExitButton");
  EXPECT_GE(wide, 2) << "the corner is rounded";
  EXPECT_LE(wide, 7);
  EXPECT_NEAR(wide, low, 1);
  EXPECT_EQ(spriteErrors(), 0u);
}

TEST_F(WindowLookTest, PressedLooksAndTouchesFollowTheSameHeldPointers) {
  startLevel("Level1", true, kFullSize);
  ASSERT_FALSE(HasFatalFailure());
  const std::string_view attack = "Canvas/Controls/Buttons/AttackButton";
  const std::string_view jump = "Canvas/Controls/Buttons/JumpButton";
  const glm::vec2 onAttack = at(attack, {0.5f, 0.8f});  // its face, off the icon
  const glm::vec2 onJump = at(jump, {0.5f, 0.15f});
  const Color attackUp = imageColour(attack);
  const Color jumpUp = imageColour(jump);
  const Color attackPressed = imageColour(attack, 0.7f);
  auto pressedThere = [&](glm::vec2 where, Color up) {
    play->draw();
    return distance(pixel(where), up) > 25;
  };

  // A finger on the attack button: drawn pressed, "Attack" held.
  press(onAttack, 1);
  frames(1);
  EXPECT_TRUE(play->game().input().IsButtonDown("Attack"));
  play->draw();
  EXPECT_LE(distance(pixel(onAttack), attackPressed), 30);
  EXPECT_FALSE(pressedThere(onJump, jumpUp));

  // The mouse held on the jump button as well: both drawn pressed.
  press(centreOf(jump), 0);
  frames(1);
  EXPECT_TRUE(pressedThere(onJump, jumpUp));
  EXPECT_TRUE(pressedThere(onAttack, attackUp));
  lift(centreOf(jump), 0);
  frames(1);
  EXPECT_FALSE(pressedThere(onJump, jumpUp));

  // The finger slides off onto nothing: "Attack" let go, nothing pressed;
  // back onto the button, it presses it again but holds nothing.
  const glm::vec2 away = toWindow(scale().layoutSize * 0.5f);  // the world view
  drag(away, 1);
  frames(1);
  EXPECT_FALSE(play->game().input().IsButtonDown("Attack"));
  EXPECT_FALSE(pressedThere(onAttack, attackUp));
  drag(onAttack, 1);
  frames(1);
  EXPECT_TRUE(pressedThere(onAttack, attackUp));
  EXPECT_FALSE(play->game().input().IsButtonDown("Attack"));
  lift(onAttack, 1);
  frames(1);
  EXPECT_FALSE(pressedThere(onAttack, attackUp));
}

}  // namespace
}  // namespace tervanel
