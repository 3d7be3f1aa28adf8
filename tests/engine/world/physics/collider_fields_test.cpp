// Colliders authored in scene files: valid ones enter the world, invalid
// ones are named in the error log and stay out.

#include <gtest/gtest.h>

#include "engine/world/physics/physics_fixture.h"
#include "engine/core/scenes/scene_file.h"

namespace tervanel {
namespace {

using ::tervanel::testing::PhysicsFixture;

// Follows collider fields into the physics world by two ways: authored in scene JSON, and written
// through the registry while the collider is in play. The table of `FieldCase` rows loads a crate
// next to a plain wall, and counts of bodies and log lines show whether the crate got in. The
// written-field tests change a live collider and step the world, since a change takes effect at
// the next step and not at the write. They also check what outlives such a rebuild: contacts
// already begun and the velocity of a simulated body.
struct FieldCase {
  const char* name;
  const char* fields;  // the crate's Collider fields
  const char* error;   // empty when the collider is valid
};

void PrintTo(const FieldCase& c, std::ostream* out) {
  *out << c.name;
}

class ColliderFieldsTest : public ::testing::TestWithParam<FieldCase>, public PhysicsFixture {};

// A bad value still parses; it is turned down when the collider is to enter the world, so the
// error is looked for in the runtime log and not in the parser's list.
TEST_P(ColliderFieldsTest, AnInvalidColliderIsNamedAtSceneLoadAndStaysOutOfTheWorld) {
  const FieldCase& c = GetParam();
  // The wall has a collider without fields, which is valid by its defaults and acts as the
  // control. Nesting both under Level makes the message name the path "Level/Crate".
  const std::string text = std::string(R"({"objects":[{"name":"Level","children":[)") +
                           R"({"name":"Crate","components":[{"kind":"Collider","fields":)" +
                           c.fields + R"(}]},)" +
                           R"({"name":"Wall","components":[{"kind":"Collider"}]}]}]})";
  std::vector<std::string> errors;
  const auto description = parseSceneFile("Test.json", text, registry, errors);
  ASSERT_TRUE(description) << (errors.empty() ? "" : errors.front());
  runtime().activateScene("Test", *description);
  steps(1);
  const bool valid = std::string(c.error).empty();
  // Crate and wall make 2; a refused crate leaves the wall alone in the world.
  EXPECT_EQ(physics().bodiesInWorld(), valid ? 2u : 1u);
  if (!valid) {
    EXPECT_EQ(runtime().log().count(LogLevel::Error, c.error), 1u);
    // Counts lines of every level, so a second message about the same collider fails even as a
    // warning.
    EXPECT_EQ(runtime().log().lines().size(), 1u);
  } else {
    EXPECT_TRUE(runtime().log().lines().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ColliderFieldsTest,
    ::testing::Values(
        FieldCase{"Box", R"({"shape":"Box","size":[1,2,3],"center":[0,1,0]})", ""},
        FieldCase{"Capsule", R"({"shape":"Capsule","radius":0.4,"height":0.5,"isTrigger":true})",
                  ""},
        FieldCase{"Sphere", R"({"shape":"Sphere","radius":2})", ""},
        FieldCase{"UnknownShape", R"({"shape":"Cone"})",
                  "Collider on \"Level/Crate\": unknown shape \"Cone\" (expected \"Box\", "
                  "\"Capsule\" or \"Sphere\"); it stays out of the physics world."},
        FieldCase{"ShapeNamesAreExact", R"({"shape":"box"})",
                  "Collider on \"Level/Crate\": unknown shape \"box\" (expected \"Box\", "
                  "\"Capsule\" or \"Sphere\"); it stays out of the physics world."},
        FieldCase{"FlatBox", R"({"shape":"Box","size":[1,0,1]})",
                  "Collider on \"Level/Crate\": size (1, 0, 1) must be above 0 on every axis; it "
                  "stays out of the physics world."},
        FieldCase{"NegativeRadius", R"({"shape":"Sphere","radius":-0.5})",
                  "Collider on \"Level/Crate\": radius -0.5 must be above 0; it stays out of the "
                  "physics world."},
        FieldCase{"NegativeHeight", R"({"shape":"Capsule","height":-1})",
                  "Collider on \"Level/Crate\": height -1 must be 0 or more; it stays out of the "
                  "physics world."}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

// Fields written through the registry once the collider is in play (a
// scenario's `set value`) count from the next step.
class WrittenColliderFieldsTest : public ::testing::Test, public PhysicsFixture {
 protected:
  // Goes through the field's registered `assign` instead of the C++ member. The field name has to
  // exist, as the lookups are dereferenced unchecked, and the value needs the field's own type,
  // hence `std::string("Sphere")` in the calls.
  void write(Collider& collider, const char* field, FieldValue value) {
    registry.find("Collider")->findField(field)->assign(collider, std::move(value));
  }
};

TEST_F(WrittenColliderFieldsTest, AWrittenFieldRebuildsTheBodyAtTheNextStep) {
  ObjectHandle sensor = object("Sensor", {0, 0, 0});
  // The box reaches x = 0.5 and the visitor starts at 2.5, so they begin 2 apart.
  Ref<Collider> volume = box(sensor, glm::vec3(1.0f), true);
  listen(sensor, "sensor");
  ObjectHandle visitor = object("Visitor", {3, 0, 0});
  sphere(visitor, 0.5f);
  steps(1);
  ASSERT_TRUE(contacts.empty());

  // A width of 6 reaches x = 3, the middle of the visitor.
  write(*volume, "size", glm::vec3(6.0f, 1.0f, 1.0f));
  EXPECT_TRUE(contacts.empty());  // nothing before the step
  steps(1);
  // The visitor has no listener, so one touching pair gives one line.
  EXPECT_EQ(contacts, std::vector<std::string>{"sensor trigger Visitor/Untagged"});

  // Rebuilt while touching, it keeps the contact: no second entry.
  write(*volume, "center", glm::vec3(0.5f, 0.0f, 0.0f));
  // The shifted box spans -2.5 to 3.5 and still holds the visitor, so the contact never breaks.
  steps(2);
  EXPECT_EQ(contacts.size(), 1u);
  EXPECT_EQ(physics().bodyCenter(*volume), glm::vec3(0.5f, 0.0f, 0.0f));

  // A value it cannot be built with takes it out of the world, and says so;
  // a valid one brings it back.
  write(*volume, "radius", 0.0f);
  // Both writes come before the step and are judged together: the sphere is refused for the radius
  // of 0, with a single error.
  write(*volume, "shape", std::string("Sphere"));
  steps(1);
  EXPECT_FALSE(volume->inWorld());
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "Collider on \"Sensor\": radius 0 must be above 0; it stays out "
                                  "of the physics world."),
            1u);
  // The shape is still Sphere from the earlier write, so a valid radius is all it needs.
  write(*volume, "radius", 4.0f);
  steps(1);
  EXPECT_TRUE(volume->inWorld());
}

TEST_F(WrittenColliderFieldsTest, ASimulatedBodyKeepsItsVelocityAndATriggerDrivesNone) {
  ObjectHandle ball = object("Ball", {0, 10, 0});
  Ref<Collider> shell = sphere(ball, 0.5f);
  Ref<RigidBody> body = rigidBody(ball, false);
  steps(1);
  body->setVelocity({1.0f, 0.0f, 0.0f});
  steps(1);
  // A new radius forces a rebuild while the ball is moving; the velocity has to be carried over to
  // the new body.
  write(*shell, "radius", 1.0f);
  steps(1);
  EXPECT_TRUE(body->simulated());
  EXPECT_NEAR(body->velocity().x, 1.0f, 1e-4f);

  write(*shell, "isTrigger", true);
  steps(1);
  EXPECT_FALSE(body->simulated());  // a trigger is never simulated
  // The `RigidBody` stays on the object throughout, so clearing the flag is enough to have it
  // simulated again.
  write(*shell, "isTrigger", false);
  steps(1);
  EXPECT_TRUE(body->simulated());
}

}  // namespace
}  // namespace tervanel
