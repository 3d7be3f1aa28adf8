// Contact reports: which pairs touch, who hears of them, in what order, and
// what stays silent.

#include <gtest/gtest.h>

#include "engine/world/physics/physics_fixture.h"

namespace tervanel {
namespace {

using ::tervanel::testing::PhysicsFixture;
using Strings = std::vector<std::string>;

// Places colliders, steps the world and compares the journal `contacts` with the exact lines
// expected, in order. Each listening object adds a line of the form "listener kind Other/Tag" when
// a contact begins; staying and leaving add none. Positions are set directly on the transforms and
// count from the next step, so a test that needs an exit must step between moving out and moving
// back. Many cases put shapes just inside or just outside touching distance, so their numbers
// depend on the sizes given to the helpers.
class ContactsTest : public ::testing::Test, public PhysicsFixture {};

TEST_F(ContactsTest, TriggerEntryIsReportedOncePerEntryToBothObjects) {
  ObjectHandle gate = object("Gate", {0, 0, 0}, "Respawn");
  box(gate, {2, 2, 2}, true);
  listen(gate, "gate");
  ObjectHandle player = object("Hero", {10, 0, 0}, "Player");
  capsule(player, 0.5f, 2.0f);
  listen(player, "hero");
  steps(3);
  EXPECT_TRUE(contacts.empty());

  // The gate reaches x = 1 and the capsule's radius is 0.5, so this lies well inside.
  player->transform().position = {0.5f, 0, 0};
  steps(1);
  EXPECT_EQ(contacts, (Strings{"gate trigger Hero/Player", "hero trigger Gate/Respawn"}));
  player->transform().position = {-0.5f, 0, 0};  // moving about inside is one stay
  steps(25);
  EXPECT_EQ(contacts.size(), 2u);

  player->transform().position = {10, 0, 0};
  // These steps let the contact end; without them the move back would be part of the same stay.
  steps(2);
  player->transform().position = {0, 0, 0};
  steps(2);
  // Two lines for the first entry and two for the second; leaving added nothing.
  EXPECT_EQ(contacts.size(), 4u);
  EXPECT_EQ(contacts[2], "gate trigger Hero/Player");
}

// The shapes' sizes as authored: full box edges, capsule height end to end,
// radii; a gap beyond the contact offset (0.01) is no contact.
struct PairCase {
  const char* name;
  PhysicsFixture::Shape first;
  PhysicsFixture::Shape second;
  // The first object sits at the origin, so this is also the offset between the two.
  glm::vec3 secondAt;
  Strings expected;
};

void PrintTo(const PairCase& c, std::ostream* out) {
  *out << c.name;
}

class ContactPairTest : public ::testing::TestWithParam<PairCase>, public PhysicsFixture {};

// The exact comparison also fixes the order, first object before second, and the second step would
// show a contact that is reported twice.
TEST_P(ContactPairTest, BothObjectsHearOfTheOtherWhenTheShapesOverlap) {
  const PairCase& c = GetParam();
  ObjectHandle a = object("A", {0, 0, 0}, "Enemy");
  collider(a, c.first);
  listen(a, "a");
  ObjectHandle b = object("B", c.secondAt, "Arrow");
  collider(b, c.second);
  listen(b, "b");
  steps(2);
  EXPECT_EQ(contacts, c.expected);
}

const PhysicsFixture::Shape kUnitBox{"Box", false, {2, 2, 2}};
const PhysicsFixture::Shape kTriggerBox{"Box", true, {2, 2, 2}};
const PhysicsFixture::Shape kBall{"Sphere", false, {1, 1, 1}, 0.5f};
const PhysicsFixture::Shape kTriggerBall{"Sphere", true, {1, 1, 1}, 0.5f};
const PhysicsFixture::Shape kPillar{"Capsule", false, {1, 1, 1}, 0.5f, 2.0f};
// The last value is the centre offset: with its object at the origin the ball itself is at y = 3.
const PhysicsFixture::Shape kRaisedBall{"Sphere", false, {1, 1, 1}, 0.5f, 2.0f, {0, 3, 0}};
const Strings kCollision{"a collision B/Arrow", "b collision A/Enemy"};
// One trigger in the pair is enough for both sides to hear "trigger" instead of "collision".
const Strings kTrigger{"a trigger B/Arrow", "b trigger A/Enemy"};

// Each pair sits about 0.05 to 0.1 on one side of touching. Two boxes with half edges of 1 meet at
// 2, so 1.95 touches and 2.05 does not. The pillar's top is at 1, so a ball of radius 0.5 meets it
// at 1.5; were the height measured without the round ends, 1.55 would touch as well. The raised
// ball touches at y = 3.9, 0.9 from its centre, but not at 0.5, close to its object's origin.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ContactPairTest,
    ::testing::Values(PairCase{"BoxesOverlapping", kUnitBox, kUnitBox, {1.95f, 0, 0}, kCollision},
                      PairCase{"BoxesApart", kUnitBox, kUnitBox, {2.05f, 0, 0}, {}},
                      PairCase{"BallBesideBox", kUnitBox, kBall, {1.45f, 0.9f, 0}, kCollision},
                      PairCase{"BallBeyondBox", kUnitBox, kBall, {1.55f, 0, 0}, {}},
                      PairCase{"BallOnCapsuleTop", kPillar, kBall, {0, 1.45f, 0}, kCollision},
                      PairCase{"BallAboveCapsuleTop", kPillar, kBall, {0, 1.55f, 0}, {}},
                      PairCase{"BallBesideCapsule", kPillar, kBall, {0.95f, 0.4f, 0}, kCollision},
                      PairCase{"TriggerBoxAndBall", kTriggerBox, kBall, {1.2f, 0, 0}, kTrigger},
                      PairCase{"BallAndTriggerBall", kBall, kTriggerBall, {0, 0, 0.9f}, kTrigger},
                      PairCase{"TwoTriggers", kTriggerBox, kTriggerBall, {0, 0, 0}, kTrigger},
                      PairCase{"CentreOffsetReaches", kRaisedBall, kBall, {0, 3.9f, 0}, kCollision},
                      PairCase{"CentreOffsetLeavesOrigin", kRaisedBall, kBall, {0, 0.5f, 0}, {}}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

TEST_F(ContactsTest, ObjectScaleScalesTheShape) {
  ObjectHandle big = object("Big", {0, 0, 0});
  // The half edge grows from 0.5 to 1.5, past the ball's near side at 1.4.
  big->transform().scale = {3, 3, 3};
  box(big, {1, 1, 1});
  listen(big, "big");
  ObjectHandle ball = object("Ball", {1.9f, 0, 0});
  sphere(ball, 0.5f);
  steps(1);
  EXPECT_EQ(contacts, (Strings{"big collision Ball/Untagged"}));
  big->transform().scale = {1, 1, 1};  // now 0.9 apart
  // Sending the ball away first ends the contact. Otherwise a count still at 1 could just mean an
  // unbroken stay.
  ball->transform().position = {10, 0, 0};
  steps(1);
  ball->transform().position = {1.9f, 0, 0};
  steps(1);
  EXPECT_EQ(contacts.size(), 1u);
}

// New contacts of one step are reported in the order their colliders first
// entered the world, whatever order the objects moved in; each pair's first
// collider's object hears first.
TEST_F(ContactsTest, SimultaneousContactsAreReportedInTheOrderTheCollidersEnteredTheWorld) {
  auto run = [](Strings& journal) {
    // Every run gets a world of its own, so the second cannot inherit any order from the first;
    // the journal is copied out before that world is destroyed.
    PhysicsFixture world;
    ObjectHandle zone = world.object("Zone", {0, 0, 0});
    world.box(zone, {20, 4, 20}, true);
    world.listen(zone, "zone");
    std::vector<ObjectHandle> movers;
    // Neither sorted nor reverse sorted, so an order by name would show up in the result.
    for (const char* name : {"C", "A", "D", "B"}) {
      // The movers start at x = 100, 110, 120 and 130, far outside the zone, which ends at 10.
      ObjectHandle mover = world.object(name, {100.0f + 10.0f * movers.size(), 0, 0});
      world.sphere(mover, 0.5f);
      world.listen(mover, name);
      movers.push_back(mover);
    }
    // All colliders enter the world here, before anything touches, which settles their order as
    // Zone, C, A, D, B.
    world.steps(1);
    // Leaving and entering the world again keeps a collider's place in the order.
    for (int i : {1, 0}) {
      // Toggles A and then C. If entering again gave a new place, the reports would come as D, B,
      // A, C.
      Ref<Collider> shape = findCollider(*movers[i], ColliderShape::Sphere);
      shape->setEnabled(false);
      shape->setEnabled(true);
    }
    // Moved in the reverse order, spaced so that they do not touch each other.
    for (int i = 3; i >= 0; --i) movers[i]->transform().position = {-6.0f + 4.0f * i, 0, 0};
    world.steps(1);
    journal = world.contacts;
  };
  Strings first;
  Strings second;
  run(first);
  run(second);
  EXPECT_EQ(first, (Strings{"zone trigger C/Untagged", "C trigger Zone/Untagged",
                            "zone trigger A/Untagged", "A trigger Zone/Untagged",
                            "zone trigger D/Untagged", "D trigger Zone/Untagged",
                            "zone trigger B/Untagged", "B trigger Zone/Untagged"}));
  EXPECT_EQ(first, second);
}

// Standing colliders keep their contacts from step to step without being
// tested again, among others that move about inside the same zone: none of
// them enters again while it stays, and one that leaves and comes back does.
TEST_F(ContactsTest, StandingAndMovingCollidersInOneZoneEachEnterOnce) {
  ObjectHandle pad = object("Pad", {0, 0, 0});
  box(pad, {40, 2, 40}, true);
  listen(pad, "pad");
  std::vector<ObjectHandle> standing;
  std::vector<ObjectHandle> moving;
  for (int i = 0; i < 9; ++i) {
    // True for i = 1, 4 and 7, giving three moving balls and six standing ones.
    const bool moves = i % 3 == 1;  // made in between, so the pairs interleave
    // Balls stand 3 apart from x = -12 to 12, so they touch the pad but not each other, which
    // makes nine pairs.
    ObjectHandle ball = object((moves ? "M" : "S") + std::to_string(i), {-12.0f + 3.0f * i, 0, 0});
    sphere(ball, 0.5f);
    (moves ? moving : standing).push_back(ball);
  }
  steps(1);
  ASSERT_EQ(contacts.size(), 9u);
  ASSERT_EQ(physics().touchingPairs(), 9u);
  for (int step = 0; step < 30; ++step) {
    // z runs from 0 to 1.2, far from the pad's edge at 20, so no mover leaves by accident.
    for (ObjectHandle& ball : moving) ball->transform().position.z = 0.2f * (step % 7);
    steps(1);
    // Checked at every step, since a pair lost and found again could look right at the end.
    ASSERT_EQ(physics().touchingPairs(), 9u) << "step " << step;
  }
  EXPECT_EQ(contacts.size(), 9u);

  // The standing balls are S0, S2, S3, S5, S6 and S8, so this is S3.
  ObjectHandle leaver = standing[2];
  const glm::vec3 home = leaver->transform().position;
  leaver->transform().position = {100, 0, 0};
  steps(2);
  EXPECT_EQ(physics().touchingPairs(), 8u);
  leaver->transform().position = home;
  steps(3);
  EXPECT_EQ(physics().touchingPairs(), 9u);
  ASSERT_EQ(contacts.size(), 10u);
  EXPECT_EQ(contacts.back(), "pad trigger " + leaver->name() + "/Untagged");
}

TEST_F(ContactsTest, EveryEnabledComponentOfTheObjectHearsInComponentOrder) {
  ObjectHandle door = object("Door", {0, 0, 0});
  // One listener is added before the collider and two after it, so the place of the collider among
  // the components must not matter.
  listen(door, "first");
  box(door, {2, 2, 2}, true);
  Ref<testing::ContactRecorder> muted = listen(door, "muted");
  listen(door, "last");
  muted->setEnabled(false);
  ObjectHandle hero = object("Player", {0, 0, 0}, "Player");
  capsule(hero, 0.4f, 1.8f);
  steps(1);
  EXPECT_EQ(contacts, (Strings{"first trigger Player/Player", "last trigger Player/Player"}));
}

// What happens to the moving object before it reaches the zone.
struct SilenceCase {
  const char* name;
  // Receives both the object and its collider, as some cases act on one and some on the other.
  std::function<void(ObjectHandle mover, Ref<Collider> collider)> silence;
  // Undoes it, when it can be undone: the next entry is reported again.
  std::function<void(ObjectHandle mover, Ref<Collider> collider)> restore;
};

void PrintTo(const SilenceCase& c, std::ostream* out) {
  *out << c.name;
}

// Every case first proves that the mover is heard, then silences it outside the zone and brings it
// back in.
class SilentColliderTest : public ::testing::TestWithParam<SilenceCase>, public PhysicsFixture {};

TEST_P(SilentColliderTest, ADisabledOrRemovedColliderReportsNothing) {
  const SilenceCase& c = GetParam();
  ObjectHandle zone = object("Zone", {0, 0, 0});
  box(zone, {4, 4, 4}, true);
  listen(zone, "zone");
  ObjectHandle mover = object("Mover", {0, 0, 0});
  Ref<Collider> shape = sphere(mover, 0.5f);
  listen(mover, "mover");
  steps(1);
  ASSERT_EQ(contacts.size(), 2u);
  // Emptied so that the later comparisons see just what happens after the silencing.
  contacts.clear();

  mover->transform().position = {10, 0, 0};
  // Ends the first contact before the silencing, so that a later report would have to be a new
  // entry.
  steps(1);
  c.silence(mover, shape);
  // In the ObjectRemoved case the handle is no longer valid and there is nothing left to move.
  if (mover) mover->transform().position = {0, 0, 0};
  steps(3);
  EXPECT_TRUE(contacts.empty());
  // An empty `std::function`, from the `nullptr` rows, means that the removal is final.
  if (!c.restore) return;
  // The mover already stands in the zone, so coming back into the world is enough for an entry,
  // without any movement.
  c.restore(mover, shape);
  steps(1);
  EXPECT_EQ(contacts, (Strings{"zone trigger Mover/Untagged", "mover trigger Zone/Untagged"}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentColliderTest,
    ::testing::Values(
        SilenceCase{"ColliderDisabled", [](ObjectHandle, Ref<Collider> c) { c->setEnabled(false); },
                    [](ObjectHandle, Ref<Collider> c) { c->setEnabled(true); }},
        SilenceCase{"ObjectHidden", [](ObjectHandle o, Ref<Collider>) { o->setActive(false); },
                    [](ObjectHandle o, Ref<Collider>) { o->setActive(true); }},
        SilenceCase{"ColliderRemoved",
                    [](ObjectHandle o, Ref<Collider> c) { o->world().removeComponent(c); },
                    nullptr},
        SilenceCase{"ObjectRemoved", [](ObjectHandle o, Ref<Collider>) { o->remove(); }, nullptr}),
    [](const ::testing::TestParamInfo<SilenceCase>& info) { return std::string(info.param.name); });

TEST_F(ContactsTest, DisablingWhileInsideThenEnablingAgainIsANewEntry) {
  ObjectHandle zone = object("Zone", {0, 0, 0});
  Ref<Collider> volume = box(zone, {4, 4, 4}, true);
  listen(zone, "zone");
  ObjectHandle mover = object("Mover", {0, 0, 0});
  sphere(mover, 0.5f);
  steps(2);
  volume->setEnabled(false);
  // No step runs in between, yet the contact starts afresh. Toggling keeps a collider's place in
  // the order, as the order test shows, but not its contacts.
  volume->setEnabled(true);  // within one frame
  steps(2);
  EXPECT_EQ(contacts, (Strings{"zone trigger Mover/Untagged", "zone trigger Mover/Untagged"}));
}

TEST_F(ContactsTest, AReactionThatRemovesAnObjectEndsTheReportsOfItsContacts) {
  // The zone removes itself at its first entry, as one-shot triggers do; two
  // objects enter in the same step.
  ObjectHandle zone = object("Zone", {0, 0, 0});
  box(zone, {10, 4, 10}, true);
  Ref<testing::ContactRecorder> first = listen(zone, "zone");
  // Captures the handle by value. The recorder's own line is already in the journal when the
  // reaction removes the zone.
  first->reaction = [zone](ObjectHandle) { zone->remove(); };
  // Sits on the same object behind the first recorder, so it would hear of A next if the removal
  // did not cut the reports short.
  listen(zone, "zone-after");
  ObjectHandle a = object("A", {-2, 0, 0});
  sphere(a, 0.5f);
  listen(a, "a");
  ObjectHandle b = object("B", {2, 0, 0});
  sphere(b, 0.5f);
  listen(b, "b");
  steps(3);
  // One line out of a possible six: the second recorder, A's side and the whole contact with B
  // fall silent.
  EXPECT_EQ(contacts, (Strings{"zone trigger A/Untagged"}));
  EXPECT_FALSE(zone);
}

TEST_F(ContactsTest, AReactionThatRemovesTheOtherObjectSilencesItsSide) {
  ObjectHandle soldier = object("Soldier", {0, 0, 0});
  capsule(soldier, 0.5f, 2.0f, true);
  Ref<testing::ContactRecorder> catcher = listen(soldier, "soldier");
  catcher->reaction = [](ObjectHandle other) {
    // The handle is tested before its tag is read, as the other object may be gone by then.
    if (other && other->tag() == "Arrow") other->remove();
  };
  ObjectHandle arrow = object("Arrow1", {0, 0.5f, 0}, "Arrow");
  sphere(arrow, 0.1f);
  listen(arrow, "arrow");
  steps(2);
  // The soldier's collider entered first, so his side is heard first and the arrow is removed
  // before its own turn.
  EXPECT_EQ(contacts, (Strings{"soldier trigger Arrow1/Arrow"}));
  EXPECT_FALSE(arrow);
}

TEST_F(ContactsTest, CollidersOfOneObjectTreeNeverTouchEachOther) {
  // A deer: a capsule on its object and a sensor on a child inside it.
  ObjectHandle deer = object("Deer", {0, 0, 0}, "Animal");
  capsule(deer, 0.5f, 2.0f);
  // Overlaps the capsule on the same object, so the rule is tested within one object as well as
  // between parent and child.
  box(deer, {1, 1, 1}, true);
  listen(deer, "deer");
  ObjectHandle sensor = object("Sag", {0.5f, 0, 0}, {}, deer);
  box(sensor, {2, 2, 2}, true);
  listen(sensor, "sag");
  steps(3);
  EXPECT_TRUE(contacts.empty());

  // The hero's near side is at 1.4. The sensor reaches 1.5, the deer's own shapes just 0.5, so the
  // sensor alone is touched.
  ObjectHandle hero = object("Player", {1.9f, 0, 0}, "Player");
  capsule(hero, 0.5f, 2.0f);
  steps(1);
  EXPECT_EQ(contacts, (Strings{"sag trigger Player/Player"}));
}

TEST_F(ContactsTest, ColliderBodiesFollowTheirObjectsWorldTransform) {
  ObjectHandle cart = object("Cart", {0, 0, 0});
  ObjectHandle seat = object("Seat", {0, 1, 0}, {}, cart);
  // The last value moves the box 1 along the seat's local x axis.
  Ref<Collider> shape = collider(seat, Shape{"Box", true, {1, 1, 1}, 0.5f, 2.0f, {1, 0, 0}});
  listen(seat, "seat");
  steps(1);
  ASSERT_TRUE(physics().bodyCenter(*shape));
  EXPECT_NEAR(physics().bodyCenter(*shape)->x, 1.0f, 1e-5f);

  // The parent moves and turns a quarter about y: the centre offset turns with it.
  cart->transform().position = {5, 0, 5};
  cart->transform().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  steps(1);
  // A quarter turn about y takes the offset (1, 0, 0) to (0, 0, -1). With the seat at (5, 1, 5)
  // the centre comes to (5, 1, 4).
  const glm::vec3 center = *physics().bodyCenter(*shape);
  EXPECT_NEAR(center.x, 5.0f, 1e-4f);
  EXPECT_NEAR(center.y, 1.0f, 1e-4f);
  EXPECT_NEAR(center.z, 4.0f, 1e-4f);

  // The box now spans z 3.5 to 4.5 and meets the ball. Had the offset not turned, the box would be
  // centred at (6, 1, 5), out of the ball's reach.
  ObjectHandle ball = object("Ball", {5, 1, 3.7f});
  sphere(ball, 0.5f);
  steps(1);
  EXPECT_EQ(contacts, (Strings{"seat trigger Ball/Untagged"}));
}

TEST_F(ContactsTest, NothingIsReportedOrMovedWhileTheTimeScaleIsZero) {
  ObjectHandle zone = object("Zone", {0, 0, 0});
  box(zone, {2, 2, 2}, true);
  listen(zone, "zone");
  ObjectHandle mover = object("Mover", {10, 0, 0});
  sphere(mover, 0.5f);
  // Placed 20 away on z so that the wagon takes no part in the zone's contacts.
  ObjectHandle wagon = object("Wagon", {0, 0, 20});
  box(wagon, {1, 1, 1});
  Ref<RigidBody> body = rigidBody(wagon, false);
  steps(1);
  body->setVelocity({0, 0, 5});

  runtime().setTimeScale(0.0f);
  // The mover is put inside the zone during the pause, so the entry is due but has to wait.
  mover->transform().position = {0, 0, 0};
  steps(50);
  EXPECT_TRUE(contacts.empty());
  EXPECT_EQ(wagon->transform().position, glm::vec3(0, 0, 20));

  runtime().setTimeScale(1.0f);
  steps(1);
  // The entry held back by the pause is reported once, at the first step after it.
  EXPECT_EQ(contacts, (Strings{"zone trigger Mover/Untagged"}));
  // At a speed of 5 one step moves the wagon 0.1, which fits a step of 0.02 seconds; the fifty
  // paused steps are not made up for.
  EXPECT_NEAR(wagon->transform().position.z, 20.1f, 1e-4f);
}

}  // namespace
}  // namespace tervanel
