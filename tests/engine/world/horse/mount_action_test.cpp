// The player's mount action: it mounts only a hero near the horse, puts the
// hero in the saddle, and a dismount sets the hero down beside the horse.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>
#include <vector>

#include "engine/world/character/character.h"
#include "engine/core/runtime/runtime_fixture.h"
#include "engine/world/horse/horse.h"
#include "engine/register_kits.h"
#include "game/platform/character.h"
#include "game/platform/riding.h"

namespace tervanel {
namespace {

class MountActionTest : public ::testing::Test, public testing::RuntimeFixture {
 protected:
  MountActionTest() {
    registerCharacterKit(registry);
    registerRidingKits(registry);
    runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
    hero = runtime().createObject("Hero");
    controller = Ref<HeroController>(hero->addComponent<HeroCharacter>());
    horse = runtime().createObject("Horse");
    horse->transform().position = {3, 0, 0};
    // Facing +x: the horse's left is +z.
    horse->transform().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    mount = horse->addComponent<HorseMount>();
    mount->mountDistance = 2.5f;
    frames(1);
  }

  ObjectHandle hero;
  ObjectHandle horse;
  Ref<HeroController> controller;
  Ref<HorseMount> mount;
  std::vector<std::string> reports;
};

TEST_F(MountActionTest, OnlyAHeroWithinReachMountsAndDismountingSetsItBesideTheHorse) {
  hero->transform().position = {0.4f, 0, 0};  // 2.6 m away
  mount->MountAction();
  EXPECT_FALSE(mount->mounted());
  EXPECT_EQ(reports.back(), "horse Horse mount ignored: the hero is too far");

  hero->transform().position = {0.5f, 0, 0};  // exactly 2.5 m
  mount->MountAction();
  EXPECT_TRUE(mount->mounted());
  EXPECT_LT(glm::distance(hero->worldPosition(), glm::vec3(3, 0, 0)), 1e-5f);

  mount->MountAction();  // riding: the action dismounts
  EXPECT_FALSE(mount->mounted());
  // dismountOffset (-1.5, 0, 0) in the horse's space.
  EXPECT_LT(glm::distance(hero->worldPosition(), glm::vec3(3, 0, 1.5f)), 1e-4f);
}

TEST_F(MountActionTest, ADeadHeroCannotMount) {
  hero->transform().position = {2, 0, 0};
  controller->ChangeHealth(0.0f);
  mount->MountAction();
  EXPECT_FALSE(mount->mounted());
  EXPECT_EQ(reports.back(), "horse Horse mount ignored: the hero is dead");
}

}  // namespace
}  // namespace tervanel
