/*
 * Steps a small level through time and checks when the enemy bar's panel is shown and how wide its
 * fill is. The focus supplies an enemy, and each check of the bar reads that enemy's health into
 * the fill. The panel is decided from the current range flag and from the health found by the
 * check before, so it can trail the fill by one check. Checks come at 1 s and every 0.25 s after
 * that, and through() stops just past a chosen one. A test needs the scene loaded and `bar` set
 * before it reads either result.
 */
#include "game/world/enemy_health_bar.h"

#include <gtest/gtest.h>

#include <string>

#include "game/game_fixture.h"
#include "game/platform/character.h"
#include "game/platform/log.h"
#include "game/platform/scene_object.h"
#include "game/world/enemy_focus.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

// The hero with its focus, two enemies (Orc within range, Troll far off),
// and the interface: the bar's panel, hidden, with its fill at 0.7.
constexpr const char* kLevel = R"({"objects":[
  {"name":"Hero","tag":"Player","components":[{"kind":"HeroController"},{"kind":"DusmanaBak"}]},
  {"name":"Orc","tag":"Enemy","position":[0,0,3],"components":[
    {"kind":"HealthComponent","fields":{"startingHealth":100,"maxHealth":100}}]},
  {"name":"Troll","tag":"Enemy","position":[0,0,40],"components":[
    {"kind":"HealthComponent","fields":{"startingHealth":80,"maxHealth":80}}]},
  {"name":"Canvas","components":[
    {"kind":"EnemyCan","fields":{"canbar":"Canvas/Panel/Fill","Enemmi":"Canvas/Panel"}}],
   "children":[
    {"name":"Panel","active":false,"children":[
      {"name":"Fill","scale":[0.7,1,1],"components":[{"kind":"Image"}]}]}]}]})";

// There is no hero here, hence no focus. The panel is not marked inactive as it is in kLevel, so a
// hidden panel at the end of the test is the bar's doing.
constexpr const char* kLevelWithoutFocus = R"({"objects":[
  {"name":"Orc","tag":"Enemy","position":[0,0,3],"components":[{"kind":"HealthComponent"}]},
  {"name":"Canvas","components":[
    {"kind":"EnemyCan","fields":{"canbar":"Canvas/Panel/Fill","Enemmi":"Canvas/Panel"}}],
   "children":[
    {"name":"Panel","children":[
      {"name":"Fill","scale":[0.7,1,1],"components":[{"kind":"Image"}]}]}]}]})";

class EnemyHealthBarTest : public ::testing::Test, public GameFixture {
 protected:
  // The due times used below, such as 0.1, 1 and 1.25 s, are whole multiples of this step, so a
  // frame begins at each of them.
  static constexpr float kFrame = 0.05f;

  void open(const char* level = kLevel) {
    content.addScene("Level4", level);
    runtime().scenes().loadScene("Level4");
    // Runs the frame that begins at time 0, so the bar has had its first look for the focus before
    // a test goes on.
    through(0.0);
    bar = runtime().findObjectAnywhere("Canvas")->getComponent<EnemyHealthBar>();
    // kLevelWithoutFocus has no hero; `focus` then stays empty and must not be used.
    if (ObjectHandle hero = runtime().findObjectAnywhere("Hero")) {
      focus = hero->getComponent<EnemyFocus>();
    }
  }
  // Runs every frame that begins at or before `t`: the check due at `t` has run.
  void through(double t) {
    while (runtime().gameTime() <= t + 1e-6) runtime().frame(kFrame);
  }
  // The lookup has to find the panel while it is inactive too, since the tests read it in both
  // states.
  bool panelShown() { return runtime().findObjectAnywhere("Canvas/Panel")->activeSelf(); }
  // The health fraction is drawn as the x scale of the fill, so 0.6 means 60 of 100.
  float fill() { return runtime().findObjectAnywhere("Canvas/Panel/Fill")->transform().scale.x; }
  HealthComponent& health(const char* enemy) {
    return *runtime().findObjectAnywhere(enemy)->getComponent<HealthComponent>();
  }

  Ref<EnemyHealthBar> bar;
  Ref<EnemyFocus> focus;
};

