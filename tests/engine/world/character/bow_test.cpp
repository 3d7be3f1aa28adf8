// The bows and their arrows: a shot needs the aim trigger and the bow's
// turn; an arrow flies, falls, strikes the first solid in its way and goes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/world/character/arrow_flight.h"
#include "engine/world/character/character.h"
#include "engine/world/character/hero_bow.h"
#include "engine/world/horse/horse.h"
#include "engine/world/horse/mounted_bow.h"
#include "engine/world/physics/physics_fixture.h"
#include "engine/register_kits.h"
#include "game/platform/character.h"
#include "game/platform/hero_actions.h"
#include "game/platform/horse.h"
#include "game/platform/riding.h"

namespace tervanel {
namespace {

using ::tervanel::testing::PhysicsFixture;

// Shots are fired by pressing inputs or calling the bows directly, then the physics is stepped by
// hand at 0.02 s a step and the outcome read from health, shot counts and report lines. The
// fixture supplies a hero with a bow, a floor and this arrow template. Without gravity the arrow
// flies level at 20 m/s, so distances turn straight into steps: 10 m takes 0.5 s, or 25 steps.
// Aiming is a held trigger, so it stays on until a test releases it.
constexpr const char* kArrow = R"({"objects": [{"name": "Arrow", "tag": "Arrow", "components": [
  {"kind": "ArrowFlight", "fields": {"speed": 20, "gravity": 0, "lifetime": 2, "damage": 25}}]}]})";

class BowTest : public ::testing::Test, public PhysicsFixture {
 protected:
  BowTest() {
    registerRidingKits(registry);
    content.addTemplate("Arrow", kArrow);
    runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
    hero = object("Hero", {0, 0, 0}, "Player");
    hero->addComponent<HeroCharacter>();
    ObjectHandle bowObject = object("Bow", {0, 0, 0}, "", hero);
    bow = Ref<BowController>(bowObject->addComponent<HeroBow>());
    // Each shot raises onShot, which calls Ping on the recorder; the journal then shows that the
    // event went out and not just that the counter rose.
    bow->onShot.bindings.push_back(EventBinding{counter(), "Ping", {}, false});
    // A 40 m floor under everything.
    ObjectHandle floor = object("Floor", {0, -0.1f, 0});
    // The box is 0.2 m thick and centred 0.1 m below the origin, which puts its top at height 0,
    // where the characters stand.
    box(floor, {100, 0.2f, 100});
  }

  ComponentHandle counter() {
    shotsCounted = addRecorder("Counter");
    return shotsCounted;
  }
  Ref<HealthComponent> enemy(const char* name, glm::vec3 at) {
    ObjectHandle foe = object(name, at, "Enemy");
    capsule(foe, 0.4f, 1.8f);
    // Half of the 1.8 m height, so that the capsule rests on the ground instead of being sunk
    // halfway into it.
    foe->getComponent<Collider>()->center = {0, 0.9f, 0};
    return Ref<HealthComponent>(foe->addComponent<CreatureHealth>());
  }
  // Counts active objects by the tag the template gives them, so an arrow that has struck or
  // expired no longer counts.
  std::size_t flying() { return runtime().findActiveObjectsWithTag("Arrow").size(); }
  void aim(bool on) {
    if (on) {
      runtime().input().SetButtonDown("LT");
    } else {
      runtime().input().SetButtonUp("LT");
    }
  }

  ObjectHandle hero;
  Ref<BowController> bow;
  Ref<testing::Recorder> shotsCounted;
  std::vector<std::string> reports;
};

TEST_F(BowTest, AnAimedShotTurnsToTheNearestEnemyHitsItOnceAndIsCounted) {
  Ref<HealthComponent> orc = enemy("Orc", {10, 0, 0});
  Ref<HealthComponent> troll = enemy("Troll", {14, 0, 0});  // behind the orc
  ObjectHandle mist = object("Mist", {5, 1, 0});            // a trigger volume on the way
  box(mist, {1, 3, 3}, true);
  steps(2);
  bow->Shoot();
  EXPECT_EQ(flying(), 0u);
  EXPECT_EQ(reports.back(), "bow Bow shot ignored: not aiming");

  aim(true);
  steps(1);  // aiming turns the hero to the orc, 10 m east
  bow->Shoot();
  EXPECT_EQ(flying(), 1u);
  EXPECT_EQ(bow->shots(), 1);
  EXPECT_EQ(journal.back(), "Counter.Ping");
  // In 0.6 s an arrow covers 12 m: enough to pass through the mist and reach the orc. One hit of
  // 25 leaves the orc 75, and the troll behind keeps its full health.
  steps(30);  // 0.6 s at 20 m/s
  EXPECT_EQ(flying(), 0u);
  EXPECT_EQ(orc->CurrentHealth(), 75.0f);
  EXPECT_EQ(troll->CurrentHealth(), 100.0f);
}

