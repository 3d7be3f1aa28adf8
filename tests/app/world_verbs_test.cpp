// The world verbs against a small field with the game's own kinds: a hero, a
// walker on a navigation mesh, a torch light and a player of two clips.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_all.h"
#include "app/scenario_runner.h"
#include "app/script.h"
#include "app/timeline.h"
#include "app/verbs/verb.h"
#include "engine/world/character/melee_input.h"
#include "engine/core/scenes/content.h"
#include "game/platform/registry.h"
#include "tests/app/app_test_support.h"
#include "tests/app/one_scene_scripts.h"

namespace tervanel {
namespace {

// The expectations below lean on these values: Torch at 1 2 3 with intensity 0.4, Walker starting
// at 5 0 5 with speed 4, and Dancer's clips given as paths to the children of Clips. ArrowManager
// has only its Player set, so its OkYetersiz field reads as none. No object carries a MeleeInput,
// which the missing-piece test needs.
constexpr std::string_view kField = R"({"objects": [
  {"name": "Ground", "components": [
    {"kind": "NavigationGround", "fields": {"size": [40, 0.2, 40]}}]},
  {"name": "Hero", "tag": "Player", "position": [0, 0, 0], "components": [
    {"kind": "HeroController"}]},
  {"name": "Walker", "position": [5, 0, 5], "components": [
    {"kind": "NavigationAgent", "fields": {"speed": 4}}]},
  {"name": "Torch", "position": [1, 2, 3], "components": [
    {"kind": "Light", "fields": {"intensity": 0.4}}]},
  {"name": "Clips", "children": [
    {"name": "run", "components": [{"kind": "AnimationClip", "fields": {"length": 0.8, "loop": true}}]},
    {"name": "idle", "components": [{"kind": "AnimationClip", "fields": {"length": 2, "loop": true}}]}]},
  {"name": "Dancer", "components": [
    {"kind": "Animation", "fields": {"clips": ["Clips/run", "Clips/idle"]}}]},
  {"name": "Arrows", "components": [{"kind": "ArrowManager", "fields": {"Player": "Hero"}}]}
]})";

class WorldVerbsTest : public app_test::OneSceneScripts {
 protected:
  // "Field" is the scene name a script's load line uses, and w.txt is the script name that parse
  // errors carry.
  WorldVerbsTest() : OneSceneScripts(registerAllComponents, "Field", kField, "w.txt") {}
};

// Each script's last line is one expectation: it holds, or fails showing `actual`.
TEST_F(WorldVerbsTest, ExpectationsHoldOrSayWhatWasThere) {
  // Each row gives a script, whether its last line holds, and the text shown when it fails. A
  // fourth number after a position is the tolerance: z 3.5 against 3 is 0.5 off, which fails by
  // default and passes within 0.6. Walker has about 11 units to go from 5 0 5 to -6 0 4, under 3 s
  // at speed 4, so 6 s leaves time to arrive.
  const std::vector<Expectation> cases = {
      {"expect position Torch 1 2 3", true, ""},
      {"expect position Torch 1 2 3.5", false, "1 2 3"},
      {"expect position Torch 1 2 3.5 0.6", true, ""},
      {"place Torch -4 1 2\nexpect position Torch -4 1 2", true, ""},
      {"place hero 3 0 -2\nexpect position hero 3 0 -2", true, ""},
      {"expect position Nobody 0 0 0", false, "no object \"Nobody\" in the loaded scenes"},
      // The agent heads for a point on the mesh, and gets there.
      {"walk Walker -6 0 4\nframe\nexpect destination Walker -6 0 4 0.3", true, ""},
      {"walk Walker -6 0 4\nadvance 6\nexpect position Walker -6 0 4 0.5", true, ""},
      {"expect destination Torch 0 0 0", false, "no NavigationAgent on \"Torch\""},
      {"expect intensity Torch 0.4", true, ""},
      {"expect intensity Torch 0.5", false, "0.4"},
      {"expect clip Dancer none", true, ""},
      {"call Animation.Play \"run\"\nexpect clip Dancer run", true, ""},
      {"call Animation.Play \"run\"\nexpect clip Dancer idle", false, "run 1"},
      {"call Animation.Play \"run\"\nexpect clip Dancer none", false, "run 1"},
      // Reference fields by name or path, and none.
      {"expect value Arrows ArrowManager.Player Hero", true, ""},
      {"expect value Arrows ArrowManager.Player none", false, "\"Hero\""},
      {"expect value Arrows ArrowManager.OkYetersiz none", true, ""},
      {"expect value Torch ArrowManager.Player none", false, "no ArrowManager on \"Torch\""},
  };
  expectEach(cases);
}

