/*
 * Moves a sphere into a box sensor and checks whether the enter event is raised and whether the
 * sensor's object is then gone. The event pings a recorder on that same object, and the count of
 * pings is compared with the number expected. Each test loads the scene, attaches to the probe,
 * lets two steps pass with everything apart, and only then moves an entrant, since the sensor may
 * be gone after the next step.
 */
#include "game/world/player_trigger.h"

#include <gtest/gtest.h>

#include <ostream>

#include "game/world/ambience_fixture.h"

namespace tervanel {
namespace {

using ::tervanel::testing::AmbienceFixture;

// The event calls the probe on the sensor's own object: it is heard only when
// the event is raised before the object goes.
std::string sensorScene(const std::string& trigger, bool sensorIsTrigger,
                        const std::string& enteringName, const std::string& enteringTag) {
  // The box reaches 2 m from its centre along x, and the entrant starts at x = 10 with a radius of
  // 0.4, well clear of it.
  return R"({"objects":[
      {"name":"Sensor","components":[
        {"kind":"Collider","fields":{"size":[4,2,4],"isTrigger":)" +
         std::string(sensorIsTrigger ? "true" : "false") + R"(}},
        {"kind":"Recorder","fields":{"label":"probe"}},
        )" +
         trigger +
         R"(]},
      {"name":")" +
         enteringName + R"(","tag":")" + enteringTag + R"(","position":[10,0,0],
       "components":[{"kind":"Collider","fields":{"shape":"Sphere","radius":0.4}}]}]})";
}

constexpr const char* kColEnt =
    R"({"kind":"ColEnt","fields":{"OnEnter":[{"target":"Sensor","kind":"Recorder","operation":"Ping"}]}})";

// `fires` settles both expectations: one ping and no sensor left, or no ping and the sensor still
// there.
struct EntrantCase {
  const char* name;
  const char* entrantName;
  const char* entrantTag;
  bool sensorIsTrigger;
  bool fires;
};

void PrintTo(const EntrantCase& c, std::ostream* out) {
  *out << c.name;
}

class PlayerTriggerEntrantTest : public ::testing::TestWithParam<EntrantCase>,
                                 public AmbienceFixture {};

TEST_P(PlayerTriggerEntrantTest, FiresForAnObjectNamedOrTaggedPlayerEnteringItsTrigger) {
  const EntrantCase& c = GetParam();
  load(sensorScene(kColEnt, c.sensorIsTrigger, c.entrantName, c.entrantTag));
  listenToProbe("Sensor");
  steps(2);
  at(c.entrantName)->transform().position = {0, 0, 0};
  steps(1);
  EXPECT_EQ(pings(), c.fires ? 1 : 0);
  // The handle turns false once the object is gone, so a sensor that vanished without firing would
  // fail too.
  EXPECT_EQ(static_cast<bool>(at("Sensor")), !c.fires);
}

// Either the name or the tag is enough, and the name is matched by case: "player" does not count.
// The last case would qualify by tag, but a solid collider raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Entrants, PlayerTriggerEntrantTest,
    ::testing::Values(EntrantCase{"NamedPlayerWhateverItsTag", "Player", "Enemy", true, true},
                      EntrantCase{"TaggedPlayer", "Hero", "Player", true, true},
                      EntrantCase{"NeitherNameNorTag", "Hero", "Enemy", true, false},
                      EntrantCase{"NameOfOtherCase", "player", "Untagged", true, false},
                      EntrantCase{"SolidSensorHitByThePlayer", "Hero", "Player", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Both entrants qualify and arrive in the same step, so a second event would be raised if the
// first did not end the sensor's work.
TEST(PlayerTrigger, FiresOnceForTwoHeroesEnteringInOneStep) {
  AmbienceFixture world;
  world.load(sensorScene(kColEnt, true, "Player", "Player"));
  world.listenToProbe("Sensor");
  ObjectHandle second = world.object("Hero", {-10, 0, 0}, "Player");
  world.sphere(second, 0.4f);
  world.steps(2);
  world.at("Player")->transform().position = {1, 0, 0};
  // At x = 1 and -1 both lie inside the box, and with radii of 0.4 they do not touch each other.
  second->transform().position = {-1, 0, 0};
  world.steps(1);
  EXPECT_EQ(world.pings(), 1);
  EXPECT_FALSE(world.at("Sensor"));
}

}  // namespace
}  // namespace tervanel
