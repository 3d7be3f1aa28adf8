/*
 * Checks which objects set off a trigger volume whose component is given the tag "Cart". Each case
 * builds a scene with the sensor and one entrant, moves the entrant inside, then reads the pings a
 * probe recorded and whether the sensor still exists.
 */
#include "game/world/tag_trigger.h"

#include <gtest/gtest.h>

#include <ostream>

#include "game/world/ambience_fixture.h"

namespace tervanel {
namespace {

using ::tervanel::testing::AmbienceFixture;

struct EntrantCase {
  const char* name;
  const char* entrantName;
  const char* entrantTag;
  bool fires;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const EntrantCase& c, std::ostream* out) {
  *out << c.name;
}

class TagTriggerTest : public ::testing::TestWithParam<EntrantCase>, public AmbienceFixture {
 protected:
  void build(const EntrantCase& c) {
    // The name and tag are spliced in unescaped, so neither may hold a quote or backslash. The
    // entrant starts at x = 10, clear of the box, which reaches only 2 from its centre.
    load(std::string(R"({"objects":[
        {"name":"probe","components":[{"kind":"Recorder","fields":{"label":"probe"}}]},
        {"name":"Sensor","components":[
          {"kind":"Collider","fields":{"size":[4,2,4],"isTrigger":true}},
          {"kind":"ColEntOtherTag","fields":{"Tag":"Cart",
            "OnEnter":[{"target":"probe","kind":"Recorder","operation":"Ping"}]}}]},
        {"name":")") +
         c.entrantName + R"(","tag":")" + c.entrantTag + R"(","position":[10,0,0],
         "components":[{"kind":"Collider","fields":{"shape":"Sphere","radius":0.4}}]}]})");
    listenToProbe();
  }
};

TEST_P(TagTriggerTest, FiresOnlyForAnExactNameOrTag) {
  const EntrantCase& c = GetParam();
  build(c);
  steps(2);
  at(c.entrantName)->transform().position = {0, 0, 0};
  steps(1);
  EXPECT_EQ(pings(), c.fires ? 1 : 0);
  // Firing also removes the sensor, so its handle tests false exactly when a ping is expected.
  EXPECT_EQ(static_cast<bool>(at("Sensor")), !c.fires);
}

INSTANTIATE_TEST_SUITE_P(
    Entrants, TagTriggerTest,
    ::testing::Values(EntrantCase{"NameMatchesTagDiffers", "Cart", "Player", true},
                      EntrantCase{"TagMatchesNameDiffers", "Wagon", "Cart", true},
                      EntrantCase{"OtherCase", "cart", "cart", false},
                      EntrantCase{"Prefix", "Carts", "Cart2", false},
                      EntrantCase{"ThePlayerIsNotEnough", "Player", "Player", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tervanel
