// Deer on a real navigation mesh: clips from refreshes, bolts and turns along
// the world axes, the side sensors, and a death that leaves a still body.

#include "game/world/deer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <ostream>

#include "game/platform/animation.h"
#include "game/platform/character.h"
#include "game/platform/navigation.h"
#include "game/platform/physics.h"
#include "game/platform/renderer.h"
#include "game/world/deer_sensor.h"
#include "game/world/walking_field.h"

namespace tervanel {
namespace {

using nlohmann::json;
using testing::vec;

// The deer's clips, shared by every deer of a scene.
json clips() {
  auto clip = [](const char* name, float length, bool loop) {
    return json{
        {"name", name},
        {"components",
         json::array({testing::component("AnimationClip", {{"length", length}, {"loop", loop}})})}};
  };
  return {{"name", "Clips"},
          {"children", json::array({clip("DeerRun", 0.8f, true), clip("DeerIdle", 2.0f, true),
                                    clip("DeerDead", 1.2f, false)})}};
}

json sensor(const char* name, float x, bool sag, bool sol) {
  return {
      {"name", name},
      {"position", vec({x, 0.5f, 0.0f})},
      {"components",
       json::array({testing::component("Collider", {{"isTrigger", true}, {"size", vec({1, 1, 1})}}),
                    testing::component("ColDetect", {{"sag", sag}, {"sol", sol}})})}};
}

struct DeerSetup {
  glm::vec3 at{0.0f};
  float yawDegrees = 0.0f;
  float speed = 3.5f;
  bool sensors = true;
  bool sagSensorTurnsLeft = false;  // the "Sag" sensor also has `sol` set
};

// A deer as the scenes make one: its clips, agent, capsule and health, the
// health's hit and death events bound to BoltWhenHit and Dead, and its two
// sensors on either side.
json deer(const DeerSetup& setup) {
  auto call = [](const char* operation) {
    return json::array({{{"target", "Deer"}, {"kind", "Geyik"}, {"operation", operation}}});
  };
  json deerObject = {
      {"name", "Deer"},
      {"position", vec(setup.at)},
      {"rotation", vec({0.0f, setup.yawDegrees, 0.0f})},
      {"components",
       json::array(
           {testing::component("Animation",
                               {{"clips", {"Clips/DeerRun", "Clips/DeerIdle", "Clips/DeerDead"}}}),
            testing::component("NavigationAgent", {{"speed", setup.speed}}),
            testing::component("Collider",
                               {{"shape", "Capsule"}, {"radius", 0.4f}, {"height", 1.5f}}),
            testing::component("HealthComponent", {{"startingHealth", 30.0f},
                                                   {"onHit", call("HitedRun")},
                                                   {"onDeath", call("Dead")}}),
            testing::component("Renderer", {{"materials", {"deer_fur"}}}),
            testing::component(
                "Geyik", {{"run", "DeerRun"}, {"idle", "DeerIdle"}, {"dead", "DeerDead"}})})}};
  if (setup.sensors) {
    deerObject["children"] = {sensor("Sag", 1.5f, true, setup.sagSensorTurnsLeft),
                              sensor("Sol", -1.5f, false, true)};
  }
  return deerObject;
}

// An object with a collider, kept far from the deer until a test moves it.
json visitor(const char* name, const char* tag) {
  return {{"name", name},
          {"tag", tag},
          {"position", vec({0.0f, 0.0f, -40.0f})},
          {"components",
           json::array({testing::component(
               "Collider", {{"shape", "Capsule"}, {"radius", 0.3f}, {"height", 1.8f}})})}};
}

class DeerTest : public ::testing::Test, public testing::WalkingField {
 protected:
  void loadDeer(const DeerSetup& setup = {}) {
    load({clips(), deer(setup), visitor("Hero", "Player"), visitor("Player", "Untagged"),
          visitor("Rock", "Untagged")});
    runtime().frame(kFrame);  // starts the deer and puts it on the mesh
  }
  Deer& geyik() { return on<Deer>("Deer"); }
  NavigationAgent& agent() { return on<NavigationAgent>("Deer"); }
  Animation& anim() { return on<Animation>("Deer"); }

