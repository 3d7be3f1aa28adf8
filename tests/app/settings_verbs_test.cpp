// The settings verbs against a small viewer: a model to drag, a music source
// and a slider, with the run's rendering settings as they start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/register_all.h"
#include "app/scenario_runner.h"
#include "app/script.h"
#include "app/timeline.h"
#include "app/verbs/verb.h"
#include "engine/core/scenes/content.h"
#include "game/platform/registry.h"
#include "tests/app/app_test_support.h"
#include "tests/app/one_scene_scripts.h"

namespace tervanel {
namespace {

// Runs short scripts of verbs against one JSON scene and compares the outcome with what each
// script should give. The fixture hands the scene to its base class, whose helpers run the
// scripts. Expectation cases go through expectEach, the drag test reads the timeline that run
// returns, and the last test only parses, so its lines never reach the scene. The objects differ
// on purpose: Music lacks both a Slider and a collider, and Muted has its source switched off, so
// the failing cases have something to report.
constexpr std::string_view kViewer = R"({"objects": [
  {"name": "Model", "components": [
    {"kind": "Collider", "fields": {"shape": "Sphere"}}, {"kind": "RotateObject"}]},
  {"name": "Tilted", "rotation": [10, 20, 30]},
  {"name": "Music", "components": [{"kind": "AudioSource", "fields": {"volume": 0.5}}]},
  {"name": "Muted", "components": [{"kind": "AudioSource", "enabled": false}]},
  {"name": "Slider", "components": [{"kind": "Slider", "fields": {"value": 0.3}}]}
]})";

class SettingsVerbsTest : public app_test::OneSceneScripts {
 protected:
  SettingsVerbsTest() : OneSceneScripts(registerAllComponents, "Viewer", kViewer, "s.txt") {}
};

// Each script's last line is one expectation: it holds, or fails showing `actual`.
TEST_F(SettingsVerbsTest, ExpectationsHoldOrSayWhatWasThere) {
  // A fourth number on a rotation is the tolerance: Tilted stands at 20 about its second axis, so
  // asking for 21 fails by default but passes with 1.5.
  const std::vector<Expectation> cases = {
      {"expect quality 2", true, ""},
      {"expect quality 5", false, "2"},
      {"expect resolution 1", true, ""},
      {"expect resolution 0.75", false, "1"},
      {"expect volume Music 0.5", true, ""},
      {"expect volume Music 0.25", false, "0.5"},
      {"expect volume Slider 1", false, "no AudioSource on \"Slider\""},
      {"expect source Music enabled", true, ""},
      {"expect source Muted enabled", false, "disabled"},
      {"expect slider Slider 0.3", true, ""},
      {"expect slider Music 0.3", false, "no Slider on \"Music\""},
      {"expect rotation Tilted 10 20 30", true, ""},
      {"expect rotation Tilted 10 21 30", false, "10 20 30"},
      {"expect rotation Tilted 10 21 30 1.5", true, ""},
      {"expect rotation Nobody 0 0 0", false, "no object \"Nobody\" in the loaded scenes"},
      // Right turns the model the negative way about its up axis.
      {"drag Model 10 5\nexpect rotation Model 0 -1.745 0 0.001", true, ""},
      {"drag none 10 5\nexpect rotation Model 0 0 0", true, ""},
  };
  expectEach(cases);
}

TEST_F(SettingsVerbsTest, ADragIsNotedPressedAndReleased) {
  // The second drag leaves out the frame count, which then falls back to 1.
  const Outcome o = run("drag Model -2 3\ndrag Music 1\n");
  EXPECT_EQ(o.result.abortedBy, "");
  std::vector<std::string> noted;
  for (const std::string& line : o.timeline) {
    if (line.find("] drag ") != std::string::npos || line.find("] pointer ") != std::string::npos) {
      // Drops the time stamp, the bracket and the space after it, so the comparison does not
      // depend on when a drag happened.
      noted.push_back(line.substr(line.find(']') + 2));
    }
  }
  // Music has no collider, so its press lands on nothing, yet the press and release are still
  // noted and the script is not aborted.
  const std::vector<std::string> expected = {
      "drag Model -2 for 3 frames",
      "pointer down Model",
      "pointer up",
      "drag Music 1 for 1 frame",
      "pointer down on nothing (Music has no collider in the physics world)",
      "pointer up",
  };
  EXPECT_EQ(noted, expected);
}

TEST_F(SettingsVerbsTest, FaultyLinesNameTheForm) {
  // Several of these sit just outside an accepted range: 0 and 10001 frames, quality 6 where 5
  // still parses above, and a tolerance below zero.
  for (const std::string line :
       {"drag Model", "drag Model ten", "drag Model 1 0", "drag Model 1 10001", "expect quality 6",
        "expect source Music on", "expect rotation Model 0 0", "expect rotation Model 0 0 0 -1"}) {
    SCOPED_TRACE(line);
    std::vector<std::string> errors;
    EXPECT_FALSE(parseScript("s.txt", line + "\n", ScriptContext{registry, content}, errors));
    // Must stop the test on a mismatch, since the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("expected: "), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace tervanel
