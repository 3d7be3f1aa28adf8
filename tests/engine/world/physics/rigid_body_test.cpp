// Rigid bodies: velocity, gravity, resting contact, transform writes and
// switching the simulation off and on.

#include <gtest/gtest.h>

#include "engine/world/physics/physics_fixture.h"

namespace tervanel {
namespace {

using ::tervanel::testing::PhysicsFixture;
using Strings = std::vector<std::string>;

class RigidBodyTest : public ::testing::Test, public PhysicsFixture {
 protected:
  // The slab is 1 thick and centred at -0.5, so its top face lies at y = 0.
  ObjectHandle ground() {
    ObjectHandle floor = object("Ground", {0, -0.5f, 0});
    box(floor, {100, 1, 100});
    return floor;
  }
};

TEST_F(RigidBodyTest, VelocityMovesTheObject) {
  ObjectHandle wagon = object("Wagon", {0, 2, 0});
  box(wagon, {1, 1, 2});
  Ref<RigidBody> body = rigidBody(wagon, false);
  steps(1);
  ASSERT_TRUE(body->simulated());
  body->setVelocity({1, 0, -2});
  steps(50);  // one second
  EXPECT_NEAR(wagon->transform().position.x, 1.0f, 1e-3f);
  EXPECT_NEAR(wagon->transform().position.y, 2.0f, 1e-6f);
  EXPECT_NEAR(wagon->transform().position.z, -2.0f, 1e-3f);
  // Compared exactly: with gravity off and nothing to hit, stepping must not damp the velocity.
  EXPECT_EQ(body->velocity(), glm::vec3(1, 0, -2));
}

TEST_F(RigidBodyTest, GravityPullsItDownUntilItRestsOnTheGroundWithOneCollision) {
  ObjectHandle floor = ground();
  // Only the floor listens, so the landing is journalled from one side.
  listen(floor, "ground");
  ObjectHandle ball = object("Ball", {0, 5, 0});
  sphere(ball, 0.5f);
  rigidBody(ball, true);
  steps(25);
  // 25 steps of 0.02 s: y = 5 - g dt^2 n(n+1)/2.
  EXPECT_NEAR(ball->transform().position.y, 5.0f - 9.81f * 0.0004f * 325.0f, 1e-3f);
  // After 25 steps the ball has dropped about 1.28 to y = 3.72, far above the resting height of
  // 0.5, so nothing has touched yet.
  EXPECT_TRUE(contacts.empty());
  steps(150);
  EXPECT_NEAR(ball->transform().position.y, 0.5f, 0.02f);
  // One entry in all: settling on the floor must not report the same contact again.
  EXPECT_EQ(contacts, (Strings{"ground collision Ball/Untagged"}));
}

TEST_F(RigidBodyTest, WritingTheTransformMovesTheBodyAndKeepsItsVelocity) {
  ObjectHandle wagon = object("Wagon", {0, 0, 0});
  box(wagon, {1, 1, 1});
  Ref<RigidBody> body = rigidBody(wagon, false);
  body->setVelocity({2, 0, 0});
  steps(10);
  EXPECT_NEAR(wagon->transform().position.x, 0.4f, 1e-4f);
  wagon->transform().position.x = 0.0f;  // what a frame step pinning x to 0 does
  steps(1);
  // One step from the written 0 gives 2 * 0.02 = 0.04; had the body kept its own place, x would be
  // 0.44.
  EXPECT_NEAR(wagon->transform().position.x, 0.04f, 1e-4f);
  EXPECT_EQ(body->velocity(), glm::vec3(2, 0, 0));
}

TEST_F(RigidBodyTest, ASimulatedChildWritesItsWorldPlaceIntoItsOwnTransform) {
  ObjectHandle train = object("Train", {10, 0, 0});
  train->transform().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  ObjectHandle wagon = object("Wagon", {0, 0, 0}, {}, train);
  box(wagon, {1, 1, 1});
  Ref<RigidBody> body = rigidBody(wagon, false);
  body->setVelocity({1, 0, 0});  // world x is the child's local z after the turn
  steps(50);
  // The parent's quarter turn about y maps local z onto world x, so one second at speed 1 takes
  // world x from 10 to 11 and local z from 0 to 1.
  EXPECT_NEAR(wagon->worldPosition().x, 11.0f, 1e-3f);
  EXPECT_NEAR(wagon->transform().position.z, 1.0f, 1e-3f);
}

TEST_F(RigidBodyTest, DisablingTheRigidBodyStopsItAndEnablingResumesItsVelocity) {
  ObjectHandle cart = object("Cart", {0, 0, 0});
  Ref<Collider> shape = box(cart, {1, 1, 1});
  Ref<RigidBody> body = rigidBody(cart, false);
  body->setVelocity({0, 0, 1});
  steps(10);
  body->setEnabled(false);
  EXPECT_FALSE(body->simulated());
  steps(10);
  // The first ten steps cover 10 * 0.02 = 0.2; the ten with the body disabled add nothing.
  EXPECT_NEAR(cart->transform().position.z, 0.2f, 1e-4f);
  EXPECT_EQ(body->velocity(), glm::vec3(0, 0, 1));
  cart->transform().position.x = 3.0f;  // followed as any collider
  // A step is needed before bodyCenter() is read, as it brings the written transform to the
  // collider.
  steps(1);
  EXPECT_NEAR(physics().bodyCenter(*shape)->x, 3.0f, 1e-5f);

  body->setEnabled(true);
  steps(10);
  // Ten more steps at the kept velocity add 0.2 to the earlier 0.2, with no catching up for the
  // time spent disabled.
  EXPECT_NEAR(cart->transform().position.z, 0.4f, 1e-4f);
}

TEST_F(RigidBodyTest, RemovingTheRigidBodyLeavesAColliderThatFollowsItsTransform) {
  ObjectHandle cart = object("Cart", {0, 0, 0});
  Ref<Collider> shape = box(cart, {1, 1, 1});
  Ref<RigidBody> body = rigidBody(cart, false);
  body->setVelocity({0, 0, 1});
  steps(5);
  runtime().removeComponent(body);
  steps(5);
  // Five steps give 0.1, and the five after the removal leave it there.
  EXPECT_NEAR(cart->transform().position.z, 0.1f, 1e-4f);
  cart->transform().position = {4, 0, 0};
  steps(1);
  EXPECT_NEAR(physics().bodyCenter(*shape)->x, 4.0f, 1e-5f);
}

TEST_F(RigidBodyTest, TheFirstSolidColliderIsSimulatedAndATriggerOnItRidesAlong) {
  ObjectHandle wagon = object("Wagon", {0, 0, 0});
  // The trigger is added before the hull on purpose: choosing simply the first collider would pick
  // the sensor.
  Ref<Collider> sensor = box(wagon, {3, 3, 3}, true);
  Ref<Collider> hull = box(wagon, {1, 1, 1});
  listen(wagon, "wagon");
  Ref<RigidBody> body = rigidBody(wagon, false);
  body->setVelocity({5, 0, 0});
  ObjectHandle post = object("Post", {6, 0, 0});
  sphere(post, 0.2f);
  // Unhindered, 70 steps at speed 5 would cover 7, enough to carry the hull past the post.
  steps(70);
  // The hull stops against the post (which nothing moves); the sensor is
  // placed where the wagon is before each step.
  const float stopped = physics().bodyCenter(*hull)->x;
  // The post's near side is at 6 - 0.2 = 5.8, and the hull's half width of 0.5 puts its centre at
  // 5.3.
  EXPECT_NEAR(stopped, 5.3f, 0.05f);
  // The sensor may lag by one step of travel, 5 * 0.02 = 0.1, which the tolerance just covers.
  EXPECT_NEAR(physics().bodyCenter(*sensor)->x, stopped, 0.11f);
  // The sensor reaches the post first, then the hull hits it.
  EXPECT_EQ(contacts, (Strings{"wagon trigger Post/Untagged", "wagon collision Post/Untagged"}));
}

struct TurnCase {
  bool freezeRotation;
  bool turns;
};

// GoogleTest finds this by argument lookup and uses it when it prints the parameter.
void PrintTo(const TurnCase& c, std::ostream* out) {
  *out << (c.freezeRotation ? "frozen" : "free");
}

class RigidBodyTurnTest : public ::testing::TestWithParam<TurnCase>, public PhysicsFixture {};

// A box dropped with one corner over the edge of a block.
TEST_P(RigidBodyTurnTest, AnOffCentreLandingTurnsItUnlessRotationIsFrozen) {
  ObjectHandle block = object("Block", {0, 0, 0});
  box(block, {2, 2, 2});
  // The crate spans x from 0.8 to 1.8 while the block ends at 1, so its centre is beyond the edge
  // and only a 0.2 strip lands. It falls 0.5 first, about 16 of the 40 steps, leaving the rest for
  // turning.
  ObjectHandle crate = object("Crate", {1.3f, 2.0f, 0});
  box(crate, {1, 1, 1});
  rigidBody(crate, true, 1.0f, GetParam().freezeRotation);
  steps(40);
  // Radians away from the unturned start, so the 0.1 below is nearly 6 degrees.
  const float turned = glm::angle(crate->transform().rotation);
  if (GetParam().turns) {
    EXPECT_GT(turned, 0.1f);
  } else {
    EXPECT_LT(turned, 1e-5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Frozen, RigidBodyTurnTest,
                         ::testing::Values(TurnCase{false, true}, TurnCase{true, false}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                           return std::string(info.param.freezeRotation ? "Frozen" : "Free");
                         });

TEST_F(RigidBodyTest, TheSameSceneGivesTheSameMotionEveryRun) {
  // Each run builds its own fixture, so no state carries over from the first to the second.
  auto run = [] {
    PhysicsFixture world;
    ObjectHandle floor = world.object("Ground", {0, -0.5f, 0});
    world.box(floor, {100, 1, 100});
    std::vector<ObjectHandle> crates;
    // Centres are 1.1 apart in height for crates 1 tall, so they start clear of each other; the
    // sideways offsets make the pile land unevenly.
    for (int i = 0; i < 6; ++i) {
      ObjectHandle crate =
          world.object("Crate" + std::to_string(i), {0.3f * i, 1.0f + 1.1f * i, 0.2f * (i % 2)});
      world.box(crate, {1, 1, 1});
      world.rigidBody(crate, true);
      world.listen(crate, crate->name());
      crates.push_back(crate);
    }
    world.steps(150);
    std::vector<float> values;
    for (const ObjectHandle& crate : crates) {
      const Transform& t = crate->transform();
      values.insert(values.end(), {t.position.x, t.position.y, t.position.z, t.rotation.w,
                                   t.rotation.x, t.rotation.y, t.rotation.z});
    }
    return std::make_pair(values, world.contacts);
  };
  const auto first = run();
  const auto second = run();
  // Exact float equality, with no tolerance, because the motion must repeat and not merely come
  // close.
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
  // Without this, two runs that recorded no contacts would count as agreeing.
  EXPECT_FALSE(first.second.empty());
}

TEST_F(RigidBodyTest, AMassThatIsNotAboveZeroIsAnErrorAndTheBodyIsNotSimulated) {
  ObjectHandle crate = object("Crate", {0, 5, 0});
  box(crate, {1, 1, 1});
  Ref<RigidBody> body = rigidBody(crate, true, 0.0f);
  steps(10);
  EXPECT_FALSE(body->simulated());
  // Exact, since the body must never move; ten steps of gravity would have lowered it by about
  // 0.22.
  EXPECT_EQ(crate->transform().position.y, 5.0f);
  // A count of one over ten steps shows that the error is not logged again on each step.
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "RigidBody on \"Crate\": mass 0 must be above 0; it is not "
                                  "simulated."),
            1u);
}

}  // namespace
}  // namespace tervanel