TEST_F(BowTest, ShotsWaitForTheNextArrowAndNeverComeFromTheWater) {
  steps(1);
  aim(true);
  bow->Shoot();
  bow->Shoot();
  EXPECT_EQ(bow->shots(), 1);
  EXPECT_EQ(reports.back(), "bow Bow shot ignored: drawing the next arrow");
  // 31 steps are 0.62 s, so the next arrow is drawn and the refusal that follows can only come
  // from the water.
  steps(31);  // past 0.6 s
  runtime().shared<WeaponFlags>().Swimmming = true;
  bow->Shoot();
  EXPECT_EQ(reports.back(), "bow Bow shot ignored: in the water");
  runtime().shared<WeaponFlags>().Swimmming = false;
  runtime().shared<WeaponFlags>().Mount = true;  // the mounted bow's turn
  bow->Shoot();
  EXPECT_EQ(bow->shots(), 1);
}

TEST_F(BowTest, TheFireButtonShootsOncePerPress) {
  steps(1);
  aim(true);
  runtime().input().SetButtonDown("Fire");
  // 40 steps are 0.8 s, longer than the 0.6 s draw, so a button that repeated while held would
  // have fired again here.
  steps(40);  // held down: still one shot
  runtime().input().SetButtonUp("Fire");
  steps(1);
  runtime().input().SetButtonDown("Fire");
  steps(1);
  EXPECT_EQ(bow->shots(), 2);
}

TEST_F(BowTest, AFallingArrowLandsOnTheFloorAndOneWithoutTargetExpires) {
  steps(1);
  aim(true);
  ObjectHandle arrow = runtime().instantiateTemplate("Arrow");
  ArrowFlight& flight = *arrow->getComponent<ArrowFlight>();
  flight.gravity = 9.81f;
  arrow->setWorldPosition({0, 1.5f, 0});
  flight.launch({1, 0, 0}, hero, {});
  // Falling 1.5 m at 9.81 m/s² takes about 0.55 s; the 0.8 s stepped here leaves room to land,
  // well before the 2 s lifetime could end the flight.
  steps(40);  // it falls 1.5 m within 0.56 s
  EXPECT_FALSE(arrow);
  EXPECT_EQ(reports.back(), "arrow hits Floor");

  ObjectHandle straight = runtime().instantiateTemplate("Arrow");
  straight->setWorldPosition({0, 1.5f, 0});
  straight->getComponent<ArrowFlight>()->launch({0, 0, 1}, hero, {});
  // 99 steps are 1.98 s, just short of the lifetime, and two more make 2.02 s. The arrow has flown
  // under 40 m by then, so it is still above the floor.
  steps(99);
  EXPECT_TRUE(straight);
  steps(2);  // 2 s lifetime
  EXPECT_FALSE(straight);
}

TEST_F(BowTest, TheMountedBowShootsOnlyWhileItsHorseIsRidden) {
  ObjectHandle horse = object("Horse", {5, 0, 0});
  Ref<HorseMount> mount = horse->addComponent<HorseMount>();
  ObjectHandle bowObject = object("MountedBow", {0, 0, 0}, "", horse);
  Ref<MountedBow> mounted(bowObject->addComponent<SaddleBow>());
  steps(1);
  aim(true);
  mounted->Shoot();
  EXPECT_EQ(mounted->shots(), 0);
  mount->Mount();
  runtime().shared<WeaponFlags>().Mount = true;
  // No step runs between Mount and this check, so the hero must be moved into the saddle at once.
  EXPECT_EQ(hero->worldPosition(), glm::vec3(5, 0, 0));  // in the saddle
  mounted->Shoot();
  bow->Shoot();  // not the hero's bow's turn
  EXPECT_EQ(mounted->shots(), 1);
  EXPECT_EQ(bow->shots(), 0);
}

}  // namespace
}  // namespace tervanel
