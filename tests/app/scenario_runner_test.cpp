#include "app/scenario_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/script.h"
#include "app/timeline.h"
#include "app_test_support.h"
#include "engine/content.h"
#include "engine/store/save_container.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using app_test::kOtherScene;
using app_test::kStartScene;
using app_test::TempDir;

struct RunRecord {
  RunResult result;
  std::vector<std::string> timeline;

  bool has(const std::string& line) const {
    return std::any_of(timeline.begin(), timeline.end(),
                       [&](const std::string& l) { return l.ends_with(line); });
  }
};

class ScenarioRunnerTest : public ::testing::Test {
 protected:
  ScenarioRunnerTest() {
    registerWidgets(registry);
    app_test::registerProbe(registry);
    content.addScene("Start", std::string(kStartScene));
    content.addScene("Other", std::string(kOtherScene));
  }

  RunRecord run(const std::string& text) {
    std::vector<std::string> errors;
    const auto script = parseScript("t.txt", text, ScriptContext{registry, content}, errors);
    EXPECT_TRUE(script) << (errors.empty() ? "" : errors[0]);
    if (!script) return {};
    Timeline timeline;
    ScenarioRunner runner(registry, content, timeline, RunSettings{saves.path(), 0, {}});
    RunRecord result{runner.run(*script), {}};
    result.timeline = timeline.lines();
    return result;
  }

  Registry registry;
  ContentLibrary content;
  TempDir saves;
};

TEST_F(ScenarioRunnerTest, TimelineStampsEachEventWithTheGameTimeInOrder) {
  const RunRecord r =
      run("load Start\n"
          "tap Canvas/Play\n"
          "set plain K 2\n"
          "save\n"
          "advance 0.5\n"
          "show plain K\n"
          "show protected P\n"
          "call Probe.Fail\n"
          "call Probe.Freeze\n"
          "call Probe.Go \"Other\"\n");
  EXPECT_EQ(r.result.exitCode(), 0);
  const std::vector<std::string> expected = {
      "[   0.000] session start",
      "[   0.000] scene Start",
      "[   0.000] tap Canvas/Play",
      "[   0.000] debug clicked",
      "[   0.000] store plain K = 2",
      "[   0.000] save ok",
      "[   0.500] show plain K = 2",
      "[   0.500] show protected P = 0 (no key)",
      "[   0.500] call Probe.Fail",
      "[   0.500] error boom",
      "[   0.500] call Probe.Freeze",
      "[   0.500] timescale 0",
      "[   0.500] call Probe.Go \"Other\"",
      "[   0.500] scene Other",
      "[   0.500] session end",
  };
  EXPECT_EQ(r.timeline, expected);
}

TEST_F(ScenarioRunnerTest, FailedExpectationsAreAllReportedWithExpectedAndActual) {
  const RunRecord r =
      run("load Start\n"
          "expect scene Other\n"
          "expect field Probe.clicks 0\n"
          "expect text Canvas/Label \"bye\"\n");
  EXPECT_EQ(r.result.passed, 1);
  EXPECT_EQ(r.result.failed, 2);
  EXPECT_EQ(r.result.exitCode(), 1);
  EXPECT_EQ(r.result.abortedBy, "");
  const std::vector<std::string> expected = {
      "t.txt:2: expect scene Other: expected \"Other\", actual \"Start\"",
      "t.txt:4: expect text Canvas/Label \"bye\": expected \"bye\", actual \"hi\"",
  };
  EXPECT_EQ(r.result.failures, expected);
}

