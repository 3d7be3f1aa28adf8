// Levels played to their end in the window, by injected touches only:
// "Level1" won by fighting (the joystick runs the hero to each enemy, a
// finger held on the attack button fights it), and "Level70" lost by
// standing in a camp of its enemies. Fixed 1/60 s frames and seed 1 make each
// run the same on every machine.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "app/play_session.h"
#include "engine/device/system/headless_input.h"
#include "engine/interface/ui/joystick.h"
#include "game/platform/character.h"
#include "game/platform/stores.h"
#include "tests/app/window_play_fixture.h"

namespace tervanel {
namespace {

using test_support::WindowPlayTest;

constexpr std::int64_t kStickFinger = 1;
constexpr std::int64_t kAttackFinger = 2;

class WindowFightTest : public WindowPlayTest {
 protected:
  // Where the fingers land: the joystick inside its area, the attack button.
  glm::vec2 stickAt() { return toWindow({300.0f, 220.0f}); }

  // The stick pushed all the way towards (x, z) of the world for `seconds`.
  void run(glm::vec2 towards, float seconds) {
    const Joystick* joystick = play->runtime().findFirst<Joystick>().get();
    ASSERT_NE(joystick, nullptr);
    // The mission menu (it opens 3 s in) hides the joystick: closed first,
    // in the same frame.
    if (object("Canvas/GorevMenu")) tap(centreOf("Canvas/GorevMenu/CloseButton"));
    press(stickAt(), kStickFinger);
    frames(1);
    ASSERT_TRUE(joystick->held());
    const glm::vec2 push = glm::normalize(towards) * joystick->travel() * scale().pixelsPerUnit;
    drag(stickAt() + glm::vec2(push.x, -push.y), kStickFinger);
    frames(static_cast<int>(seconds / kFrame + 0.5f));
    lift(stickAt(), kStickFinger);
    frames(1);
  }

  bool dead(std::string_view enemy) {
    const ObjectHandle handle = play->runtime().findObjectAnywhere(enemy);
    const SceneObject* found = handle.get();
    const HealthComponent* health = found ? found->getComponent<HealthComponent>().get() : nullptr;
    return !health || health->IsDead();
  }

  // A finger held on the attack button until the enemy falls (at most
  // `seconds`); true when it fell.
  bool fight(std::string_view enemy, float seconds) {
    const glm::vec2 attack = centreOf("Canvas/Controls/Buttons/AttackButton");
    press(attack, kAttackFinger);
    bool fell = false;
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && !fell; ++i) {
      if (!play->step()) break;
      fell = dead(enemy);
    }
    lift(attack, kAttackFinger);
    frames(1);
    return fell;
  }

  float experienceShown() {
    const SceneObject* bar = object("Canvas/HUD/ExpBar");
    return bar ? bar->transform().scale.x : -1.0f;
  }
};

TEST_F(WindowFightTest, Level1IsWonByFightingWithTheJoystickAndTheAttackButton) {
  startLevel("Level1", true);
  ASSERT_FALSE(HasFatalFailure());
  struct Leg {
    glm::vec2 towards;  // world x, z
    float seconds;
  };
  struct Enemy {
    const char* path;
    std::vector<Leg> legs;
  };
  // The route of each enemy: east to Enemy3, south-east past the house to
  // Enemy4, south round the rock and west to Enemy1, north across the river
  // (swimming) to Enemy2. Each notices the hero and comes the last metres.
  const std::vector<Enemy> enemies{
      {"Enemies/Enemy3", {{{1.0f, 0.147f}, 4.2f}}},
      {"Enemies/Enemy4", {{{0.394f, -0.919f}, 5.3f}}},
      {"Enemies/Enemy1", {{{0.0f, -1.0f}, 1.2f}, {{-0.998f, -0.058f}, 7.6f}}},
      {"Enemies/Enemy2", {{{0.095f, 0.995f}, 16.8f}}},
  };
  float expected = 0.0f;
  for (const Enemy& enemy : enemies) {
    for (const Leg& leg : enemy.legs) {
      run(leg.towards, leg.seconds);
      ASSERT_FALSE(HasFatalFailure());
    }
    frames(60);  // the enemy closes in
    ASSERT_TRUE(fight(enemy.path, 4.0f)) << enemy.path << " still stands";
    expected += 0.25f;
    EXPECT_NEAR(experienceShown(), expected, 1e-4f) << enemy.path;
  }

  // Two seconds after the last one the level-complete panel shows, with its
  // reward and the next level open.
  EXPECT_EQ(object("Canvas/LevelMenu"), nullptr);
  frames(130);
  EXPECT_NE(object("Canvas/LevelMenu"), nullptr);
  EXPECT_EQ(object("Canvas/OverMenu"), nullptr);
  EXPECT_EQ(play->runtime().timeScale(), 0.0f);
  EXPECT_EQ(play->runtime().settings().get("Level2"), 1);
  EXPECT_EQ(play->runtime().protectedSettings().get("CurrentMoney"), 1);
  EXPECT_EQ(play->timeline().count("analytics", "Level1Completed"), 1u);
  EXPECT_LE(distance(middlePixel(), Color{10, 41, 18, 255}), 40) << "the panel is drawn";
}

TEST_F(WindowFightTest, Level70IsLostStandingInACampOfItsEnemies) {
  startLevel("Level70", true);
  ASSERT_FALSE(HasFatalFailure());
  SceneObject* hero = object("Hero");
  ASSERT_NE(hero, nullptr);
  hero->setWorldPosition({78.0f, 0.0f, -12.0f});  // among the enemies of the eastern camp

  int shownAfter = -1;
  for (int i = 0; i < 8 * 60 && shownAfter < 0; ++i) {
    ASSERT_TRUE(play->step());
    if (object("Canvas/OverMenu")) shownAfter = i + 1;
  }
  ASSERT_GT(shownAfter, 0) << "no game-over panel within 8 s";
  // Seven blows of 15 after the enemies close in, then the panel's 2 s.
  EXPECT_GT(shownAfter, 4 * 60);
  const HeroController* controller = hero->getComponent<HeroController>().get();
  ASSERT_NE(controller, nullptr);
  EXPECT_TRUE(controller->IsDead());
  EXPECT_EQ(play->runtime().timeScale(), 0.0f);
  EXPECT_EQ(object("Canvas/LevelMenu"), nullptr);
  EXPECT_EQ(play->runtime().settings().get("Level71"), 0);
  frames(1);
  EXPECT_LE(distance(middlePixel(), Color{51, 10, 10, 255}), 40) << "the panel is drawn";
}

}  // namespace
}  // namespace tervanel
