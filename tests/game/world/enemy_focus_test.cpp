/*
 * Places a hero among enemies, asks its focus for the nearest one and checks the range flag, the
 * enemy chosen and the way the hero faces. open() has to run first in each test, because it loads
 * the scene and fills the `hero` and `focus` handles that the other steps use. The selection is
 * made either directly on the focus or through the melee input's named attacks. EnemyFocusTest is
 * not itself a GoogleTest class, so plain and parameterized tests can both be built on it.
 */
#include "game/world/enemy_focus.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/world/character/melee_input.h"
#include "game/game_fixture.h"
#include "game/platform/character.h"
#include "game/platform/scene_object.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;
using json = nlohmann::json;

struct Enemy {
  std::string name;
  glm::vec3 at;
};

// The hero at the origin facing +z, with its controller, the focus and the
// character kit's melee input; the enemies listed in this order.
class EnemyFocusTest : public GameFixture {
 public:
  void open(const std::vector<Enemy>& enemies) {
    json objects = json::array();
    // The scene names the focus component "DusmanaBak"; the same component is fetched below as
    // EnemyFocus.
    objects.push_back({{"name", "Hero"},
                       {"tag", "Player"},
                       {"components", json::array({{{"kind", "HeroController"}},
                                                   {{"kind", "DusmanaBak"}},
                                                   {{"kind", "MeleeInput"}}})}});
    // The objects go into the scene in the order of the list, which the tie test depends on.
    for (const Enemy& e : enemies) {
      objects.push_back({{"name", e.name},
                         {"tag", "Enemy"},
                         {"position", json::array({e.at.x, e.at.y, e.at.z})}});
    }
    content.addScene("Arena", json{{"objects", objects}}.dump());
    runtime().scenes().loadScene("Arena");
    // A frame is run before the handles are taken, so the tests begin with a scene that is already
    // running.
    frames(1);
    hero = runtime().findObjectAnywhere("Hero");
    focus = hero->getComponent<EnemyFocus>();
  }
  ObjectHandle find(const std::string& name) { return runtime().findObjectAnywhere(name); }
  // An unturned hero gives (0, 0, 1), so the tests read forward().z near 1 as "has not turned".
  glm::vec3 forward() const { return hero->worldRotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return hero->worldRotation() * glm::vec3(0, 1, 0); }

  ObjectHandle hero;
  Ref<EnemyFocus> focus;
};

class EnemyFocusFixture : public ::testing::Test, public EnemyFocusTest {};

struct RangeCase {
  const char* name;
  glm::vec3 at;
  bool focused;
};

class EnemyFocusRangeTest : public ::testing::TestWithParam<RangeCase>, public EnemyFocusTest {};

// The expected facing drops the height: an enemy at (3, 0, 4) gives (0.6, 0, 0.8), and one at (0,
// 3, -4) gives (0, 0, -1), so the hero never tilts towards a higher enemy.
TEST_P(EnemyFocusRangeTest, AnEnemyUpToTheRangeInFullThreeDimensionsIsFocusedAndFaced) {
  const RangeCase& c = GetParam();
  open({{"Orc", c.at}});
  focus->FaceNearestEnemy();
  EXPECT_EQ(focus->enemyInRange, c.focused);
  EXPECT_EQ(static_cast<bool>(focus->focusedEnemy), c.focused);
  const glm::vec3 facing =
      c.focused ? glm::normalize(glm::vec3(c.at.x, 0, c.at.z)) : glm::vec3(0, 0, 1);
  EXPECT_NEAR(glm::distance(forward(), facing), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(up(), glm::vec3(0, 1, 0)), 0.0f, 1e-5f);  // stays upright
}

