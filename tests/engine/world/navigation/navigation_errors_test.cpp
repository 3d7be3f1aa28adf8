// Bad navigation content: a clear error naming the scene file and the object,
// at load and from `checkNavigation`; never a crash or a silent wrong result.

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/world/navigation/navigation_check.h"
#include "engine/world/navigation/navigation_fixture.h"
#include "engine/core/scenes/scene_file.h"

namespace tervanel {
namespace {

using testing::agent;
using testing::ground;
using testing::obstacle;

// Runs scenes with broken navigation content down two routes, loading them into a live runtime and
// calling `checkNavigation` on the parsed description, and expects the same message parts from
// both. One table of `BadScene` rows feeds both parameterized tests; scenes are built from the
// fixture's JSON helpers and errors are read back from the runtime log. The other tests cover
// sound scenes, faults that arise during play, and the mesh being replaced by a scene load or an
// explicit rebuild. Messages are matched as substrings, so a row pins the wording it lists and
// nothing around it.
bool anyContains(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Each line brings its own leading newline, so an empty list adds nothing to a failure message.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += "\n  " + line;
  return text;
}

// Takes the object by value, so the caller's JSON stays as it was; the angles are degrees per
// axis, as in {60, 0, 0} for a slope of 60 degrees.
nlohmann::json rotated(nlohmann::json object, glm::vec3 degrees) {
  object["rotation"] = testing::vec(degrees);
  return object;
}

// `name` serves as scene name, file name and gtest case name, so it has to be unique and made of
// letters, digits or underscores.
struct BadScene {
  const char* name;
  std::vector<nlohmann::json> objects;
  // Each part may be found in a different error line; they need not share one.
  std::vector<std::string> expected;  // in the load error and in the check
  // Holds the JSON pointer by index, so reordering a row's `objects` changes it: in a {ground,
  // agent} row the agent is /objects/1.
  std::string pointer;                // where the check points, when it names a component
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of `BadScene`;
// otherwise a failure prints the raw bytes of the row.
void PrintTo(const BadScene& scene, std::ostream* out) {
  *out << scene.name;
}

// Built on the first call, so the JSON rows do not depend on the order in which globals are
// initialised.
const std::vector<BadScene>& badScenes() {
  // Sizes are picked to hit one particular rule. A ground of 5000 m passes the 10000 m limit for a
  // single box and so reaches the limit on the whole area, while 1e6 m already fails at the box.
  // The 12 m barn overhangs the 10 m ground by 1 m on each side and leaves nothing to walk on.
  static const std::vector<BadScene> cases = {
      {"NoGround",
       {agent("Deer", {0, 0, 0})},
       {"<memory>/scenes/NoGround.json: navigation: no NavigationGround", "\"Deer\""},
       ""},
      {"TinyGround",
       {ground("Ledge", {0.6f, 1, 0.6f}), agent("Deer", {0, 0, 0})},
       {"TinyGround.json: navigation: the ground gives no navigation mesh", "\"Ledge\"",
        "\"Deer\" cannot move"},
       ""},
      {"CoveredGround",
       {ground("Ground", {10, 1, 10}), obstacle("Barn", {12, 3, 12}, 0, 0),
        agent("Deer", {0, 3, 0})},
       {"CoveredGround.json: navigation: the ground gives no navigation mesh"},
       ""},
      {"SteepGround",
       {rotated(ground("Cliff", {10, 0.4f, 10}), {60, 0, 0}), agent("Deer", {0, 0, 0})},
       {"SteepGround.json: navigation: the ground gives no navigation mesh", "\"Cliff\""},
       ""},
      {"AgentOffTheMesh",
       {ground("Ground", {10, 1, 10}), agent("Deer", {30, 0, 0})},
       {"AgentOffTheMesh.json",
        "object \"Deer\": NavigationAgent at [30, 0, 0] is not on the "
        "navigation mesh; the nearest mesh point"},
       "/objects/1/components/0: "},
      {"AgentInTheSky",
       {ground("Ground", {10, 1, 10}), agent("Bird", {0, 10, 0})},
       {"object \"Bird\": NavigationAgent at [0, 10, 0] is not on the navigation mesh"},
       "/objects/1/components/0: "},
      {"HugeGroundBox",
       {ground("World", {1e6f, 1, 1e6f}), agent("Deer", {0, 0, 0})},
       {"\"World\"", "NavigationGround size must be three numbers above 0 and at most 10000 m"},
       "/objects/0/components/0: "},
      {"VastGround",
       {ground("Steppe", {5000, 1, 5000}), agent("Deer", {0, 0, 0})},
       {"VastGround.json: navigation: the ground spans 5000 x 5000 m; a navigation area is at "
        "most",
        "\"Steppe\""},
       ""},
      {"NegativeObstacle",
       {ground("Ground", {10, 1, 10}), obstacle("Rock", {-1, 1, 1}, 2, 2),
        agent("Deer", {0, 0, 0})},
       {"\"Rock\"", "NavigationObstacle size must be three numbers above 0", "[-1, 1, 1]"},
       "/objects/1/components/0: "},
      {"GiantAgent",
       {ground("Ground", {10, 1, 10}), agent("Giant", {0, 0, 0}, {{"radius", 50}})},
       {"\"Giant\"", "NavigationAgent radius must be above 0 and at most 2, got 50"},
       "/objects/1/components/0: "},
      {"NegativeSpeed",
       {ground("Ground", {10, 1, 10}), agent("Deer", {0, 0, 0}, {{"speed", -3}})},
       {"\"Deer\"", "NavigationAgent speed must be at least 0 and at most 50, got -3"},
       "/objects/1/components/0: "},
  };
  return cases;
}

// The leading `::` matters: plain `testing` inside this namespace means `tervanel::testing`, not
// gtest. gtest constructs the fixture anew for each case, so no log lines carry over.
class BadNavigationScene : public ::testing::TestWithParam<BadScene>,
                           public testing::NavigationFixture {};

TEST_P(BadNavigationScene, LoadsWithOneClearErrorPerFaultAndRunsOn) {
  const BadScene& bad = GetParam();
  load(bad.name, bad.objects);
  // `errors()` builds a new list on each call, so this is a snapshot that later frames cannot
  // change.
  const std::vector<std::string> atLoad = errors();
  ASSERT_FALSE(atLoad.empty());
  for (const std::string& part : bad.expected) {
    EXPECT_TRUE(anyContains(atLoad, part)) << "missing: " << part << joined(atLoad);
  }
  // The limit counts lines, not parts: TinyGround expects three parts and still has to fit into
  // two lines.
  EXPECT_LE(atLoad.size(), 2u) << joined(atLoad);
  // Playing on: agents try to move, nothing breaks and nothing more is logged
  // for the same fault.
  for (int i = 0; i < 3; ++i) {
    for (const nlohmann::json& object : bad.objects) {
      // The handle is used unchecked, so a faulty component must not keep its object from being
      // created.
      ObjectHandle handle = runtime().findObjectAnywhere(object["name"].get<std::string>());
      // Grounds and obstacles have no agent and are skipped here.
      if (Ref<NavigationAgent> a = handle->getComponent<NavigationAgent>()) {
        // The target is taken from the current position, so every round gives a fresh order 3 m
        // along x.
        a->setDestination(handle->worldPosition() + glm::vec3(3, 0, 0));
        (void)a->remainingDistance();
      }
    }
    frames(30);
  }
  // Compares the whole list, so a repeated line fails just as a new one does.
  EXPECT_EQ(errors(), atLoad);
}

// Needs no running scene: the fixture supplies just the registry that the parser reads kinds from.
TEST_P(BadNavigationScene, CheckNamesTheFileAndWhere) {
  const BadScene& bad = GetParam();
  std::vector<std::string> parseErrors;
  const std::string origin = std::string("content/scenes/") + bad.name + ".json";
  std::optional<SceneDescription> scene = parseSceneFile(
      origin, nlohmann::json{{"objects", bad.objects}}.dump(), registry, parseErrors);
  // Parsing has to succeed even for values such as a negative size; judging those is left to
  // `checkNavigation`.
  ASSERT_TRUE(scene) << joined(parseErrors);
  const std::vector<std::string> found = checkNavigation(*scene);
  ASSERT_FALSE(found.empty());
  for (const std::string& part : bad.expected) {
    // Loading reports the file under "<memory>/", the check under the origin given above. Cutting
    // that prefix leaves "scenes/NoGround.json: ...", which is a substring of
    // "content/scenes/NoGround.json: ...".
    const std::string inCheck =
        part.starts_with("<memory>/scenes/") ? part.substr(std::string("<memory>/").size()) : part;
    EXPECT_TRUE(anyContains(found, inCheck)) << "missing: " << inCheck << joined(found);
  }
  // For GiantAgent this looks for "content/scenes/GiantAgent.json: /objects/1/components/0: ";
  // with an empty pointer the file name and colon are enough.
  EXPECT_TRUE(anyContains(found, origin + ": " + bad.pointer)) << joined(found);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadNavigationScene, ::testing::ValuesIn(badScenes()),
                         [](const auto& info) { return std::string(info.param.name); });

class NavigationSceneTest : public ::testing::Test, public testing::NavigationFixture {};

TEST_F(NavigationSceneTest, GoodSceneChecksCleanAndSceneWithoutNavigationIsLeftAlone) {
  // The rock covers 2 to 4 on x and z, well clear of the deer at (-3, -3).
  const std::vector<nlohmann::json> good{ground("Ground", {20, 1, 20}),
                                         obstacle("Rock", {2, 2, 2}, 3, 3),
                                         agent("Deer", {-3, 0, -3}, {{"stoppingDistance", 1}})};
  std::vector<std::string> parseErrors;
  std::optional<SceneDescription> scene = parseSceneFile(
      "content/scenes/Good.json", nlohmann::json{{"objects", good}}.dump(), registry, parseErrors);
  ASSERT_TRUE(scene);
  EXPECT_EQ(checkNavigation(*scene), std::vector<std::string>{});

  // With no navigation component at all, the lack of a ground is no fault, unlike in NoGround,
  // where an agent needs one.
  std::optional<SceneDescription> plain = parseSceneFile(
      "content/scenes/Menu.json", R"({"objects":[{"name":"Canvas"}]})", registry, parseErrors);
  ASSERT_TRUE(plain);
  EXPECT_TRUE(checkNavigation(*plain).empty());
  load("Menu", {nlohmann::json{{"name", "Canvas"}}});
  EXPECT_TRUE(errors().empty());
}

TEST_F(NavigationSceneTest, InactiveAndDisabledBoxesAreNotPartOfTheMesh) {
  // Spans x 25 to 35 while the main ground ends at 10, so a placement at x = 30 could come from
  // this box alone.
  nlohmann::json hidden = ground("Hidden", {10, 1, 10}, 0, 30, 0);
  hidden["active"] = false;
  // Covers x 3 to 7 across the full depth of the ground, so it would block (5, 0, 0) if it
  // counted.
  nlohmann::json off = obstacle("Off", {4, 2, 40}, 5, 0);
  off["components"][0]["enabled"] = false;
  load("Parts", {ground("Ground", {20, 1, 20}), hidden, off, agent("Deer", {0, 0, 0})});
  ASSERT_TRUE(errors().empty()) << joined(errors());
  const NavMesh* mesh = navigation().mesh();
  ASSERT_TRUE(mesh);
  EXPECT_FALSE(mesh->placement({30, 0, 0}));  // the hidden ground
  EXPECT_TRUE(mesh->placement({5, 0, 0}));    // under the disabled obstacle
}

TEST_F(NavigationSceneTest, AgentCreatedAtRunTimeOffTheMeshLogsOneLine) {
  // The scene has no agent, so the mesh exists and the load itself logs nothing.
  load("Field", {ground("Ground", {20, 1, 20})});
  ObjectHandle stray = runtime().createObject("Stray");
  stray->transform().position = {50, 0, 0};
  Ref<NavigationAgent> a = stray->addComponent<NavigationAgent>();
  for (int i = 0; i < 5; ++i) {
    a->setDestination({0, 0, 0});
    frames(10);
  }
  EXPECT_FALSE(a->hasPath());
  // Without a path the distance is 0 as well, so 0 alone does not mean the agent has arrived.
  EXPECT_EQ(a->remainingDistance(), 0.0f);
  EXPECT_EQ(stray->worldPosition(), glm::vec3(50, 0, 0));
  ASSERT_EQ(errors().size(), 1u) << joined(errors());
  EXPECT_NE(errors()[0].find("<memory>/scenes/Field.json: object \"Stray\": NavigationAgent at "
                             "[50, 0, 0] is not on the navigation mesh"),
            std::string::npos)
      << errors()[0];
}

TEST_F(NavigationSceneTest, NotAPointDestinationIsRefused) {
  load("Field", {ground("Ground", {20, 1, 20}), agent("Deer", {0, 0, 0})});
  NavigationAgent& deer = agentOn("Deer");
  EXPECT_FALSE(deer.setDestination({std::nanf(""), 0, 0}));
  // The product exceeds the largest float, about 3.4e38, and becomes infinity.
  EXPECT_FALSE(deer.setDestination({1e30f * 1e30f, 0, 0}));
  frames(10);
  EXPECT_FALSE(deer.hasPath());
  // Two refused destinations share one line in the log.
  EXPECT_EQ(errors().size(), 1u) << joined(errors());
}

TEST_F(NavigationSceneTest, EachSceneGetsItsOwnMeshAndRebuildPicksUpNewBoxes) {
  load("Small", {ground("Ground", {10, 1, 10}), agent("Deer", {0, 0, 0})});
  ASSERT_TRUE(navigation().mesh());
  // The small ground ends at x = 5; the large one reaches 30, so the same point tells the two
  // meshes apart.
  EXPECT_FALSE(navigation().mesh()->placement({20, 0, 0}));
  load("Large", {ground("Ground", {60, 1, 60}), agent("Deer", {20, 0, 0})});
  ASSERT_TRUE(errors().empty()) << joined(errors());
  ASSERT_TRUE(navigation().mesh()->placement({20, 0, 0}));

  // A wall added by code is in the mesh only once it is rebuilt.
  ObjectHandle wall = runtime().createObject("Wall");
  // Half of the height of 3, so the wall stands on the ground and covers -2 to 2 on x and z.
  wall->transform().position = {0, 1.5f, 0};
  wall->addComponent<NavigationObstacle>()->size = {4, 3, 4};
  EXPECT_TRUE(navigation().mesh()->placement({0, 0, 0}));
  ASSERT_TRUE(navigation().rebuild());
  // The mesh is fetched again after the rebuild; no pointer to it is held across a load or
  // rebuild.
  EXPECT_FALSE(navigation().mesh()->placement({0, 0, 0}));
  // The agent is back on the new mesh and walks.
  NavigationAgent& deer = agentOn("Deer");
  ASSERT_TRUE(deer.setDestination({20, 0, 10}));
  // `hasPath` is asked too because the distance is also 0 without a path. The limit is 10 seconds
  // of game time, about 600 frames.
  EXPECT_TRUE(runUntil([&] { return deer.hasPath() && deer.remainingDistance() == 0.0f; }, 10));
}

}  // namespace
}  // namespace tervanel