// The selection is made at 0.5 s, the check at 1 s first finds the health, and the one at 1.25 s
// shows the panel. The fill does not wait: 100 - 40 gives 0.6 already at 1 s.
TEST_F(EnemyHealthBarTest, ThePanelShowsOneCheckAfterTheEnemysHealthWasFirstFound) {
  open();
  through(0.5);
  focus->FaceNearestEnemy();
  health("Orc").Damage(40);
  through(0.95);
  EXPECT_FALSE(panelShown());
  EXPECT_FLOAT_EQ(fill(), 0.7f);  // no check before 1 s
  through(1.0);
  EXPECT_FALSE(panelShown());  // decided from the previous check, which found nothing
  EXPECT_FLOAT_EQ(fill(), 0.6f);
  EXPECT_EQ(bar->target.get(), &health("Orc"));
  through(1.25);
  EXPECT_TRUE(panelShown());
  // This leaves 30 of 100, but the fill keeps 0.6 until the next check at 1.5 s.
  health("Orc").Damage(30);
  through(1.45);
  EXPECT_FLOAT_EQ(fill(), 0.6f);  // between checks
  through(1.5);
  EXPECT_FLOAT_EQ(fill(), 0.3f);
}

// `damage` is taken from the Orc's loaded 100 health; `maximumAfterLoad` replaces the maximum only
// afterwards.
struct FractionCase {
  const char* name;
  float damage;
  int maximumAfterLoad;
  float shown;
};

class EnemyHealthBarFractionTest : public EnemyHealthBarTest,
                                   public ::testing::WithParamInterface<FractionCase> {};

TEST_P(EnemyHealthBarFractionTest, TheBarIsCurrentOverMaximumWithNoUpperLimit) {
  const FractionCase& c = GetParam();
  open();
  focus->FaceNearestEnemy();
  health("Orc").Damage(c.damage);
  // The maximum is changed after the damage and without touching the current health, which is how
  // the current value can exceed it.
  health("Orc").maxHealth = c.maximumAfterLoad;
  // Two checks are needed: the first finds the health, the second shows the panel.
  through(1.25);
  EXPECT_FLOAT_EQ(fill(), c.shown);
  EXPECT_FLOAT_EQ(bar->healthPercentage, c.shown);
  EXPECT_TRUE(panelShown());  // a dead enemy that stays keeps the panel up
}

// WiderThanFull divides 100 by 40 and shows 2.5, so there is no cap at 1. A maximum of 0 or below
// shows an empty bar: 50 over -100 gives 0, not -0.5.
INSTANTIATE_TEST_SUITE_P(Healths, EnemyHealthBarFractionTest,
                         ::testing::Values(FractionCase{"Full", 0, 100, 1.0f},
                                           FractionCase{"Quarter", 75, 100, 0.25f},
                                           FractionCase{"SliverLeft", 95, 100, 0.05f},
                                           FractionCase{"WiderThanFull", 0, 40, 2.5f},
                                           FractionCase{"DeadButPresent", 100, 100, 0.0f},
                                           FractionCase{"NegativeMaximumIsEmpty", 50, -100, 0.0f},
                                           FractionCase{"ZeroMaximumIsEmpty", 50, 0, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnemyHealthBarTest, AZeroMaximumIsNamedOnceAndShownEmpty) {
  open();
  focus->FaceNearestEnemy();
  health("Orc").maxHealth = 0;
  // Nine checks have run by now, from 1 s to 3 s, and each met the zero maximum; a single log
  // entry is expected from all of them.
  through(3.0);
  EXPECT_FLOAT_EQ(fill(), 0.0f);
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "EnemyCan: the HealthComponent on \"Orc\" has a maximum health "
                                  "of 0; the enemy bar shows it empty."),
            1u);
}

