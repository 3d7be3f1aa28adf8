// DamageOnContact: a soldier's strike box hurts the enemy it opens on.

#include "engine/world/character/damage_on_contact.h"

#include <gtest/gtest.h>

#include "engine/world/character/character.h"
#include "engine/world/physics/physics_fixture.h"

namespace tervanel {
namespace {

using ::tervanel::testing::PhysicsFixture;

// A soldier with a body capsule and a strike box in front of it, closed; an
// enemy within the box's reach but clear of the soldier's capsule; a deer
// beside the enemy, also within reach.
class DamageOnContactTest : public ::testing::Test, public PhysicsFixture {
 protected:
  DamageOnContactTest() {
    soldier = object("Soldier", {0, 0, 0}, "Ally");
    capsule(soldier, 0.4f, 1.8f);
    strikeBox = collider(soldier, Shape{"Box", true, {1.0f, 1.0f, 1.6f}, 0.5f, 2.0f, {0, 0, 1.2f}});
    strikeBox->setEnabled(false);
    auto damage = std::make_unique<DamageOnContact>();
    damage->damage = 25.0f;
    damage->targetTag = "Enemy";
    damage->colliderShape = "Box";
    soldier->addComponent(std::move(damage));

    enemy = object("Orc", {0, 0, 1.6f}, "Enemy");
    capsule(enemy, 0.4f, 1.8f);
    enemyHealth = Ref<HealthComponent>(enemy->addComponent(std::make_unique<CreatureHealth>()));
    deer = object("Deer", {0.6f, 0, 1.4f}, "Animal");
    capsule(deer, 0.3f, 1.2f);
    deerHealth = Ref<HealthComponent>(deer->addComponent(std::make_unique<CreatureHealth>()));
    steps(2);
  }

  void swing() {
    strikeBox->setEnabled(true);
    steps(3);
    strikeBox->setEnabled(false);
    steps(1);
  }

  ObjectHandle soldier;
  ObjectHandle enemy;
  ObjectHandle deer;
  Ref<Collider> strikeBox;
  Ref<HealthComponent> enemyHealth;
  Ref<HealthComponent> deerHealth;
};

TEST_F(DamageOnContactTest, TheOpenedStrikeBoxHurtsTheEnemyOncePerOpening) {
  EXPECT_EQ(enemyHealth->CurrentHealth(), 100.0f);
  strikeBox->setEnabled(true);
  steps(1);
  EXPECT_EQ(enemyHealth->CurrentHealth(), 75.0f);
  steps(20);  // held open: the same contact
  EXPECT_EQ(enemyHealth->CurrentHealth(), 75.0f);
  strikeBox->setEnabled(false);
  steps(1);
  swing();
  EXPECT_EQ(enemyHealth->CurrentHealth(), 50.0f);
  EXPECT_EQ(deerHealth->CurrentHealth(), 100.0f);  // not tagged "Enemy"
}

TEST_F(DamageOnContactTest, OnlyTheNamedShapeHurts) {
  // The enemy walks into the soldier's capsule while the box is closed.
  enemy->transform().position = {0, 0, 0.6f};
  steps(5);
  EXPECT_EQ(enemyHealth->CurrentHealth(), 100.0f);
}

TEST_F(DamageOnContactTest, AColliderOnAPartOfTheEnemyHurtsTheEnemy) {
  ObjectHandle troll = object("Troll", {-0.3f, 0, 1.2f}, "Enemy");
  Ref<HealthComponent> trollHealth =
      Ref<HealthComponent>(troll->addComponent(std::make_unique<CreatureHealth>()));
  ObjectHandle arm = object("Arm", {0, 0.5f, 0}, "Enemy", troll);
  sphere(arm, 0.2f);
  steps(1);
  swing();
  EXPECT_EQ(trollHealth->CurrentHealth(), 75.0f);
  EXPECT_EQ(enemyHealth->CurrentHealth(), 75.0f);
}

TEST_F(DamageOnContactTest, AnEnemyKilledByAHitRaisesItsDeathOnce) {
  for (int i = 0; i < 5; ++i) swing();
  EXPECT_EQ(enemyHealth->CurrentHealth(), 0.0f);
  EXPECT_TRUE(enemyHealth->IsDead());
}

TEST_F(DamageOnContactTest, AnUnknownShapeIsAnErrorAndDealsNoDamage) {
  auto damage = std::make_unique<DamageOnContact>();
  damage->colliderShape = "Cube";
  ObjectHandle trap = object("Trap", {0, 0, 1.6f});
  box(trap, {1, 1, 1}, true);
  trap->addComponent(std::move(damage));
  steps(3);
  EXPECT_EQ(enemyHealth->CurrentHealth(), 100.0f);
  EXPECT_EQ(runtime().log().count(
                LogLevel::Error,
                "DamageOnContact on \"Trap\": unknown collider shape \"Cube\" (expected \"Box\", "
                "\"Capsule\", \"Sphere\" or nothing); it deals no damage."),
            1u);
}

}  // namespace
}  // namespace tervanel
