// The touch controls in the window, by injected finger and mouse events:
// the joystick in its dynamic mode (it comes up where the finger lands,
// fades in while held and out once let go) and in its fixed mode (driven by
// the mouse's held button), the two combined with the keys, and a finger
// held on the attack button while another steers.

#include <gtest/gtest.h>

#include <stdexcept>

#include "app/play_session.h"
#include "engine/device/system/headless_input.h"
#include "engine/interface/ui/joystick.h"
#include "tests/app/window_play_fixture.h"

namespace tervanel {
namespace {

using test_support::WindowPlayTest;

class WindowTouchTest : public WindowPlayTest {
 protected:
  Joystick& joystick() {
    Joystick* found = play->runtime().findFirst<Joystick>().get();
    // GoogleTest reports the throw as this test's failure.
    if (!found) throw std::runtime_error("no joystick in the level");
    return *found;
  }
  float axis(std::string_view name) { return play->game().input().GetAxis(name); }
  // The picture drawn anew from the game as it stands.
  Color pixelAt(glm::vec2 at) {
    play->draw();
    return pixel(at);
  }
  Color knobColour() { return imageColour("Canvas/TouchControls/MovementArea/Analog/Knob"); }
  std::size_t swings() { return play->timeline().count("melee", "Hero strong attack"); }
};

TEST_F(WindowTouchTest, ADynamicJoystickComesUpUnderTheFingerFadesAndWalksTheHero) {
  startLevel("Level1", true);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(joystick().mode(), JoystickMode::Dynamic);
  EXPECT_FALSE(joystick().visible());
  const glm::vec2 landing{300.0f, 220.0f};  // inside the movement area, off the authored place
  const glm::vec2 finger = toWindow(landing);
  const Color before = pixelAt(finger);

  // The finger lands: the joystick moves there and starts to fade in.
  press(finger, 1);
  frames(1);
  EXPECT_TRUE(joystick().held());
  EXPECT_NEAR(joystick().centre().x, landing.x, 0.5f);
  EXPECT_NEAR(joystick().centre().y, landing.y, 0.5f);
  EXPECT_GT(joystick().opacity(), 0.0f);
  EXPECT_LT(joystick().opacity(), 0.5f);

  // Dragged twice the travel to the right: the knob stops at the rim, the
  // stick is full right, and the hero runs along +x.
  const float travel = joystick().travel();
  ASSERT_GT(travel, 0.0f);
  const glm::vec3 start = heroPosition();
  drag(toWindow(landing + glm::vec2(2.0f * travel, 0.0f)), 1);
  frames(60);
  EXPECT_FLOAT_EQ(axis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
  EXPECT_NEAR(joystick().knobOffset().x, travel, 1e-3f);
  EXPECT_FLOAT_EQ(joystick().opacity(), 1.0f);
  const glm::vec3 ran = heroPosition() - start;
  EXPECT_NEAR(ran.x, 5.0f, 0.3f);
  EXPECT_NEAR(ran.z, 0.0f, 0.05f);
  // Drawn: the knob at the rim in its colour, the base's ring round the landing point.
  const glm::vec2 knobAt = toWindow(landing + glm::vec2(travel, 0.0f));
  EXPECT_LE(distance(pixelAt(knobAt), knobColour()), 30);

  // A second finger in the area while one holds the joystick moves nothing.
  press(toWindow({150.0f, 120.0f}), 2);
  frames(1);
  EXPECT_NEAR(joystick().centre().x, landing.x, 0.5f);

  // Let go: the stick is centred, the hero stops and the joystick fades out.
  lift(knobAt, 1);
  frames(3);
  EXPECT_FALSE(joystick().held());
  EXPECT_FLOAT_EQ(axis("Horizontal"), 0.0f);
  const float fading = joystick().opacity();
  EXPECT_GT(fading, 0.0f);
  EXPECT_LT(fading, 1.0f);
  // Half way out: the knob, back at the centre, shows the view through it.
  const Color halfWay = pixelAt(finger);
  EXPECT_GT(distance(halfWay, knobColour()), 15);
  EXPECT_GT(distance(halfWay, before), 60);
  const glm::vec3 stopped = heroPosition();
  frames(30);
  EXPECT_NEAR(glm::distance(heroPosition(), stopped), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(joystick().opacity(), 0.0f);
  EXPECT_FALSE(joystick().visible());
  EXPECT_GT(distance(pixelAt(finger), knobColour()), 60);
  EXPECT_LE(distance(pixelAt(finger), before), 12) << "the view shows again where it was";
}

TEST_F(WindowTouchTest, AFixedJoystickStaysInPlaceAndTheMouseDrivesItWithTheKeys) {
  startLevel("Level1", false);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(joystick().mode(), JoystickMode::Fixed);
  EXPECT_TRUE(joystick().visible());
  EXPECT_FLOAT_EQ(joystick().opacity(), 1.0f);
  const glm::vec2 base = centreOf("Canvas/TouchControls/MovementArea/Analog");

  // A press in the movement area but off the base takes nothing.
  press(base + glm::vec2(0.0f, -170.0f) * scale().pixelsPerUnit);
  frames(1);
  EXPECT_FALSE(joystick().held());
  lift(base);

  // The mouse's held button on the base, dragged up: the hero runs along +z;
  // the base has not moved.
  const glm::vec2 centreBefore = joystick().centre();
  const float travel = joystick().travel();
  const glm::vec3 start = heroPosition();
  press(base);
  drag(base - glm::vec2(0.0f, travel * scale().pixelsPerUnit));
  frames(30);
  EXPECT_TRUE(joystick().held());
  EXPECT_NEAR(joystick().centre().x, centreBefore.x, 1e-3f);
  EXPECT_NEAR(joystick().centre().y, centreBefore.y, 1e-3f);
  EXPECT_NEAR(axis("Vertical"), 1.0f, 1e-3f);
  EXPECT_NEAR((heroPosition() - start).z, 2.5f, 0.2f);

  // The keys add to the stick, each axis held to -1 … 1: "s" against the
  // stick stops the hero, "d" with it turns it.
  keyDown("s");
  frames(1);
  EXPECT_NEAR(axis("Vertical"), 0.0f, 1e-3f);
  keyUp("s");
  keyDown("d");
  frames(1);
  EXPECT_FLOAT_EQ(axis("Horizontal"), 1.0f);
  EXPECT_NEAR(axis("Vertical"), 1.0f, 1e-3f);
  keyUp("d");

  // Released: centred, still shown (a fixed joystick does not fade).
  lift(base);
  frames(2);
  EXPECT_FALSE(joystick().held());
  EXPECT_FLOAT_EQ(axis("Vertical"), 0.0f);
  EXPECT_FLOAT_EQ(joystick().opacity(), 1.0f);
  EXPECT_EQ(joystick().knobOffset(), glm::vec2(0.0f));
}

TEST_F(WindowTouchTest, AFingerHeldOnTheAttackButtonSwingsWhileAnotherSteers) {
  startLevel("Level1", true);
  ASSERT_FALSE(HasFatalFailure());
  const glm::vec2 attack = centreOf("Canvas/Controls/Buttons/AttackButton");
  const glm::vec2 stick = toWindow({300.0f, 220.0f});

  press(stick, 1);
  drag(stick + glm::vec2(0.0f, -60.0f), 1);  // half the travel up: the hero walks
  press(attack, 2);
  frames(1);
  EXPECT_TRUE(play->game().input().IsButtonDown("Attack"));
  EXPECT_EQ(swings(), 1u);
  // Held for 4/3 s: a strong swing strikes 0.5 s after it starts, and the
  // next starts then (at 0.5 s and 1 s); the hero walks meanwhile.
  const glm::vec3 start = heroPosition();
  frames(80);
  EXPECT_EQ(swings(), 3u);
  EXPECT_GT((heroPosition() - start).z, 1.0f);
  EXPECT_TRUE(joystick().held());

  // Slid off the button: let go, no more swings; the joystick keeps its finger.
  drag(attack + glm::vec2(0.0f, -200.0f), 2);
  frames(60);
  EXPECT_FALSE(play->game().input().IsButtonDown("Attack"));
  EXPECT_EQ(swings(), 3u);
  EXPECT_TRUE(joystick().held());
  lift(attack, 2);
  lift(stick, 1);
  frames(1);
  EXPECT_FALSE(joystick().held());

  // A tap (down and up in one frame) swings once and holds nothing.
  press(attack, 3);
  lift(attack, 3);
  frames(60);
  EXPECT_EQ(swings(), 4u);
  EXPECT_FALSE(play->game().input().IsButtonDown("Attack"));
}

}  // namespace
}  // namespace tervanel
