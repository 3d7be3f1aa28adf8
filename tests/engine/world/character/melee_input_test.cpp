// MeleeInput: the hero's attacks reach the game's enemy focus by name, play
// their clips, strike the enemies in reach and arc after their wind-up and
// open the strike collider for its window.

#include "engine/world/character/melee_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/world/character/character.h"
#include "engine/world/character/damage_on_contact.h"
#include "engine/world/physics/physics_fixture.h"
#include "engine/register_kits.h"
#include "game/platform/animation.h"
#include "game/platform/character.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"

namespace tervanel {
namespace {

using ::tervanel::testing::PhysicsFixture;

// Stands in for the game's focus component under the kind name the kit calls.
class FocusProbe : public Component {
 public:
  // Counts the calls that arrive, so a test can tell one call per attack from none or several.
  int calls = 0;
  void DusmanaBaksin() { ++calls; }
};

class MeleeInputTest : public ::testing::Test, public PhysicsFixture {
 protected:
  MeleeInputTest() {
    registerMeleeInput(registry);
    registerAnimation(registry);
    // The input finds the focus by this kind name and calls the operation by its name, so both
    // strings must match what it looks for; the C++ class name plays no part.
    registry.kind<FocusProbe>("DusmanaBak").operation("DusmanaBaksin", &FocusProbe::DusmanaBaksin);
    runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
  }

  // The hero with a body and, on a child object, an open strike box in front
  // of it that hurts enemies; an enemy within the box's reach.
  // The strike collider's own damage: the input's swings strike at once and
  // hurt nothing themselves.
  void build(bool withFocus, float strikeSeconds = 0.1f) {
    // Builds the hero in a fixed order: the clips and the focus are in place before the input is
    // added, and the input is set up in full before it joins its object. The orc comes last, and
    // two steps then let everything start.
    hero = object("Hero", {0, 0, 0}, "Player");
    capsule(hero, 0.4f, 1.8f);
    ObjectHandle blade = object("Strike", {0, 0, 0}, "", hero);
    // The box reaches from 0.4 m to 2.0 m ahead of the hero. The orc, 1.6 m away with a radius of
    // 0.4 m, lies inside it. It starts enabled so that a test can see the input close it.
    strike = collider(blade, Shape{"Box", true, {1.0f, 1.0f, 1.6f}, 0.5f, 2.0f, {0, 0, 1.2f}});
    auto damage = std::make_unique<DamageOnContact>();
    damage->damage = 10.0f;
    damage->targetTag = "Enemy";
    blade->addComponent(std::move(damage));
    auto animation = std::make_unique<Animation>();
    for (const char* name : {"Slash", "Heavy"}) {
      // The clip takes its name from the object that carries it, which is how the input's "Slash"
      // and "Heavy" find their clips.
      ObjectHandle clip = object(name, {0, 0, 0});
      animation->clips.push_back(
          Ref<AnimationClip>(clip->addComponent(std::make_unique<AnimationClip>())));
    }
    hero->addComponent(std::move(animation));
    if (withFocus) probe = Ref<FocusProbe>(hero->addComponent(std::make_unique<FocusProbe>()));
    auto input = std::make_unique<MeleeInput>();
    input->weakAttackClip = "Slash";
    input->strongAttackClip = "Heavy";
    input->strikeCollider = strike;
    input->strikeSeconds = strikeSeconds;
    // With no wind-up the swing strikes inside the attack call itself, so its report follows
    // without a step in between.
    input->weakWindupSeconds = 0.0f;
    input->strongWindupSeconds = 0.0f;
    // A swing still counts its hits at zero damage, but a health drop here can only come from the
    // strike collider, 10 at a time.
    input->weakDamage = 0.0f;
    input->strongDamage = 0.0f;
    melee = Ref<MeleeInput>(hero->addComponent(std::move(input)));

    ObjectHandle orc = object("Orc", {0, 0, 1.6f}, "Enemy");
    capsule(orc, 0.4f, 1.8f);
    orcHealth = Ref<HealthComponent>(orc->addComponent(std::make_unique<CreatureHealth>()));
    steps(2);
  }

