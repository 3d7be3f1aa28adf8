/*
 * Loads a small JSON scene with a sensor, a gate and a hero, brings the hero onto the sensor and
 * checks what the contact causes: the gate's clip plays, "Degdi" is logged and the sensor object
 * is gone. The scene is stepped first with the hero out of reach, so the contact falls in the one
 * step that follows the move. One parameterized suite varies who touches the sensor and how,
 * another varies what there is to play, and a single test makes several contacts at once.
 */
#include "game/world/door.h"

#include <gtest/gtest.h>

#include <ostream>

#include "game/platform/log.h"
#include "game/world/ambience_fixture.h"

namespace tervanel {
namespace {

using ::tervanel::testing::AmbienceFixture;

// The gate's player holds the clip "DoorOpen"; the sensor carrying the Door
// stands at the origin, the hero 10 m away until a test moves it in.
std::string doorScene(bool sensorIsTrigger, const std::string& doorFields,
                      const std::string& heroName = "Hero", const std::string& heroTag = "Player") {
  // The arguments are pasted into the JSON unescaped. `doorFields` lands inside the braces of the
  // Door's "fields", so it must be a comma-separated list of members without braces of its own,
  // and the names must not contain quotes.
  return R"({"objects":[
      {"name":"Clips","children":[
        {"name":"DoorOpen","components":[{"kind":"AnimationClip","fields":{"length":1.5}}]}]},
      {"name":"Gate","position":[0,0,5],
       "components":[{"kind":"Animation","fields":{"clips":["Clips/DoorOpen"]}}]},
      {"name":"Sensor","components":[
        {"kind":"Collider","fields":{"size":[2,2,2],"isTrigger":)" +
         std::string(sensorIsTrigger ? "true" : "false") + R"(}},
        {"kind":"Door","fields":{)" +
         doorFields + R"(}}]},
      {"name":")" +
         heroName + R"(","tag":")" + heroTag + R"(","position":[10,0,0],
       "components":[{"kind":"Collider","fields":{"shape":"Capsule","radius":0.4,"height":1.8}}]}]})";
}

constexpr const char* kDoorFields = R"("Doro":"DoorOpen","Dor":"Gate")";

struct ToucherCase {
  const char* name;
  const char* heroName;
  const char* heroTag;
  // True makes the contact a trigger event, false a solid collision; the Door has to react to
  // both.
  bool sensorIsTrigger;
  bool opens;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure messages instead of the struct's raw bytes.
void PrintTo(const ToucherCase& c, std::ostream* out) {
  *out << c.name;
}

class DoorToucherTest : public ::testing::TestWithParam<ToucherCase>, public AmbienceFixture {};

TEST_P(DoorToucherTest, OnlyAnObjectTaggedPlayerOpensTheDoorByTriggerOrByCollision) {
  const ToucherCase& c = GetParam();
  load(doorScene(c.sensorIsTrigger, kDoorFields, c.heroName, c.heroTag));
  steps(2);
  // The capsule's radius is 0.4, so at x = 0.8 it covers 0.4 to 1.2 and overlaps the 2 m box
  // around the origin without being centred in it.
  at(c.heroName)->transform().position = {0.8f, 0, 0};
  steps(1);
  EXPECT_EQ(component<Animation>("Gate").IsPlaying("DoorOpen"), c.opens);
  // An exact count, so a door that opened twice fails here just as one that stayed shut.
  EXPECT_EQ(runtime().log().count(LogLevel::Debug, "Degdi"), c.opens ? 1u : 0u);
  EXPECT_EQ(static_cast<bool>(at("Sensor")), !c.opens);
  EXPECT_TRUE(at("Gate"));  // the door itself stays
}

// The cases named "Player" but tagged otherwise show that the name does not count, and "player"
// shows that the tag is compared with regard to case.
INSTANTIATE_TEST_SUITE_P(
    Touchers, DoorToucherTest,
    ::testing::Values(ToucherCase{"TaggedPlayerEntersTrigger", "Hero", "Player", true, true},
                      ToucherCase{"TaggedPlayerCollides", "Hero", "Player", false, true},
                      ToucherCase{"NamedPlayerUntagged", "Player", "Untagged", true, false},
                      ToucherCase{"NamedPlayerTaggedEnemyCollides", "Player", "Enemy", false,
                                  false},
                      ToucherCase{"TagOfOtherCase", "Hero", "player", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

class DoorTest : public ::testing::Test, public AmbienceFixture {};

// A trigger and a solid box on the sensor, two heroes reaching both in one
// step: four contacts, one opening.
TEST_F(DoorTest, OpensOnceWhateverTouchesItInTheSameStep) {
  load(doorScene(true, kDoorFields));
  ObjectHandle sensor = at("Sensor");
  box(sensor, {1, 1, 1});
  ObjectHandle second = object("Sidekick", {-10, 0, 0}, "Player");
  capsule(second, 0.4f, 1.8f);
  steps(2);
  // With radius 0.4 the two capsules cover x from 0.1 to 0.9 and from -0.9 to -0.1: both reach the
  // sensor, and neither touches the other.
  at("Hero")->transform().position = {0.5f, 0, 0};
  second->transform().position = {-0.5f, 0, 0};
  steps(1);
  EXPECT_EQ(runtime().log().count("Degdi"), 1u);
  EXPECT_FALSE(at("Sensor"));
  EXPECT_TRUE(component<Animation>("Gate").IsPlaying("DoorOpen"));
}

struct MissingDoorCase {
  const char* name;
  const char* doorFields;
};

void PrintTo(const MissingDoorCase& c, std::ostream* out) {
  *out << c.name;
}

class DoorWithoutPlayerTest : public ::testing::TestWithParam<MissingDoorCase>,
                              public AmbienceFixture {};

TEST_P(DoorWithoutPlayerTest, StillLogsAndGoesWhenThereIsNothingToPlay) {
  load(doorScene(true, GetParam().doorFields));
  steps(1);
  at("Hero")->transform().position = {0, 0, 0};
  steps(1);
  EXPECT_EQ(runtime().log().count(LogLevel::Debug, "Degdi"), 1u);
  EXPECT_FALSE(at("Sensor"));
  // Asks for any clip at all, not for "DoorOpen", so that starting some other clip in place of the
  // unknown "DoorSlam" would fail too.
  EXPECT_FALSE(component<Animation>("Gate").isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Doors, DoorWithoutPlayerTest,
                         ::testing::Values(MissingDoorCase{"NoDoorObject",
                                                           R"("Doro":"DoorOpen","Dor":null)"},
                                           MissingDoorCase{"DoorObjectWithoutAnimation",
                                                           R"("Doro":"DoorOpen","Dor":"Clips")"},
                                           MissingDoorCase{"ClipTheDoorDoesNotHold",
                                                           R"("Doro":"DoorSlam","Dor":"Gate")"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervanel
