// MeleeInput: the hero's attacks reach the game's enemy focus by name, play
// their clips and open the strike collider for its window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics_fixture.h"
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
  int calls = 0;
  void DusmanaBaksin() { ++calls; }
};

// Builds one hero and one enemy for each test. Physics and the runtime come from PhysicsFixture,
// while the reports vector keeps every line the attacks report, in order.
class MeleeInputTest : public ::testing::Test, public PhysicsFixture {
 protected:
  MeleeInputTest() {
    registerMeleeInput(registry);
    registerAnimation(registry);
    // The probe is registered under the kind and operation names that the attacks use, so a call
    // arriving here was found by those strings and not by the C++ type.
    registry.kind<FocusProbe>("DusmanaBak").operation("DusmanaBaksin", &FocusProbe::DusmanaBaksin);
    runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
  }

  // The hero with a body and, on a child object, an open strike box in front
  // of it that hurts enemies; an enemy within the box's reach.
  void build(bool withFocus, float strikeSeconds = 0.1f) {
    hero = object("Hero", {0, 0, 0}, "Player");
    capsule(hero, 0.4f, 1.8f);
    ObjectHandle blade = object("Strike", {0, 0, 0}, "", hero);
    strike = collider(blade, Shape{"Box", true, {1.0f, 1.0f, 1.6f}, 0.5f, 2.0f, {0, 0, 1.2f}});
    auto damage = std::make_unique<DamageOnContact>();
    damage->damage = 10.0f;
    damage->targetTag = "Enemy";
    blade->addComponent(std::move(damage));
    auto animation = std::make_unique<Animation>();
    // Each clip sits on an object of its own. No other name is set on it, so the object's name is
    // what weakAttackClip, strongAttackClip and IsPlaying go by.
    for (const char* name : {"Slash", "Heavy"}) {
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
    // All fields are set before the move: afterwards the local pointer is empty, and load may
    // already run while the component is being added.
    melee = Ref<MeleeInput>(hero->addComponent(std::move(input)));

    ObjectHandle orc = object("Orc", {0, 0, 1.6f}, "Enemy");
    capsule(orc, 0.4f, 1.8f);
    orcHealth = Ref<HealthComponent>(orc->addComponent(std::make_unique<HealthComponent>()));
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
  // build() sets no focus on the input, so this handle was found by the input itself on the hero.
  EXPECT_EQ(melee->focus(), probe);
  ASSERT_TRUE(runtime().invoke(melee, "WeakAttack"));
  EXPECT_EQ(probe->calls, 1);
  EXPECT_TRUE(animation().IsPlaying("Slash"));
  ASSERT_TRUE(runtime().invoke(melee, "StrongAttack"));
  EXPECT_EQ(probe->calls, 2);
  EXPECT_TRUE(animation().IsPlaying("Heavy"));
  EXPECT_FALSE(animation().IsPlaying("Slash"));
  EXPECT_EQ(reports,
            (std::vector<std::string>{"melee Hero weak attack", "melee Hero strong attack"}));
}

TEST_F(MeleeInputTest, TheStrikeIsClosedAtStartAndOpenForItsWindowAfterEachAttack) {
  build(true);
  EXPECT_FALSE(strike->enabled());  // authored open, closed by the input
  // The enemy stands within the box's reach while build() runs its two steps, so full health shows
  // that the box was closed before it could hurt.
  EXPECT_EQ(orcHealth->CurrentHealth(), 100.0f);

  melee->WeakAttack();
  EXPECT_TRUE(strike->enabled());
  // One step is enough for the contact: 100 - 10 = 90.
  steps(1);
  EXPECT_EQ(orcHealth->CurrentHealth(), 90.0f);
  steps(4);  // 0.1 s window
  EXPECT_TRUE(strike->enabled());
  steps(1);
  EXPECT_FALSE(strike->enabled());

  // A second attack inside the window strikes anew and has a window of its own.
  melee->StrongAttack();
  // The heavy attack takes 90 to 80 in these steps, and the weak one then takes 80 to 70. At the
  // next check seven steps have passed since the first attack, when its own window would be over,
  // but only four since the second, so the box is still open. It closes on the sixth step after
  // the second attack.
  steps(3);
  melee->WeakAttack();
  steps(1);
  EXPECT_EQ(orcHealth->CurrentHealth(), 70.0f);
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
  steps(20);
  EXPECT_EQ(reports,
            (std::vector<std::string>{"melee Bare weak attack", "melee Bare strong attack"}));
  // An absent focus, clip or strike leaves no line in the log, so a hero without them is a valid
  // setup.
  EXPECT_TRUE(runtime().log().lines().empty());
}

TEST_F(MeleeInputTest, AWindowOfNoLengthIsAnErrorAndOpensNoStrike) {
  build(true, 0.0f);
  // The count is taken before the first attack, so the error comes from setting up the component
  // and not from using it.
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "MeleeInput on \"Hero\": strikeSeconds is 0, expected above 0; "
                                  "attacks open no strike."),
            1u);
  melee->WeakAttack();
  // Only the strike is left out; the focus is still called.
  EXPECT_EQ(probe->calls, 1);
  EXPECT_FALSE(strike->enabled());
  steps(2);
  EXPECT_EQ(orcHealth->CurrentHealth(), 100.0f);
}

}  // namespace
}  // namespace tervanel