  Animation& animation() { return *hero->getComponent<Animation>(); }

  ObjectHandle hero;
  Ref<Collider> strike;
  Ref<FocusProbe> probe;
  Ref<MeleeInput> melee;
  Ref<HealthComponent> orcHealth;
  std::vector<std::string> reports;
};

TEST_F(MeleeInputTest, EveryAttackCallsTheFocusOnItsObjectByNameAndPlaysItsClip) {
  build(true);
  EXPECT_EQ(melee->focus(), probe);
  // Goes through the runtime's call by name, as a binding would, which also proves that the
  // operation is registered.
  ASSERT_TRUE(runtime().invoke(melee, "WeakAttack"));
  EXPECT_EQ(probe->calls, 1);
  EXPECT_TRUE(animation().IsPlaying("Slash"));
  ASSERT_TRUE(runtime().invoke(melee, "StrongAttack"));
  EXPECT_EQ(probe->calls, 2);
  EXPECT_TRUE(animation().IsPlaying("Heavy"));
  EXPECT_FALSE(animation().IsPlaying("Slash"));
  // The whole list is compared, so the order counts as well: each attack line comes directly
  // before its own strike line.
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "melee Hero weak attack", "melee Hero weak strike: 1 hit",
                         "melee Hero strong attack", "melee Hero strong strike: 1 hit"}));
}

TEST_F(MeleeInputTest, TheStrikeIsClosedAtStartAndOpenForItsWindowAfterEachAttack) {
  build(true);
  EXPECT_FALSE(strike->enabled());  // authored open, closed by the input
  // The fixture has already stepped twice, so full health shows that the box was closed before it
  // could touch the orc.
  EXPECT_EQ(orcHealth->CurrentHealth(), 100.0f);

  melee->WeakAttack();
  EXPECT_TRUE(strike->enabled());
  steps(1);
  EXPECT_EQ(orcHealth->CurrentHealth(), 90.0f);
  // Five steps in all make up the 0.1 s window; the box is still open after the fifth and closes
  // on the sixth.
  steps(4);  // 0.1 s window
  EXPECT_TRUE(strike->enabled());
  steps(1);
  EXPECT_FALSE(strike->enabled());

  // A second attack inside the window strikes anew and has a window of its own.
  melee->StrongAttack();
  // The strong attack takes the orc from 90 to 80 within these steps. The weak one then has to
  // open the box anew, or the lasting contact would do no further damage and the orc would stay at
  // 80 instead of 70.
  steps(3);
  melee->WeakAttack();
  steps(1);
  EXPECT_EQ(orcHealth->CurrentHealth(), 70.0f);
  // Seven steps have passed since the strong attack, past the end of its window, so the box is
  // open only because the weak attack started a window of its own. That one is four steps old here
  // and closes on its sixth.
  steps(3);
  EXPECT_TRUE(strike->enabled());
  steps(2);
  EXPECT_FALSE(strike->enabled());
  EXPECT_EQ(orcHealth->CurrentHealth(), 70.0f);
}

TEST_F(MeleeInputTest, WithoutAFocusAClipOrAStrikeAnAttackIsOnlyReported) {
  ObjectHandle bare = object("Bare", {0, 0, 0});
  Ref<MeleeInput> input(bare->addComponent(std::make_unique<MeleeInput>()));
  steps(1);
  EXPECT_FALSE(input->focus());
  input->WeakAttack();
  input->StrongAttack();
  // 30 steps are 0.6 s. Both attacks came in the same step, so the strong one replaced the weak
  // swing before it could strike, and no weak strike is reported.
  steps(30);  // past the strong wind-up
  EXPECT_EQ(reports, (std::vector<std::string>{"melee Bare weak attack", "melee Bare strong attack",
                                               "melee Bare strong strike: 0 hit"}));
  EXPECT_TRUE(runtime().log().lines().empty());
}

