// The enemies' pursuit on a real navigation mesh: they notice the hero within
// sight, chase, strike in reach with a cooldown, give up when the hero is far
// or dead, and stop for good when they fall.

#include "engine/world/character/enemy_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/world/navigation/navigation_fixture.h"
#include "engine/register_kits.h"
#include "game/platform/character.h"
#include "game/platform/navigation.h"
#include "game/platform/physics.h"

namespace tervanel {
namespace {

using nlohmann::json;
using testing::component;
using testing::vec;

// Lets an orc pursue a hero on a built navigation mesh and reads its state, position and the
// hero's health as time is advanced in frames of 1/60 s. The orc starts 10 m east of the hero,
// beyond its 6 m sight, so each pursuit begins with a test moving the hero closer. From there the
// states run from Idle through Chase to Strike, and by way of Return back to Idle. The distances
// and times in the scene data are what the tests' numbers are worked out from.
class EnemyControllerTest : public ::testing::Test, public testing::NavigationFixture {
 protected:
  EnemyControllerTest() {
    registerCharacterKit(registry);
    registerPhysicsKit(registry);
    load("Field",
         {testing::ground("Ground", {60.0f, 1.0f, 60.0f}),
          {{"name", "Hero"},
           {"components", json::array({component("HeroController", json::object())})}},
          {{"name", "Orc"},
           {"tag", "Enemy"},
           {"position", vec({10, 0, 0})},
           {"components",
            json::array({component("HealthComponent", json::object()),
                         component("Collider", {{"shape", "Capsule"}}),
                         component("NavigationAgent", {{"speed", 4.0}, {"stoppingDistance", 1.0}}),
                         component("EnemyController", {{"sightRadius", 6.0},
                                                       {"loseRadius", 12.0},
                                                       {"reach", 1.6},
                                                       {"damage", 10.0},
                                                       {"windupSeconds", 0.5},
                                                       {"strikeSeconds", 1.0}})})}}});
    frames(1);
  }

  // Rounds to the nearest frame, so a product that falls a hair short of a whole number doesn't
  // lose one: 0.45 s is 27 frames.
  void seconds(float s) { frames(static_cast<int>(std::lround(s * 60.0f))); }
  SceneObject& hero() { return *runtime().findObjectAnywhere("Hero"); }
  SceneObject& orc() { return *runtime().findObjectAnywhere("Orc"); }
  EnemyController& brain() { return *orc().getComponent<EnemyController>(); }
  float heroHealth() { return hero().getComponent<HeroController>()->CurrentHealth(); }
};

TEST_F(EnemyControllerTest, OutOfSightItStandsOutOfTheCrowd) {
  seconds(1.0f);
  EXPECT_EQ(brain().state(), EnemyController::State::Idle);
  EXPECT_EQ(orc().worldPosition(), glm::vec3(10, 0, 0));
  // An idle enemy's agent is switched off, so it takes no part in the crowd's steering until a
  // chase begins.
  EXPECT_FALSE(orc().getComponent<NavigationAgent>()->enabled());
}

TEST_F(EnemyControllerTest, ItChasesStrikesAfterItsWindUpAndThenEveryCooldown) {
  hero().setWorldPosition({5, 0, 0});  // 5 m: within sight, seen at its next look
  EXPECT_TRUE(runUntil([&] { return brain().state() == EnemyController::State::Chase; }, 0.21f));
  EXPECT_TRUE(runUntil([&] { return brain().state() == EnemyController::State::Strike; }, 3.0f));
  EXPECT_LE(glm::distance(orc().worldPosition(), hero().worldPosition()), 1.6f);
  EXPECT_EQ(heroHealth(), 100.0f);
  // Times count from entering Strike. The first blow is due at 0.5 s, so it's still pending at
  // 0.45 s and has landed by 0.55 s. The next is due 1 s later, at 1.5 s: not yet at 1.45 s, but
  // done by 1.6 s.
  seconds(0.45f);
  EXPECT_EQ(heroHealth(), 100.0f);  // still winding up
  seconds(0.1f);
  EXPECT_EQ(heroHealth(), 90.0f);
  seconds(0.9f);
  EXPECT_EQ(heroHealth(), 90.0f);
  seconds(0.15f);
  EXPECT_EQ(heroHealth(), 80.0f);
  EXPECT_EQ(brain().strikes(), 2);
}

TEST_F(EnemyControllerTest, ItFollowsAHeroThatStepsBackAndGivesUpBeyondLoseRadius) {
  hero().setWorldPosition({5, 0, 0});
  runUntil([&] { return brain().state() == EnemyController::State::Strike; }, 3.0f);
  // The orc stands within 1.6 m of the old spot, so this 4 m sidestep puts the hero beyond its
  // reach but inside the 12 m at which it gives up.
  hero().setWorldPosition({5, 0, 4});  // out of reach, in sight
  frames(1);
  EXPECT_EQ(brain().state(), EnemyController::State::Chase);
  hero().setWorldPosition({-20, 0, 0});
  frames(1);
  EXPECT_EQ(brain().state(), EnemyController::State::Return);
  EXPECT_TRUE(runUntil([&] { return brain().state() == EnemyController::State::Idle; }, 10.0f));
  // The agent stops up to 1 m short of its goal, so home is met within 1.1 m and not exactly.
  EXPECT_LT(glm::distance(orc().worldPosition(), glm::vec3(10, 0, 0)), 1.1f);
}

TEST_F(EnemyControllerTest, ADeadHeroIsLeftAloneAndAFallenEnemyStops) {
  hero().setWorldPosition({5, 0, 0});
  runUntil([&] { return brain().state() == EnemyController::State::Strike; }, 3.0f);
  // ChangeHealth sets the health to the given value and doesn't add to it: 0 kills the hero here,
  // and 100 brings it back below.
  hero().getComponent<HeroController>()->ChangeHealth(0.0f);
  frames(1);
  EXPECT_EQ(brain().state(), EnemyController::State::Return);

  orc().getComponent<HealthComponent>()->Kill();
  frames(1);
  EXPECT_EQ(brain().state(), EnemyController::State::Dead);
  EXPECT_FALSE(orc().getComponent<Collider>()->enabled());
  EXPECT_FALSE(orc().getComponent<NavigationAgent>()->enabled());
  const glm::vec3 fell = orc().worldPosition();
  // A living hero is again within sight of the fallen orc, so standing still and dealing no damage
  // for 2 s shows that Dead is final.
  hero().getComponent<HeroController>()->ChangeHealth(100.0f);
  seconds(2.0f);
  EXPECT_EQ(orc().worldPosition(), fell);
  EXPECT_EQ(heroHealth(), 100.0f);
}

TEST_F(EnemyControllerTest, WithoutHealthItStaysInertAndSaysSo) {
  ObjectHandle ghost = runtime().createObject("Ghost");
  ghost->addComponent<EnemyController>();
  // The missing component is reported once the controller gets its first frame, not when it is
  // added.
  frames(1);
  EXPECT_EQ(errors().back(),
            "EnemyController on \"Ghost\": its object carries no HealthComponent; it stays inert.");
}

}  // namespace
}  // namespace tervanel