INSTANTIATE_TEST_SUITE_P(Distances, EnemyFocusRangeTest,
                         ::testing::Values(RangeCase{"AtTheRange", {3, 0, 4}, true},
                                           RangeCase{"AtTheRangeCountingHeight", {0, 3, -4}, true},
                                           RangeCase{"HeightTakesItBeyond", {-3, 3.1f, 3}, false},
                                           RangeCase{"JustBeyond", {0, 0, 5.01f}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TieCase {
  const char* first;
  const char* second;
};

class EnemyFocusTieTest : public ::testing::TestWithParam<TieCase>, public EnemyFocusTest {};

TEST_P(EnemyFocusTieTest, OfTwoEnemiesAtTheSameDistanceTheFirstListedIsFocused) {
  // Both stand 2 m away on opposite sides, so the distance cannot decide between them.
  open({{GetParam().first, {2, 0, 0}}, {GetParam().second, {-2, 0, 0}}});
  focus->FaceNearestEnemy();
  ASSERT_TRUE(focus->focusedEnemy);
  EXPECT_EQ(focus->focusedEnemy->name(), GetParam().first);
}

// Swapping the names makes a choice by name fail in one of the two cases.
INSTANTIATE_TEST_SUITE_P(BothOrders, EnemyFocusTieTest,
                         ::testing::Values(TieCase{"Orc", "Troll"}, TieCase{"Troll", "Orc"}));

TEST_F(EnemyFocusFixture, TheNearestBeyondRangeClearsSeeButKeepsTheEarlierEnemy) {
  open({{"Orc", {0, 0, 3}}, {"Troll", {0, 0, -30}}});
  focus->FaceNearestEnemy();
  ASSERT_EQ(focus->focusedEnemy, find("Orc"));
  // At 6 m the Orc is still nearer than the Troll at 30 m, but it is past the range. It stands to
  // the side, so a turn towards it would show in forward().z.
  find("Orc")->transform().position = {6, 0, 0};
  focus->FaceNearestEnemy();
  EXPECT_FALSE(focus->enemyInRange);
  EXPECT_EQ(focus->focusedEnemy, find("Orc"));
  EXPECT_NEAR(forward().z, 1.0f, 1e-5f);  // not turned to the distant enemy

  // With no enemy left at all, neither changes.
  focus->enemyInRange = true;
  runtime().removeObject(find("Orc"));
  runtime().removeObject(find("Troll"));
  focus->FaceNearestEnemy();
  // The flag was raised by hand because the previous selection had left it false; if this call
  // cleared it, the difference would show here.
  EXPECT_TRUE(focus->enemyInRange);
}

TEST_F(EnemyFocusFixture, AnAttackWhileTheHeroIsDeadChangesNothing) {
  open({{"Orc", {3, 0, 0}}});
  // The health is brought to 0 before any selection is made, so the flag and the enemy are still
  // at their starting values when they are compared.
  hero->getComponent<HeroController>()->ChangeHealth(0.0f);
  focus->FaceNearestEnemy();
  EXPECT_FALSE(focus->enemyInRange);
  EXPECT_FALSE(focus->focusedEnemy);
  EXPECT_NEAR(forward().z, 1.0f, 1e-5f);
}

TEST_F(EnemyFocusFixture, TheMountedSelectionFocusesWithoutTurning) {
  open({{"Orc", {3, 0, 0}}});
  // Unlike FaceNearestEnemy, this sets the flag and the enemy but leaves the rotation alone;
  // facing this Orc would bring forward().z to 0.
  focus->FocusNearestEnemy();
  EXPECT_TRUE(focus->enemyInRange);
  EXPECT_EQ(focus->focusedEnemy, find("Orc"));
  EXPECT_NEAR(forward().z, 1.0f, 1e-5f);
}

// The character kit's melee input reaches the focus by name at every attack,
// weak or strong, as a scenario's `attack` step does through its operations.
TEST_F(EnemyFocusFixture, EveryMeleeAttackOfTheHeroSelectsTheFocus) {
  // The Orc at 3 m is nearer than the Troll at 4 m, and they lie in different directions, so the
  // facing alone tells which was chosen.
  open({{"Orc", {3, 0, 0}}, {"Troll", {0, 0, -4}}});
  Ref<MeleeInput> melee = hero->getComponent<MeleeInput>();
  ASSERT_TRUE(runtime().invoke(melee, "WeakAttack"));
  EXPECT_EQ(focus->focusedEnemy, find("Orc"));
  EXPECT_NEAR(forward().x, 1.0f, 1e-5f);
  // With the Orc at 40 m the Troll becomes the nearest, so the strong attack has to select afresh
  // and not reuse the weak attack's choice.
  find("Orc")->transform().position = {0, 0, 40};
  ASSERT_TRUE(runtime().invoke(melee, "StrongAttack"));
  EXPECT_EQ(focus->focusedEnemy, find("Troll"));
  EXPECT_NEAR(forward().z, -1.0f, 1e-5f);
}

}  // namespace
}  // namespace tervanel