  // The clip the deer shows: the playing one with the most weight.
  std::string shownClip() {
    std::string shown;
    float weight = -1.0f;
    for (const char* name : {"DeerRun", "DeerIdle", "DeerDead"}) {
      const AnimationState* state = anim().state(name);
      if (state && state->playing && state->weight > weight) {
        shown = name;
        weight = state->weight;
      }
    }
    return shown;
  }
  bool arrived() {
    return !agent().pathPending() && agent().remainingDistance() <= agent().stoppingDistance;
  }
  // Where the agent is heading, relative to where the deer stands, on the ground plane.
  glm::vec2 headingOffset() {
    const glm::vec3 d = agent().destination() - positionOf("Deer");
    return {d.x, d.z};
  }
  // Puts the visitor where a sensor is, for the next physics step to notice.
  void moveIntoSensor(const char* visitorName, const char* sensorName) {
    object(visitorName)->setWorldPosition(positionOf(std::string("Deer/") + sensorName));
  }
};

TEST_F(DeerTest, StartsStandingWithItsIdleClip) {
  loadDeer();
  runFor(0.5);
  EXPECT_EQ(shownClip(), "DeerIdle");
  EXPECT_TRUE(geyik().agent);
  EXPECT_TRUE(geyik().anim);
  EXPECT_FALSE(geyik().isDead);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

struct TurnCase {
  const char* name;
  float yawDegrees;
  bool right;  // TurnRight, else TurnLeft
  glm::vec2 offset;
};
void PrintTo(const TurnCase& c, std::ostream* out) {
  *out << c.name;
}

class DeerTurnTest : public DeerTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(DeerTurnTest, TurnsGoAlongTheWorldAxesWhateverWayTheDeerFaces) {
  const TurnCase& c = GetParam();
  loadDeer({.at = {3.0f, 0.0f, -2.0f}, .yawDegrees = c.yawDegrees});
  if (c.right) {
    geyik().TurnRight();
  } else {
    geyik().TurnLeft();
  }
  const glm::vec2 offset = headingOffset();
  EXPECT_NEAR(offset.x, c.offset.x, 1e-3f);
  EXPECT_NEAR(offset.y, c.offset.y, 1e-3f);
  EXPECT_EQ(shownClip(), "DeerIdle");  // the fade to running has only begun
  EXPECT_TRUE(anim().IsPlaying("DeerRun"));
}

INSTANTIATE_TEST_SUITE_P(
    Headings, DeerTurnTest,
    ::testing::Values(TurnCase{"RightFacingForward", 0.0f, true, {8.0f, 8.0f}},
                      TurnCase{"RightFacingBack", 180.0f, true, {8.0f, 8.0f}},
                      TurnCase{"RightFacingSideways", 90.0f, true, {8.0f, 8.0f}},
                      TurnCase{"LeftFacingForward", 0.0f, false, {8.0f, -8.0f}},
                      TurnCase{"LeftFacingAskew", -135.0f, false, {8.0f, -8.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SensorCase {
  const char* name;
  const char* visitor;
  const char* sensor;
  bool sagSensorTurnsLeft;
  std::optional<glm::vec2> offset;  // none: the deer stays
};
void PrintTo(const SensorCase& c, std::ostream* out) {
  *out << c.name;
}

class DeerSensorTest : public DeerTest, public ::testing::WithParamInterface<SensorCase> {};

TEST_P(DeerSensorTest, TheHeroEnteringASensorTurnsTheDeer) {
  const SensorCase& c = GetParam();
  loadDeer({.yawDegrees = 90.0f, .sagSensorTurnsLeft = c.sagSensorTurnsLeft});
  const glm::vec3 start = positionOf("Deer");
  moveIntoSensor(c.visitor, c.sensor);
  runtime().frame(0.021f);  // one physics step
  if (!c.offset) {
    EXPECT_FALSE(agent().hasPath());
    EXPECT_FALSE(agent().pathPending());
    return;
  }
  const glm::vec3 destination = agent().destination();
  EXPECT_NEAR(destination.x - start.x, c.offset->x, 1e-3f);
  EXPECT_NEAR(destination.z - start.z, c.offset->y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Visitors, DeerSensorTest,
    ::testing::Values(
        SensorCase{"TaggedHeroOnTheRight", "Hero", "Sag", false, glm::vec2{8.0f, 8.0f}},
        SensorCase{"TaggedHeroOnTheLeft", "Hero", "Sol", false, glm::vec2{8.0f, -8.0f}},
        SensorCase{"ObjectNamedPlayerOnTheLeft", "Player", "Sol", false, glm::vec2{8.0f, -8.0f}},
        // TurnLeft first, then TurnRight from the same spot: the right turn wins.
        SensorCase{"BothFlagsTurnRight", "Hero", "Sag", true, glm::vec2{8.0f, 8.0f}},
        SensorCase{"SomethingElse", "Rock", "Sag", false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Sensors that belong to no deer: one under a stump, one at the top of the
// scene. The hero entering either turns nothing, not even the deer nearby.
TEST_F(DeerTest, ASensorWhoseParentHasNoDeerDoesNothing) {
  json stump = {{"name", "Stump"},
                {"position", vec({10.0f, 0.0f, 0.0f})},
                {"children", json::array({sensor("Sag", 0.0f, true, true)})}};
  json loose = sensor("Loose", -10.0f, true, true);
  load({clips(), deer({}), visitor("Hero", "Player"), stump, loose});
  runtime().frame(kFrame);
  for (const char* place : {"Stump/Sag", "Loose"}) {  // far from the deer's own, at x = +-1.5
    object("Hero")->setWorldPosition(positionOf(place));
    runFor(0.1);
    EXPECT_FALSE(agent().hasPath()) << place;
    EXPECT_FALSE(agent().pathPending()) << place;
    EXPECT_EQ(runtime().pendingSchedules(), 0u) << place;
  }
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(DeerTest, KeepsRunningAfterItsLastRefreshUntilAnyColliderEntersASensor) {
  // 1 m/s: the turn's 11.3 m take longer than its 5.5 s of refreshes.
  loadDeer({.speed = 1.0f});
  geyik().TurnRight();
  runFor(0.5);
  EXPECT_EQ(shownClip(), "DeerRun");
  runFor(5.2);  // past the last refresh, 5.5 s after the turn
  EXPECT_FALSE(arrived());
  ASSERT_TRUE(runUntil([&] { return arrived() && agent().hasPath(); }, 15.0));
  runFor(1.0);
  EXPECT_EQ(shownClip(), "DeerRun");  // arrived, but nothing refreshed the clip

  // Not the hero: no turn, but the clip is brought up to date.
  const glm::vec3 destination = agent().destination();
  moveIntoSensor("Rock", "Sol");
  runFor(0.4);
  EXPECT_EQ(shownClip(), "DeerIdle");
  EXPECT_FALSE(anim().IsPlaying("DeerRun"));
  EXPECT_EQ(agent().destination(), destination);
}

TEST_F(DeerTest, StandsAtTheFirstRefreshAfterItArrives) {
  loadDeer();
  geyik().TurnLeft();
  ASSERT_TRUE(runUntil([&] { return arrived() && agent().hasPath(); }, 5.4));
  EXPECT_EQ(shownClip(), "DeerRun");
  runFor(0.85);  // refreshes are at most 0.5 s apart until 5.5 s; then the 0.3 s fade
  EXPECT_EQ(shownClip(), "DeerIdle");
  EXPECT_NEAR(glm::distance(positionOf("Deer"), agent().destination()), 0.0f, 0.06f);
}

TEST_F(DeerTest, EachHitBoltsToAFreshPointDrawnXThenZFromTheSeededNumbers) {
  loadDeer();
  // The numbers the runtime will draw next, a for x and then b for z.
  runtime().setSeed(11);
  std::vector<glm::vec2> draws;
  for (int i = 0; i < 2; ++i) {
    const float a = runtime().randomRange(-25.0f, 25.0f);
    const float b = runtime().randomRange(-45.0f, 45.0f);
    draws.push_back({a, b});
  }
  runtime().setSeed(11);

  on<HealthComponent>("Deer").Damage(5.0f);
  EXPECT_NEAR(headingOffset().x, draws[0].x, 1e-3f);
  EXPECT_NEAR(headingOffset().y, draws[0].y, 1e-3f);
  runFor(1.0);
  EXPECT_EQ(shownClip(), "DeerRun");
  const glm::vec3 from = positionOf("Deer");
  on<HealthComponent>("Deer").Damage(5.0f);
  const glm::vec3 destination = agent().destination();
  EXPECT_NEAR(destination.x - from.x, draws[1].x, 1e-3f);
  EXPECT_NEAR(destination.z - from.z, draws[1].y, 1e-3f);
  EXPECT_FALSE(geyik().isDead);
}

// The game times, relative to the event, at which scheduled refreshes ran.
std::vector<double> refreshTimes(Runtime& runtime, double seconds) {
  std::vector<double> times;
  const double start = runtime.gameTime();
  std::size_t pending = runtime.pendingSchedules();
  const float dt = 0.01f;
  while (runtime.gameTime() < start + seconds) {
    const double at = runtime.gameTime();
    runtime.frame(dt);
    const std::size_t left = runtime.pendingSchedules();
    for (std::size_t i = left; i < pending; ++i) times.push_back(at - start);
    pending = left;
  }
  return times;
}

void expectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Each runs in the first 0.01 s frame that begins at or after its time.
    EXPECT_GE(actual[i], expected[i] - 1e-6) << i;
    EXPECT_LT(actual[i], expected[i] + 0.01 + 1e-6) << i;
  }
}

const std::vector<double> kAfterHit = {0.5,  1,    1.5,  1.75, 2,    2.25, 2.5,  2.75, 3,
                                       3.15, 3.25, 3.35, 3.5,  3.65, 3.75, 3.85, 4,    4.25,
                                       4.5,  4.75, 5,    5.25, 5.5,  5.75, 6,    6.25, 6.5,
                                       6.75, 7,    7.25, 7.5,  7.75, 8};
const std::vector<double> kAfterTurn = {0.5, 1,    1.5,  1.75, 2,   2.25, 2.5,  2.75,
                                        3,   3.15, 3.25, 3.35, 3.5, 3.65, 3.75, 3.85,
                                        4,   4.25, 4.5,  4.75, 5,   5.5};

TEST_F(DeerTest, EachEventSchedulesItsRefreshesAndLaterOnesAddToThem) {
  loadDeer();
  ASSERT_EQ(runtime().pendingSchedules(), 0u);
  geyik().BoltWhenHit();
  expectTimes(refreshTimes(runtime(), 8.5), kAfterHit);
  geyik().TurnRight();
  expectTimes(refreshTimes(runtime(), 6.0), kAfterTurn);
  geyik().TurnLeft();
  expectTimes(refreshTimes(runtime(), 6.0), kAfterTurn);

  // A turn 1 s after a hit cancels nothing: both lists run in full.
  geyik().BoltWhenHit();
  runFor(1.1);  // the refreshes at 0.5 and 1 s have run
  EXPECT_EQ(runtime().pendingSchedules(), kAfterHit.size() - 2);
  geyik().TurnLeft();
  EXPECT_EQ(runtime().pendingSchedules(), kAfterHit.size() - 2 + kAfterTurn.size());
  runFor(8.0);
  EXPECT_EQ(runtime().pendingSchedules(), 0u);
}

class DeerDeathTest : public DeerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DeerDeathTest, DiesOnceAndIsStrippedToAStillBody) {
  const bool sensors = GetParam();
  loadDeer({.sensors = sensors});
  HealthComponent& health = on<HealthComponent>("Deer");
  health.Damage(10.0f);
  runFor(0.5);
  ASSERT_EQ(shownClip(), "DeerRun");
  const double diedAt = now();
  health.Kill();  // its hit bolts once more, then its death
  const std::size_t pending = runtime().pendingSchedules();

  EXPECT_TRUE(geyik().isDead);
  EXPECT_TRUE(anim().IsPlaying("DeerDead"));
  EXPECT_FALSE(anim().IsPlaying("DeerRun"));
  EXPECT_FALSE(runtime().findObjectAnywhere("Deer/Sag"));
  EXPECT_FALSE(runtime().findObjectAnywhere("Deer/Sol"));
  EXPECT_FALSE(object("Deer")->getComponent<NavigationAgent>());

  // A second death, a hit and a turn change nothing.
  geyik().Dead();
  geyik().BoltWhenHit();
  geyik().TurnRight();
  geyik().Refresh();
  EXPECT_EQ(runtime().pendingSchedules(), pending);
  EXPECT_TRUE(anim().IsPlaying("DeerDead"));

  const glm::vec3 body = positionOf("Deer");
  const glm::quat pose = object("Deer")->worldRotation();
  runUntil([&] { return now() >= diedAt + 0.39; }, 1.0);
  EXPECT_TRUE(findCollider(*object("Deer"), ColliderShape::Capsule));
  runUntil([&] { return now() >= diedAt + 0.41; }, 1.0);
  EXPECT_FALSE(findCollider(*object("Deer"), ColliderShape::Capsule));
  EXPECT_TRUE(object("Deer")->getComponent<Deer>());

  runUntil([&] { return now() >= diedAt + 1.99; }, 2.0);
  EXPECT_TRUE(object("Deer")->getComponent<HealthComponent>());
  EXPECT_TRUE(object("Deer")->getComponent<Animation>());
  EXPECT_TRUE(object("Deer")->getComponent<Deer>());
  runUntil([&] { return now() >= diedAt + 2.01; }, 1.0);
  SceneObject& left = *object("Deer");
  EXPECT_FALSE(left.getComponent<HealthComponent>());
  EXPECT_FALSE(left.getComponent<Animation>());
  EXPECT_FALSE(left.getComponent<Deer>());
  EXPECT_TRUE(left.getComponent<Renderer>());

  runFor(8.0);  // past the refreshes the hits had scheduled
  EXPECT_EQ(positionOf("Deer"), body);
  EXPECT_EQ(object("Deer")->worldRotation(), pose);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(Sensors, DeerDeathTest, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "WithSensors" : "WithoutSensors");
});

}  // namespace
}  // namespace tervanel