// The hero stands at the origin, so facing 0 0 5 gives a direction while facing 0 0 0 gives none.
TEST_F(WorldVerbsTest, StepsAreNotedAndAxesReachTheInput) {
  const Outcome o =
      run("place Torch 2 2 2\n"
          "face hero 0 0 5\n"
          "face hero 0 0 0\n"
          "axis Vertical -0.5\n");
  // An ignored step is only noted: the run still goes on to the axis line and ends without an
  // abort reason.
  EXPECT_EQ(o.result.abortedBy, "");
  // Matches the end of a timeline line, so whatever stands before the step's own words is left
  // unchecked.
  const auto has = [&](const std::string& line) {
    for (const std::string& l : o.timeline) {
      if (l.ends_with(line)) return true;
    }
    return false;
  };
  EXPECT_TRUE(has("place Torch 2 2 2"));
  EXPECT_TRUE(has("face hero 0 0 5"));
  EXPECT_TRUE(has("face hero ignored: the point is where it stands"));
  EXPECT_TRUE(has("input axis Vertical -0.5"));
}

// These lines are well formed, so they get past parsing and fail only when the step looks for its
// object or component in the loaded scene.
TEST_F(WorldVerbsTest, AMissingPieceEndsTheRunNamingIt) {
  struct Case {
    std::string script;
    std::string why;
  };
  // Torch exists but has only a Light, no object is called Nobody, and "weak" is an accepted
  // strength with no MeleeInput to receive it.
  const std::vector<Case> cases = {
      {"walk Torch 0 0 0", "no NavigationAgent on \"Torch\""},
      {"place Nobody 0 0 0", "no object \"Nobody\" in the loaded scenes"},
      {"attack weak", "no MeleeInput in the loaded scenes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Outcome o = run(c.script + "\n");
    EXPECT_NE(o.result.abortedBy.find(c.why), std::string::npos) << o.result.abortedBy;
  }
}

TEST_F(WorldVerbsTest, BadWordsAreRefusedBeforeTheRun) {
  // In order: a coordinate left out, one that is no number, an axis value out of range, an unknown
  // axis, an unknown strength, a negative tolerance, a missing clip name, an intensity that is no
  // number, an unknown field, and a field holding a list compared with none.
  const std::vector<std::string> lines = {
      "place Torch 1 2",
      "place Torch 1 2 x",
      "axis Vertical 2",
      "axis Sideways 0.5",
      "attack hard",
      "expect position Torch 1 2 3 -1",
      "expect clip Dancer",
      "expect intensity Torch x",
      "expect value Dancer Animation.nope 1",
      "expect value Dancer Animation.clips none",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    std::vector<std::string> errors;
    // The load line comes first, so the bad line is the script's second and its error must name
    // w.txt:2. Nothing is run here; parsing alone has to refuse it.
    const auto script = parseScript("w.txt", "load Field\n" + line + "\n",
                                    ScriptContext{registry, content}, errors);
    EXPECT_FALSE(script);
    // Stops the test before errors[0] is read from an empty list.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("w.txt:2"), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace tervanel