TEST_F(ScenarioRunnerTest, EachExpectationHoldsOrSaysWhatWasThere) {
  struct Case {
    std::string script;  // on a fresh save, after "load Start"; its last line is the expectation
    bool held;
    std::string actual;  // in the failure, after "actual "
  };
  const std::vector<Case> cases = {
      {"expect text Canvas/Play \"Play \\\"now\\\"\"", true, ""},
      {"expect text Canvas/Nope x", false, "no object \"Canvas/Nope\" in the loaded scenes"},
      {"expect text Canvas/Locked x", false, "no Text on \"Canvas/Locked\""},
      {"expect alpha Canvas/Play 0.5005", true, ""},
      {"expect alpha Canvas/Play 0.502", false, "0.5"},
      {"expect active Canvas/Play", true, ""},
      {"expect inactive Canvas/Hidden", true, ""},
      {"expect active Canvas/Hidden", false, "inactive"},
      {"expect absent Canvas/Play", false, "active"},
      {"expect inactive Canvas/Nope", false, "absent"},
      {"tap Canvas/Play\nexpect log clicked 1", true, ""},
      {"tap Canvas/Play\ntap Canvas/Play\nexpect log clicked 1", false, "2 times"},
      {"expect log clicked", false, "0 times"},
      {"tap Canvas/Play\nexpect no log clicked", false, "1 times"},
      {"call Probe.Fail\nexpect log boom", true, ""},
      {"expect field Probe.speed 0.50001", true, ""},
      {"call Probe.SetSpeed 0.25\nexpect field Probe.speed 0.5", false, "0.25"},
      {"call Probe.Add 3\nexpect field Probe.clicks 3", true, ""},
      {"expect field Probe.label probe", true, ""},
      {"expect field Probe.size 1 2", true, ""},
      {"expect field Probe.size 2 1", false, "1 2"},
      {"expect field Image.color 1 1 1 0.5", true, ""},
      {"expect field Button.interactable true", true, ""},
      {"call Probe.Freeze\nexpect timescale 0", true, ""},
      {"expect timescale 0", false, "1"},
      {"set plain K -3\nexpect plain K -3", true, ""},
      {"expect plain K 1", false, "0"},
      {"set protected P 0\nexpect haskey protected P true", true, ""},
      {"expect haskey protected P true", false, "false"},
      {"call Probe.Go Other\nexpect field Probe.clicks 0", false, "no Probe in the loaded scenes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const RunRecord r = run("savedir fresh\nload Start\n" + c.script + "\n");
    EXPECT_EQ(r.result.abortedBy, "");
    ASSERT_EQ(r.result.passed + r.result.failed, 1);
    EXPECT_EQ(r.result.passed == 1, c.held);
    if (!c.held) {
      ASSERT_EQ(r.result.failures.size(), 1u);
      EXPECT_TRUE(r.result.failures[0].ends_with(", actual " + c.actual)) << r.result.failures[0];
    }
  }
}

TEST_F(ScenarioRunnerTest, TapClicksOnlyAShownInteractableEnabledButton) {
  struct Case {
    std::string object;
    std::string note;
    int clicks;
  };
  const std::vector<Case> cases = {
      {"Canvas/Play", "tap Canvas/Play", 1},
      {"Play", "tap Play", 1},  // a bare name finds the object anywhere in the scenes
      {"Canvas/Locked", "tap Canvas/Locked ignored: not interactable", 0},
      {"Canvas/Off", "tap Canvas/Off ignored: disabled", 0},
      {"Canvas/Hidden", "tap Canvas/Hidden ignored: hidden", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    const RunRecord r = run("load Start\ntap " + c.object + "\nexpect field Probe.clicks " +
                            std::to_string(c.clicks) + "\n");
    EXPECT_EQ(r.result.abortedBy, "");
    EXPECT_TRUE(r.has("] " + c.note));
    EXPECT_EQ(r.result.failed, 0);
  }
}

TEST_F(ScenarioRunnerTest, AStepThatCannotBeCarriedOutEndsTheRun) {
  struct Case {
    std::string script;
    std::string abortedBy;
  };
  const std::vector<Case> cases = {
      {"load Start\ntap Canvas/Nope", "t.txt:2: tap Canvas/Nope: no object \"Canvas/Nope\""},
      {"load Start\ntap Canvas/Label", "t.txt:2: tap Canvas/Label: no Button on \"Canvas/Label\""},
      {"load Other\ncall Probe.Click", "t.txt:2: call Probe.Click: no Probe in the loaded scenes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const RunRecord r = run(c.script + "\nset plain After 1\nexpect plain After 1\n");
    EXPECT_EQ(r.result.abortedBy.rfind(c.abortedBy, 0), 0u) << r.result.abortedBy;
    EXPECT_EQ(r.result.exitCode(), 1);
    EXPECT_EQ(r.result.passed + r.result.failed, 0);  // nothing after the step ran
    EXPECT_FALSE(r.has("store plain After = 1"));
    EXPECT_TRUE(r.has("session end"));
  }
}

TEST_F(ScenarioRunnerTest, CallsReachInactiveComponentsWhenNoActiveOneExists) {
  content.addScene("Dormant", R"({"objects": [
    {"name": "Sleeper", "active": false, "components": [{"kind": "Probe"}]}]})");
  const RunRecord r = run("load Dormant\ncall Probe.Add 2\nexpect field Probe.clicks 2\n");
  EXPECT_EQ(r.result.abortedBy, "");
  EXPECT_EQ(r.result.passed, 1);
}

TEST_F(ScenarioRunnerTest, ProgressOutlivesQuitAndClassWideValuesStartAfresh) {
  const RunRecord r =
      run("load Start\n"
          "set plain K 5\n"
          "set protected P 7\n"
          "call Probe.Bump\n"
          "call Probe.Bump\n"
          "expect field Probe.bumps 2\n"
          "quit\n"  // nothing saved before: the orderly end commits it
          "load Start\n"
          "expect plain K 5\n"
          "expect protected P 7\n"
          "expect haskey protected P true\n"
          "call Probe.Bump\n"
          "expect field Probe.bumps 1\n");
  EXPECT_EQ(r.result.failures, std::vector<std::string>{});
  EXPECT_EQ(r.result.passed, 5);
  EXPECT_EQ(std::count_if(r.timeline.begin(), r.timeline.end(),
                          [](const std::string& l) { return l.ends_with("] session start"); }),
            2);
  // And the save folder holds it after the run.
  Log log;
  std::string error;
  auto container = SaveContainer::open(SaveOptions{saves.path(), {}}, log, error);
  ASSERT_TRUE(container) << error;
  EXPECT_EQ(container->plain().get("K"), 5);
  EXPECT_EQ(container->secure().get("P"), 7);
}

TEST_F(ScenarioRunnerTest, SameScriptAndSeedGiveTheSameTimeline) {
  const std::string script =
      "savedir fresh\n"
      "seed SEED\n"
      "load Start\n"
      "call Probe.Roll\n"
      "advance 0.3\n"
      "call Probe.Roll\n"
      "tap Canvas/Play\n"
      "set plain K 1\n"
      "save\n"
      "call Probe.Roll\n";
  auto withSeed = [&](const std::string& seed) {
    std::string text = script;
    text.replace(text.find("SEED"), 4, seed);
    return run(text).timeline;
  };
  const auto first = withSeed("7");
  EXPECT_EQ(first, withSeed("7"));
  EXPECT_NE(first, withSeed("8"));  // the rolls do follow the seed
}

TEST_F(ScenarioRunnerTest, AdvanceRunsWholeFramesOfTheFrameTime) {
  const RunRecord r =
      run("load Start\n"
          "frametime 0.25\n"
          "advance 1\n"
          "show plain A\n"
          "advance 0.3\n"  // 1.2 frames: one
          "show plain B\n"
          "advance 0.4\n"  // 1.6 frames: two
          "show plain C\n"
          "frame 2\n"
          "show plain D\n");
  EXPECT_TRUE(r.has("[   1.000] show plain A = 0"));
  EXPECT_TRUE(r.has("[   1.250] show plain B = 0"));
  EXPECT_TRUE(r.has("[   1.750] show plain C = 0"));
  EXPECT_TRUE(r.has("[   2.250] show plain D = 0"));
}

TEST_F(ScenarioRunnerTest, AFolderHeldByAnotherGameStopsTheRunWithAClearError) {
  Log log;
  std::string error;
  auto holder = SaveContainer::open(SaveOptions{saves.path(), {}}, log, error);
  ASSERT_TRUE(holder) << error;
  const RunRecord r = run("set plain K 1\nexpect plain K 1\n");
  EXPECT_EQ(r.result.exitCode(), 1);
  EXPECT_EQ(r.result.abortedBy.rfind("t.txt:1: set plain K 1: the game cannot start: ", 0), 0u);
  EXPECT_NE(r.result.abortedBy.find("in use"), std::string::npos) << r.result.abortedBy;
  EXPECT_EQ(holder->plain().get("K"), 0);
}

}  // namespace
}  // namespace tervanel