TEST_F(MeleeInputTest, AWindowOfNoLengthIsAnErrorAndOpensNoStrike) {
  build(true, 0.0f);
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "MeleeInput on \"Hero\": strikeSeconds is 0, expected above 0; "
                                  "attacks open no strike."),
            1u);
  melee->WeakAttack();
  // The bad window disables only the strike collider; the attack still reaches the focus.
  EXPECT_EQ(probe->calls, 1);
  EXPECT_FALSE(strike->enabled());
  steps(2);
  EXPECT_EQ(orcHealth->CurrentHealth(), 100.0f);
}

// The swings themselves: no strike collider, enemies around the hero, who
// faces +z.
class MeleeSwingTest : public ::testing::Test, public PhysicsFixture {
 protected:
  MeleeSwingTest() {
    registerMeleeInput(registry);
    hero = object("Hero", {0, 0, 0}, "Player");
    auto input = std::make_unique<MeleeInput>();
    // The two damages differ so that the health left tells which swing struck: 90 after a weak
    // one, 75 after a strong one.
    input->weakDamage = 10.0f;
    input->strongDamage = 25.0f;
    input->weakWindupSeconds = 0.2f;
    input->strongWindupSeconds = 0.5f;
    input->reach = 2.0f;
    input->arcDegrees = 90.0f;
    melee = Ref<MeleeInput>(hero->addComponent(std::move(input)));
    runtime().setReportListener([this](const std::string& line) {
      // Attack lines lack this word and are passed over, so the last swing's result stays readable
      // whatever is reported after it.
      if (line.find("strike") != std::string::npos) lastStrike = line;
    });
  }

  // The last strike line of the timeline.
  std::string reports() const { return lastStrike; }

  // These enemies carry no collider, so a swing has to find them by position and tag rather than
  // by physics contact.
  Ref<HealthComponent> enemy(const char* name, glm::vec3 at, const char* tag = "Enemy") {
    ObjectHandle foe = object(name, at, tag);
    return Ref<HealthComponent>(foe->addComponent(std::make_unique<CreatureHealth>()));
  }

  // Rounds to whole steps, because a division such as 0.3 / 0.02 may land just below 15 and would
  // lose a step if cut off.
  void advance(float seconds) { steps(static_cast<int>(std::lround(seconds / kOneStep))); }

  ObjectHandle hero;
  Ref<MeleeInput> melee;
  std::string lastStrike;
};

TEST_F(MeleeSwingTest, AStrikeHurtsEveryEnemyInReachAndArcOnceAfterItsWindUp) {
  struct Case {
    const char* name;
    glm::vec3 at;
    const char* tag;
    bool hit;
  };
  // An arc of 90 degrees reaches 45 to each side, and both limits are inclusive. HighAbove is 1 m
  // away on the ground but about 2.15 m in space, so it's out of reach. OutsideArc is only 1.58 m
  // away but some 72 degrees off the facing. OnTheHero has no direction to measure, yet counts as
  // hit.
  const std::vector<Case> cases = {
      {"Ahead", {0, 0, 1.5f}, "Enemy", true},
      {"AtReach", {0, 0, 2.0f}, "Enemy", true},
      {"BeyondReach", {0, 0, 2.1f}, "Enemy", false},
      {"HighAbove", {0, 1.9f, 1.0f}, "Enemy", false},  // the height counts in the reach
      {"EdgeOfArc", {1.0f, 0, 1.0f}, "Enemy", true},   // 45 degrees: on the arc's edge
      {"OutsideArc", {1.5f, 0, 0.5f}, "Enemy", false},
      {"Behind", {0, 0, -1.0f}, "Enemy", false},
      {"OnTheHero", {0, 0, 0}, "Enemy", true},
      {"Friend", {0, 0, 1.0f}, "Untagged", false},
  };
  // Kept in the order of the cases, since the check after the strike pairs the two lists by index.
  std::vector<Ref<HealthComponent>> healths;
  for (const Case& c : cases) healths.push_back(enemy(c.name, c.at, c.tag));
  steps(1);

  melee->WeakAttack();
  steps(9);  // 0.18 s: still winding up
  for (const auto& health : healths) EXPECT_EQ(health->CurrentHealth(), 100.0f);
  advance(0.05);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(healths[i]->CurrentHealth(), cases[i].hit ? 90.0f : 100.0f) << cases[i].name;
  }
  advance(2.0);  // one swing, one strike
  EXPECT_EQ(healths[0]->CurrentHealth(), 90.0f);
}

