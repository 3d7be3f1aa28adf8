// The hero's joystick locomotion on a real navigation mesh: walk and run by
// the stick's travel, facing the way it goes, slowed in water, carried by
// the horse, and never off the mesh.

#include "engine/world/character/hero_locomotion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/world/character/facing.h"
#include "engine/world/character/hero_actions.h"
#include "engine/world/horse/horse.h"
#include "engine/world/navigation/navigation_fixture.h"
#include "engine/register_kits.h"
#include "game/platform/character.h"
#include "game/platform/hero_actions.h"
#include "game/platform/riding.h"

namespace tervanel {
namespace {

using nlohmann::json;
using testing::component;
using testing::vec;

class HeroLocomotionTest : public ::testing::Test, public testing::NavigationFixture {
 protected:
  HeroLocomotionTest() {
    registerCharacterKit(registry);
    registerRidingKits(registry);
    // A 20 x 20 m field with a 4 m rock east of the hero, water to the north
    // and a horse to the west.
    load("Field",
         {testing::ground("Ground", {20.0f, 1.0f, 20.0f}),
          testing::obstacle("Rock", {4.0f, 2.0f, 4.0f}, 6.0f, 0.0f),
          {{"name", "Water"},
           {"position", vec({0, 0, 6})},
           {"components", json::array({component("WaterVolume", {{"size", vec({20, 2, 4})}})})}},
          {{"name", "Horse"},
           {"position", vec({-4, 0, 0})},
           {"components", json::array({component("HorseMount", json::object()),
                                       component("HorseSwimState", json::object())})}},
          {{"name", "Hero"},
           {"components", json::array({component("HeroController", json::object()),
                                       component("SwimmingAction", json::object()),
                                       component("HeroLocomotion", {{"walkSpeed", 2.0},
                                                                    {"runSpeed", 5.0},
                                                                    {"swimSpeed", 1.0},
                                                                    {"rideSpeed", 8.0},
                                                                    {"runAbove", 0.6},
                                                                    {"horse", "Horse"}})})}}});
    runtime().frame(1.0f / 60.0f);
  }

  void stick(float h, float v) {
    auto& input = static_cast<HeadlessInput&>(runtime().input());
    input.SetAxis("Horizontal", h);
    input.SetAxis("Vertical", v);
  }
  void seconds(float s) { frames(static_cast<int>(std::lround(s * 60.0f))); }
  SceneObject& hero() { return *runtime().findObjectAnywhere("Hero"); }
  HeroLocomotion& locomotion() { return *hero().getComponent<HeroLocomotion>(); }
};

TEST_F(HeroLocomotionTest, TheStickWalksOrRunsTheHeroItsWayAndFacingIt) {
  struct Case {
    float h, v;
    HeroLocomotion::Gait gait;
    glm::vec3 after1s;
  };
  const Case cases[] = {
      {0.05f, 0.0f, HeroLocomotion::Gait::Stand, {0, 0, 0}},  // inside the dead zone
      {0.0f, -0.5f, HeroLocomotion::Gait::Walk, {0, 0, -2}},
      {0.0f, -1.0f, HeroLocomotion::Gait::Run, {0, 0, -5}},
      {-0.6f, -0.8f, HeroLocomotion::Gait::Run, {-3, 0, -4}},
  };
  for (const Case& c : cases) {
    hero().setWorldPosition({0, 0, 0});
    stick(c.h, c.v);
    seconds(1.0f);
    EXPECT_EQ(locomotion().gait(), c.gait) << c.h << " " << c.v;
    EXPECT_LT(glm::distance(hero().worldPosition(), c.after1s), 0.1f) << c.h << " " << c.v;
    if (c.gait != HeroLocomotion::Gait::Stand) {
      EXPECT_GT(glm::dot(kit::forwardOf(hero()), glm::normalize(glm::vec3(c.h, 0, c.v))), 0.999f);
    }
  }
}

TEST_F(HeroLocomotionTest, TheHeroSlidesAlongTheRockAndStopsAtTheFieldsEdge) {
  stick(1.0f, 0.0f);
  seconds(2.0f);  // 10 m east, but the rock (4 to 8, kept 0.5 clear) stops it
  EXPECT_NEAR(hero().worldPosition().x, 3.5f, 0.3f);
  stick(1.0f, -1.0f);  // along the rock's face, then past it
  seconds(4.0f);
  EXPECT_LT(hero().worldPosition().x, 9.6f);  // the field ends at 10
  EXPECT_GT(hero().worldPosition().z, -9.6f);
  EXPECT_GT(hero().worldPosition().x, 8.0f);
}

TEST_F(HeroLocomotionTest, InTheWaterTheHeroSwimsAndOnTheHorseItRides) {
  stick(0.0f, 1.0f);
  seconds(1.0f);  // 5 m north: into the water that begins at 4
  EXPECT_TRUE(hero().getComponent<SwimmingAction>()->inWater());
  seconds(0.5f);
  EXPECT_EQ(locomotion().gait(), HeroLocomotion::Gait::Swim);
  EXPECT_NEAR(locomotion().speed(), 1.0f, 1e-6f);
  stick(0.0f, -1.0f);
  seconds(1.0f);
  EXPECT_FALSE(hero().getComponent<SwimmingAction>()->inWater());

  SceneObject& horse = *runtime().findObjectAnywhere("Horse");
  horse.getComponent<HorseMount>()->Mount();
  stick(0.0f, -1.0f);
  seconds(0.5f);
  EXPECT_EQ(locomotion().gait(), HeroLocomotion::Gait::Ride);
  EXPECT_NEAR(horse.worldPosition().z, -4.0f, 0.15f);  // 8 m/s for 0.5 s
  EXPECT_LT(glm::distance(hero().worldPosition(), horse.worldPosition()), 1e-4f);
}

TEST_F(HeroLocomotionTest, ADeadHeroStaysWhereItFell) {
  hero().getComponent<HeroController>()->ChangeHealth(0.0f);
  stick(1.0f, 0.0f);
  seconds(1.0f);
  EXPECT_EQ(hero().worldPosition(), glm::vec3(0, 0, 0));
  EXPECT_EQ(locomotion().gait(), HeroLocomotion::Gait::Stand);
}

}  // namespace
}  // namespace tervanel