// The check after the removal still shows the panel, from the health the
// check before had found, while it empties the bar and clears `target`; the
// panel hides at the check after that.
TEST_F(EnemyHealthBarTest, ARemovedFocusedEnemyEmptiesTheBarAndHidesThePanelAtTheCheckAfter) {
  open();
  focus->FaceNearestEnemy();
  through(1.25);
  ASSERT_TRUE(panelShown());
  // The focus is not told of the removal; the bar has to notice it at its next check.
  runtime().removeObject(runtime().findObjectAnywhere("Orc"));
  through(1.5);
  EXPECT_TRUE(panelShown());
  EXPECT_FLOAT_EQ(fill(), 0.0f);
  EXPECT_FLOAT_EQ(bar->healthPercentage, 0.0f);
  // Comparing with an empty reference asks that the check reset `target`.
  EXPECT_TRUE(bar->target == Ref<HealthComponent>());
  through(1.75);
  EXPECT_FALSE(panelShown());
  EXPECT_FLOAT_EQ(fill(), 0.0f);
  EXPECT_TRUE(focus->enemyInRange);  // the focus itself is only re-decided at the next attack
}

TEST_F(EnemyHealthBarTest, AnAttackWithNothingInRangeHidesThePanelWhileTheBarFollowsTheOldEnemy) {
  open();
  focus->FaceNearestEnemy();
  through(1.25);
  ASSERT_TRUE(panelShown());
  // At 20 m the Orc is out of range but nearer than the Troll at 40 m. The selection clears
  // enemyInRange and keeps focusedEnemy.
  runtime().findObjectAnywhere("Orc")->transform().position = {0, 0, 20};
  focus->FaceNearestEnemy();
  through(1.5);
  EXPECT_FALSE(panelShown());
  // The bar still reads the kept enemy, so the fill drops to 50 of 100 while the cleared range
  // flag keeps the panel hidden.
  health("Orc").Damage(50);
  through(1.75);
  EXPECT_FALSE(panelShown());
  EXPECT_FLOAT_EQ(fill(), 0.5f);
}

TEST_F(EnemyHealthBarTest, AFocusedEnemyWithoutHealthKeepsTheLastFractionAndHidesThePanel) {
  open();
  focus->FaceNearestEnemy();
  health("Orc").Damage(20);
  through(1.25);
  ASSERT_TRUE(panelShown());
  // The ghost has the enemy tag but no HealthComponent, and at 1 m it is nearer than the Orc at 3
  // m, so the next selection takes it.
  ObjectHandle ghost = runtime().createObject("Ghost");
  ghost->setTag("Enemy");
  ghost->transform().position = {0, 0, 1};
  focus->FaceNearestEnemy();
  ASSERT_EQ(focus->focusedEnemy, ghost);
  through(1.5);
  EXPECT_TRUE(panelShown());  // the previous check had found its health
  EXPECT_FALSE(bar->target);
  // The fill keeps the Orc's 80 of 100. An enemy that has no health component leaves the last
  // fraction, whereas a removed one empties the bar.
  EXPECT_FLOAT_EQ(fill(), 0.8f);
  through(1.75);
  EXPECT_FALSE(panelShown());
  EXPECT_FLOAT_EQ(fill(), 0.8f);
}

TEST_F(EnemyHealthBarTest, WithoutAFocusInTheSceneTheBarStaysAsItIs) {
  open(kLevelWithoutFocus);
  // Several checks pass without a focus, yet the missing focus is logged once and the fill keeps
  // its authored 0.7.
  through(2.0);
  EXPECT_FALSE(bar->player);
  EXPECT_FLOAT_EQ(fill(), 0.7f);
  EXPECT_FALSE(panelShown());
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "EnemyCan on \"Canvas\": no DusmanaBak in the scene; the enemy "
                                  "bar stays as it is."),
            1u);
}

// open() is not used because the hero must be switched off before the first frame. The look at the
// start then finds no focus, and the hero is back in time for the one at 0.1 s.
TEST_F(EnemyHealthBarTest, TheFocusIsLookedForAgainATenthOfASecondAfterStart) {
  content.addScene("Level4", kLevel);
  runtime().scenes().loadScene("Level4");
  ObjectHandle hero = runtime().findObjectAnywhere("Hero");
  hero->setActive(false);
  through(0.0);
  bar = runtime().findObjectAnywhere("Canvas")->getComponent<EnemyHealthBar>();
  EXPECT_FALSE(bar->player);
  hero->setActive(true);
  through(0.1);
  EXPECT_EQ(bar->player.get(), hero->getComponent<EnemyFocus>().get());
}

}  // namespace
}  // namespace tervanel