TEST_F(MeleeSwingTest, AStrongSwingWindsUpLongerAndHitsHarder) {
  Ref<HealthComponent> orc = enemy("Orc", {0, 0, 1.0f});
  steps(1);
  melee->StrongAttack();
  // 0.4 s is past the weak wind-up but short of the strong one's 0.5 s; the next 0.15 s carries
  // the swing over it.
  advance(0.4);
  EXPECT_EQ(orc->CurrentHealth(), 100.0f);
  EXPECT_TRUE(melee->swinging());
  advance(0.15);
  EXPECT_EQ(orc->CurrentHealth(), 75.0f);
  EXPECT_FALSE(melee->swinging());
}

TEST_F(MeleeSwingTest, AnAttackDuringAWindUpReplacesItAndTheFacingAtTheStrikeCounts) {
  Ref<HealthComponent> orc = enemy("Orc", {0, 0, 1.0f});
  steps(1);
  melee->StrongAttack();
  advance(0.3);
  melee->WeakAttack();  // the strong swing is dropped
  // Now 0.6 s after the strong attack, which would have struck at 0.5 s and left 75 or less. A
  // health of 90 means that only the weak swing landed, and the further second shows that the
  // strong one was dropped, not postponed.
  advance(0.3);
  EXPECT_EQ(orc->CurrentHealth(), 90.0f);
  advance(1.0);
  EXPECT_EQ(orc->CurrentHealth(), 90.0f);

  // Turned away during the wind-up: the strike misses.
  melee->WeakAttack();
  // Half a turn about the vertical puts the orc directly behind the hero. It happens after the
  // attack begins but before the strike at 0.2 s, so a facing stored at the start would still have
  // hit.
  hero->transform().rotation = glm::angleAxis(3.14159f, glm::vec3(0, 1, 0));
  advance(0.3);
  EXPECT_EQ(orc->CurrentHealth(), 90.0f);
}

TEST_F(MeleeSwingTest, ADeadHeroDoesNotSwingAndADeadEnemyTakesNoMoreHits) {
  Ref<HealthComponent> orc = enemy("Orc", {0, 0, 1.0f});
  auto controller = std::make_unique<HeroCharacter>();
  // The other swing tests leave this component out, so a hero without health can swing too; only a
  // dead one is held back.
  Ref<HeroController> heroHealth(hero->addComponent(std::move(controller)));
  steps(1);
  orc->Kill();
  melee->WeakAttack();
  advance(0.3);
  EXPECT_EQ(orc->CurrentHealth(), 0.0f);
  // The dead orc is in reach and ahead, so zero hits shows that the dead are left out of the count
  // and not merely spared the damage.
  EXPECT_EQ(reports(), "melee Hero weak strike: 0 hit");

  Ref<HealthComponent> troll = enemy("Troll", {0, 0, 1.5f});
  steps(1);
  heroHealth->ChangeHealth(0.0f);
  melee->WeakAttack();
  // The attack is refused at the call, so no wind-up is left pending that could strike the troll
  // later.
  EXPECT_FALSE(melee->swinging());
  advance(0.3);
  EXPECT_EQ(troll->CurrentHealth(), 100.0f);
}

}  // namespace
}  // namespace tervanel
