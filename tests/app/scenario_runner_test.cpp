/*
 * Runs small scenario scripts, given as text, through the parser and the runner, then checks the
 * result counts, the abort message, the exit code and the recorded timeline. Most tests go through
 * the fixture's run(), which parses the text, runs it against in-memory scenes and data, and
 * returns the result together with the timeline lines. The table-driven tests build scripts around
 * one expectation and check that it held or reported the right actual value. Runs within one test
 * share a save folder unless the script asks for a fresh one, so script order and "savedir fresh"
 * decide what a later run sees. The last test needs no game: it fills in results by hand and
 * checks their summary and exit code.
 */
#include "app/scenario_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/script.h"
#include "app/timeline.h"
#include "app_test_support.h"
#include "engine/world/character/hero_actions.h"
#include "engine/world/horse/horse.h"
#include "engine/core/scenes/content.h"
#include "engine/core/store/save_container.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "support/fault_vfs.h"

namespace tervanel {
namespace {

using app_test::kArenaScene;
using app_test::kOtherScene;
using app_test::kRidingScene;
using app_test::kStartScene;
using app_test::TempDir;

// What is left of a run once its runner and timeline are gone. The lines are held by value, so a
// test can inspect them after run() has returned.
struct RunRecord {
  RunResult result;
  std::vector<std::string> timeline;

  // Matches the end of a line, so callers can leave out the time stamp. Starting the text with "]
  // " pins it to the whole event, and including the stamp checks the time as well. A line with
  // more text after the match does not count: "session end" does not match "session end: progress
  // not saved".
  bool has(const std::string& line) const {
    return std::any_of(timeline.begin(), timeline.end(),
                       [&](const std::string& l) { return l.ends_with(line); });
  }
};

class ScenarioRunnerTest : public ::testing::Test {
 protected:
  // Fills the registry and the content before a test body runs, because parsing and running both
  // take them. The scene names given here are the ones the scripts use after "load".
  ScenarioRunnerTest() {
    app_test::registerTestKinds(registry);
    content.addScene("Start", std::string(kStartScene));
    content.addScene("Other", std::string(kOtherScene));
    content.addScene("Arena", std::string(kArenaScene));
    content.addScene("Riding", std::string(kRidingScene));
    content.addData("items", std::string(app_test::kItems));
    content.addData("layers", std::string(app_test::kLayers));
  }

  // Builds a new timeline and runner for each call, but uses the fixture's save folder, so a
  // second call in the same test starts from what the first one saved unless the script says
  // "savedir fresh". The script is named "t.txt", which is why expected messages begin with
  // "t.txt:LINE:". The second argument names the SQLite file layer to use, which lets a test
  // inject write failures.
  RunRecord run(const std::string& text, const std::string& sqliteVfs = {}) {
    std::vector<std::string> errors;
    const auto script = parseScript("t.txt", text, ScriptContext{registry, content}, errors);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    // The return on the next line keeps a script that did not parse from being dereferenced; the
    // test then fails here and goes on with an empty record.
    EXPECT_TRUE(script) << (errors.empty() ? "" : errors[0]);
    if (!script) return {};
    Timeline timeline;
    ScenarioRunner runner(registry, content, timeline, RunSettings{saves.path(), 0, {}, sqliteVfs});
    // The run has to finish before the lines are read, because the session end is itself an event
    // of the timeline.
    RunRecord result{runner.run(*script), {}};
    result.timeline = timeline.lines();
    return result;
  }

  // Runs each one-expectation script after "load SCENE" on a fresh save and
  // checks that it held, or failed with the given actual value.
  struct ExpectationCase {
    std::string script;  // its last line is the expectation
    // When true, the expectation must pass and the cases leave the actual value empty.
    bool held;
    std::string actual;  // in the failure, after "actual "
  };
  void checkExpectations(const std::string& scene, const std::vector<ExpectationCase>& cases) {
    for (const ExpectationCase& c : cases) {
      // Names the script in any failure, since all cases of a table fail at the same source line.
      SCOPED_TRACE(c.script);
      const RunRecord r = run("savedir fresh\nload " + scene + "\n" + c.script + "\n");
      app_test::expectOneExpectation(r.result, c.held, c.actual);
    }
  }

  Registry registry;
  ContentLibrary content;
  // GoogleTest builds a new fixture for each test, so this folder is shared by the runs of one
  // test and not between tests.
  TempDir saves;
};

// Time moves only with "advance" here: everything before it is stamped 0.000 and everything after
// it 0.500, however many steps follow. A "set" is noted as the store write it causes, and reading
// a key that was not written gives 0 with "(no key)".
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
  // An error logged by the game, here "boom" from Probe.Fail, does not make the run fail; without
  // failed expectations the code stays 0.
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
  // Compares the whole list, so an extra line, a lost line or a changed order fails the test as
  // well.
  EXPECT_EQ(r.timeline, expected);
}

// The arguments of each form reach what it does.
TEST_F(ScenarioRunnerTest, EveryFormRunsWithTheArgumentsItWasGiven) {
  // Uses each step together with something that shows its argument arrived. Probe.Add -4 brings
  // the clicks to -4 and the tap then raises them to -3, so both negative numbers and the click
  // are checked. The seed is 2^32 - 1, the largest value of 32 unsigned bits. Quoted and bare
  // arguments, escaped quotes and a trailing comment are covered too.
  const RunRecord r =
      run("savedir fresh   # a comment\n"
          "seed 4294967295\n"
          "device offline\n"
          "frametime 0.25\n"
          "load Start\n"
          "frame\n"
          "frame 3\n"
          "advance 0\n"
          "show plain Level2\n"
          "call Probe.Add -4\n"
          "expect field Probe.clicks -4\n"
          "call Probe.SetSpeed 2\n"
          "expect field Probe.speed 2\n"
          "tap \"Canvas/Play\"\n"
          "expect field Probe.clicks -3\n"
          "set protected Coins -7\n"
          "save\n"
          "expect protected Coins -7\n"
          "expect haskey protected Coins true\n"
          "expect scene Start\n"
          "expect absent Nothing\n"
          "expect text Canvas/Play \"Play \\\"now\\\"\"\n"
          "expect log \"clicked\" 1\n"
          "expect no log boom\n"
          "expect field Probe.label probe\n"
          "expect field Probe.size 1 2\n"
          "expect field Image.color 1 1 1 0.5\n"
          "call Probe.Go \"Other\"\n"
          "expect scene Other\n"
          "quit\n");
  // Comparing with an empty list instead of checking a flag makes GoogleTest print the failed
  // expectations.
  EXPECT_EQ(r.result.failures, std::vector<std::string>{});
  EXPECT_EQ(r.result.abortedBy, "");
  // The number of "expect" lines in the script. It has to change when one is added or removed, and
  // it shows that none was skipped.
  EXPECT_EQ(r.result.passed, 14);
  EXPECT_TRUE(r.has("[   0.000] device offline"));
  // "frame" gives one and "frame 3" three, while "advance 0" adds no frame, so the clock reads 4 x
  // 0.25 = 1.000.
  EXPECT_TRUE(r.has("[   1.000] show plain Level2 = 0"));  // four frames of 0.25 s
  EXPECT_TRUE(r.has("] call Probe.Add -4"));
  EXPECT_TRUE(r.has("] call Probe.SetSpeed 2"));
  // The script quotes this path but the note shows it bare, whereas the quoted argument of a call
  // keeps its quotes in the note, as checked for Probe.Go below.
  EXPECT_TRUE(r.has("] tap Canvas/Play"));
  EXPECT_TRUE(r.has("] store protected Coins = -7"));
  EXPECT_TRUE(r.has("] call Probe.Go \"Other\""));
  // A fresh save folder, not the runner's.
  EXPECT_TRUE(std::filesystem::is_empty(saves.path()));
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
  using Case = ExpectationCase;
  // Pairs values just inside and just outside what is accepted. The alpha is 0.5, so 0.5005 holds
  // and 0.502 does not. A log count is exact when given: two clicks do not satisfy "clicked 1".
  // Without a count, no match at all fails with "0 times". An unwritten key reads as 0, yet
  // "haskey" tells it apart from a key that was set to 0. An object that does not exist is
  // "absent", which is different from "inactive".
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
  checkExpectations("Start", cases);
}

// A tap that cannot click is noted with its reason and the run goes on; only a tap on something
// that is not there, or has no button, ends it, as the next test checks. The click counter of the
// scene's Probe shows whether the click really arrived.
TEST_F(ScenarioRunnerTest, TapClicksOnlyAShownInteractableEnabledButton) {
  struct Case {
    std::string object;
    // The text the timeline must hold after the stamp, including the reason when the tap is
    // ignored.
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
    // The expected count goes into the script itself, so a wrong number of clicks shows up as a
    // failed expectation of the run.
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
      {"load Other\nhero damage 1",
       "t.txt:2: hero damage 1: no HeroController in the loaded scenes"},
      {"load Arena\nhit Enemies/Bear 1", "t.txt:2: hit Enemies/Bear 1: no object \"Enemies/Bear\""},
      {"load Arena\nkill Controls/Aim",
       "t.txt:2: kill Controls/Aim: no HealthComponent on \"Controls/Aim\""},
      {"load Other\nmount", "t.txt:2: mount: no HorseMount in the loaded scenes"},
      {"load Other\ndismount", "t.txt:2: dismount: no HorseMount in the loaded scenes"},
      {"load Other\nwater enter hero",
       "t.txt:2: water enter hero: no SwimmingAction in the loaded scenes"},
      {"load Arena\nwater leave horse",
       "t.txt:2: water leave horse: no HorseSwimState in the loaded scenes"},
      {"load Arena\nfootstep 2", "t.txt:2: footstep 2: no FootstepEffects in the loaded scenes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The two added lines would pass if they ran, so a run that went on after the abort would show
    // up in the counts and in the timeline.
    const RunRecord r = run(c.script + "\nset plain After 1\nexpect plain After 1\n");
    // rfind with position 0 can match only at the start, so this tests for a prefix. The table may
    // therefore leave off the end of a message. The full text is printed on failure.
    EXPECT_EQ(r.result.abortedBy.rfind(c.abortedBy, 0), 0u) << r.result.abortedBy;
    EXPECT_EQ(r.result.exitCode(), 1);
    EXPECT_EQ(r.result.passed + r.result.failed, 0);  // nothing after the step ran
    EXPECT_FALSE(r.has("store plain After = 1"));
    // An aborted run still closes its session in the normal way.
    EXPECT_TRUE(r.has("session end"));
  }
}

// The scene's one Probe sits on an inactive object. Both the call and the field expectation must
// find it there, or the run would stop with "no Probe in the loaded scenes".
TEST_F(ScenarioRunnerTest, CallsReachInactiveComponentsWhenNoActiveOneExists) {
  content.addScene("Dormant", R"({"objects": [
    {"name": "Sleeper", "active": false, "components": [{"kind": "Probe"}]}]})");
  const RunRecord r = run("load Dormant\ncall Probe.Add 2\nexpect field Probe.clicks 2\n");
  EXPECT_EQ(r.result.abortedBy, "");
  EXPECT_EQ(r.result.passed, 1);
}

// Separates two lifetimes across "quit". Saved keys carry over to the second session, while the
// class-wide bump count starts again: it reaches 2 in the first session and a single bump makes it
// 1 in the second. The script leaves out "savedir fresh" because the folder is opened again after
// the run.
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
  // "load" after "quit" starts a second session within the same run, so the start is noted twice.
  EXPECT_EQ(std::count_if(r.timeline.begin(), r.timeline.end(),
                          [](const std::string& l) { return l.ends_with("] session start"); }),
            2);
  // And the save folder holds it after the run.
  Log log;
  std::string error;
  // This can open the folder because run() has already destroyed its runner; a folder still held
  // by a game is refused, as a later test checks.
  auto container = SaveContainer::open(SaveOptions{saves.path(), {}}, log, error);
  // ASSERT, because the lines below dereference the container.
  ASSERT_TRUE(container) << error;
  EXPECT_EQ(container->plain().get("K"), 5);
  EXPECT_EQ(container->secure().get("P"), 7);
}

// Each run needs a fresh save folder, since keys left by the run before would be a difference that
// has nothing to do with the seed. Rolls are placed before and after an advance, a tap and a save,
// so that these steps are shown not to disturb the repeatability either.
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
    // Works on a copy, so the placeholder is still there for the next seed. The search is
    // case-sensitive and skips the "seed" of the step name.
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
  // The keys A to D are not set anywhere, so each shows 0. They serve as markers with different
  // names, which lets each line be tied to one point of the script.
  EXPECT_TRUE(r.has("[   1.000] show plain A = 0"));
  EXPECT_TRUE(r.has("[   1.250] show plain B = 0"));
  EXPECT_TRUE(r.has("[   1.750] show plain C = 0"));
  EXPECT_TRUE(r.has("[   2.250] show plain D = 0"));
}

TEST_F(ScenarioRunnerTest, LevelPlayExpectationsHoldOrSayWhatWasThere) {
  using Case = ExpectationCase;
  // In the riding scene, once its components have started (which resets the flags).
  auto riding = [](const std::string& script) { return "load Riding\nframe\n" + script; };
  // Cases wrapped in riding() load a second scene after Arena and run one frame before their
  // steps. Numbers are compared with a small tolerance: 80.0009 is accepted for 80 and 80.002 is
  // not, and a scale of 0.2509 passes for 0.25. Damage of 500 stops at 0 and healing of 500 at
  // 120. The on-screen text is still there after 0.5 s and gone after 1.1 s. Mounting moves the
  // water from layer 8 to 4, and failures name a layer by number and name.
  const std::vector<Case> cases = {
      // The hero: health 80 of 120, kept within 0 ... 120.
      {"expect health 80", true, ""},
      {"expect health 80.0009", true, ""},
      {"expect health 80.002", false, "80"},
      {"hero damage 30\nexpect health 50", true, ""},
      {"hero damage 0.5\nexpect health 80", false, "79.5"},
      {"hero damage 500\nexpect health 0", true, ""},
      {"hero heal 15\nexpect health 95", true, ""},
      {"hero heal 500\nexpect health 120", true, ""},
      {"hero health 33.5\nexpect health 33.5", true, ""},
      {"expect maxhealth 120", true, ""},
      {"expect maxhealth 100", false, "120"},
      {"load Other\nexpect health 80", false, "no HeroController in the loaded scenes"},
      {"load Other\nexpect maxhealth 120", false, "no HeroController in the loaded scenes"},
      // An object's health: the wolf has 50; hits raise onHit, a death onDeath.
      {"hit Enemies/Wolf 20\nexpect health Enemies/Wolf 30", true, ""},
      {"hit Wolf 20\nhit Wolf 5\nexpect health Wolf 30", false, "25"},
      {"kill Wolf\nexpect health Wolf 0", true, ""},
      {"hit Wolf 20\nhit Wolf 1\nexpect log clicked 2", true, ""},
      {"kill Wolf\nexpect log died 1", true, ""},
      {"hit Wolf 49\nexpect log died", false, "0 times"},
      {"expect health Controls 1", false, "no HealthComponent on \"Controls\""},
      {"expect health Enemies/Bear 1", false, "no object \"Enemies/Bear\" in the loaded scenes"},
      // Ads: the banner's state now; interstitials since the run began.
      {"expect banner hidden", true, ""},
      {"call Probe.Banner\nexpect banner shown", true, ""},
      {"call Probe.Banner\ncall Probe.Unbanner\nexpect banner shown", false, "hidden"},
      {"expect interstitials 0", true, ""},
      {"call Probe.Interstitial\ncall Probe.Interstitial\nexpect interstitials 2", true, ""},
      {"call Probe.Interstitial\nexpect interstitials 2", false, "1"},
      // Analytics events.
      {"call Probe.Event Won\nexpect event Won", true, ""},
      {"expect event Won", false, "0 times"},
      {"call Probe.Event Won\ncall Probe.Event Won\nexpect event Won 1", false, "2 times"},
      {"call Probe.Event Lost\nexpect event Won 0", true, ""},
      // The heads-up display shows a text for its showSeconds (1), then nothing.
      {"expect hud \"\"", true, ""},
      {"call HudDisplay.ShowText \"Health is Full\"\nexpect hud \"Health is Full\"", true, ""},
      {"call HudDisplay.ShowText Hi\nexpect hud Bye", false, "\"Hi\""},
      {"call HudDisplay.ShowText Hi\nadvance 0.5\nexpect hud Hi", true, ""},
      {"call HudDisplay.ShowText Hi\nadvance 1.1\nexpect hud \"\"", true, ""},
      {"load Other\nexpect hud \"\"", false, "no HeroInput in the loaded scenes"},
      // Virtual buttons.
      {"expect button LT up", true, ""},
      {"call Probe.Press LT\nexpect button LT down", true, ""},
      {"call Probe.Press LT\ncall Probe.Release LT\nexpect button LT down", false, "up"},
      {"call Probe.Press RT\nexpect button LT down", false, "up"},
      // Widgets.
      {"expect scale Controls/Bar 0.2509", true, ""},
      {"expect scale Controls/Bar 0.3", false, "0.25"},
      {"expect scale Controls/Gauge 1", false, "no object \"Controls/Gauge\" in the loaded scenes"},
      {"expect interactable Controls/Aim false", true, ""},
      {"expect interactable Controls/Aim true", false, "false"},
      {"expect interactable Controls/Bar true", false, "no Button on \"Controls/Bar\""},
      // The inventory: grants equip in the weapon hand (area 0).
      {"expect item 21 0", true, ""},
      {"call Probe.Grant 21\ncall Probe.Grant 21\nexpect item 21 2", true, ""},
      {"call Probe.Grant 21\nexpect item 21 3", false, "1"},
      {"call Probe.Grant 29\nexpect item 21 1", false, "0"},
      {"expect equipped 0 none", true, ""},
      {"call Probe.Grant 21\nexpect equipped 0 21", true, ""},
      {"call Probe.Grant 21\nexpect equipped 0 none", false, "21"},
      {"call Probe.Grant 21\nexpect equipped 1 21", false, "none"},
      {"load Other\nexpect item 21 0", false, "no ItemManager in the loaded scenes"},
      // Whether the first component of a kind is enabled.
      {"expect enabled HeroController true", true, ""},
      {"call Probe.FreezeHero\nexpect enabled HeroController false", true, ""},
      {"call Probe.FreezeHero\nexpect enabled HeroInput false", false, "true"},
      {"expect enabled Toggle true", false, "no Toggle in the loaded scenes"},
      // The class-wide flags: mounting reaches the loadout through the horse's onMount.
      {riding("expect flag mount false"), true, ""},
      {riding("mount\nexpect flag mount true"), true, ""},
      {riding("mount\ndismount\nexpect flag mount true"), false, "false"},
      {riding("water enter hero\nexpect flag swimming true"), true, ""},
      {riding("water enter hero\nwater leave hero\nexpect flag swimming true"), false, "false"},
      {riding("water enter horse\nexpect flag swimming true"), true, ""},
      {riding("water enter horse\nwater leave horse\nexpect flag swimming false"), true, ""},
      // Layers, by number or by the project's name; riding moves the water's.
      {riding("expect layer Water Triggers"), true, ""},
      {riding("expect layer Water 8"), true, ""},
      {riding("mount\nexpect layer Water Water"), true, ""},
      {riding("expect layer Water Water"), false, "8 (Triggers)"},
      {riding("mount\nexpect layer Water 8"), false, "4 (Water)"},
      {riding("expect layer Horse 3"), false, "0 (Default)"},
      {riding("expect layer Lake 4"), false, "no object \"Lake\" in the loaded scenes"},
      // The switch button's picture follows the weapon in hand.
      {riding("expect picture Controls/Switch start_icon"), true, ""},
      {riding("tap Controls/Switch\nexpect picture Controls/Switch bow_icon"), true, ""},
      {riding("tap Controls/Switch\nexpect picture Controls/Switch start_icon"), false,
       "\"bow_icon\""},
      {riding("expect picture Horse x"), false, "no Image on \"Horse\""},
      // Dismounting restarts both bows' animators.
      {riding("expect rebinds Hero/Bow 0"), true, ""},
      {riding("mount\ndismount\nexpect rebinds Hero/Bow 1"), true, ""},
      {riding("mount\ndismount\nexpect rebinds Horse/MountedBow 2"), false, "1 times"},
      {riding("expect rebinds Horse 0"), false, "no Animator on \"Horse\""},
      // Footsteps are skipped while riding.
      {riding("footstep 3\nexpect footsteps played 3"), true, ""},
      {riding("mount\nfootstep 2\nexpect footsteps skipped 2"), true, ""},
      {riding("mount\nfootstep\nexpect footsteps played 1"), false, "0"},
      {"expect footsteps played 0", false, "no FootstepEffects in the loaded scenes"},
      // Leaving the water on foot spawns the effect and raises onGoingUnderWater.
      {riding("water enter hero\nwater leave hero\nexpect leavewater 1"), true, ""},
      {riding("water enter hero\nwater leave hero\nexpect log clicked 1"), true, ""},
      {riding("mount\nwater enter hero\nwater leave hero\nexpect leavewater 1"), false, "0"},
      {"expect leavewater 0", false, "no SwimmingAction in the loaded scenes"},
  };
  // Arena is loaded for every case, also for those that go on to load Riding or Other.
  checkExpectations("Arena", cases);
}

// A step's note must come before the events it sets off, so a reader can tell cause from effect.
// "reward decline" comes even before the session start, because it does not need a running game
// and "load" is what starts one. Killing the wolf raises the hit event and then the death event,
// so "clicked" precedes "died".
TEST_F(ScenarioRunnerTest, LevelPlayStepsAreNotedBeforeWhatTheyCause) {
  const RunRecord r =
      run("reward decline\n"
          "load Arena\n"
          "hero damage 30\n"
          "hero health 12.5\n"
          "hit Enemies/Wolf 20\n"
          "kill Wolf\n"
          "hit Enemies/Sleeping 5\n"
          "kill Enemies/Sleeping\n");
  EXPECT_EQ(r.result.abortedBy, "");
  const std::vector<std::string> expected = {
      "[   0.000] reward decline",
      "[   0.000] session start",
      "[   0.000] scene Arena",
      "[   0.000] hero damage 30",
      "[   0.000] hero health 12.5",
      "[   0.000] hit Enemies/Wolf 20",
      "[   0.000] debug clicked",
      "[   0.000] kill Wolf",
      "[   0.000] debug clicked",
      "[   0.000] debug died",
      // A hidden object is out of play, as for taps.
      "[   0.000] hit Enemies/Sleeping 5 ignored: hidden",
      "[   0.000] kill Enemies/Sleeping ignored: hidden",
      "[   0.000] session end",
  };
  EXPECT_EQ(r.timeline, expected);
}

// Covers each riding step both when it applies and when it does not. Mounting twice, dismounting
// on foot, or entering or leaving the water twice is noted as ignored and does not end the run.
// The first "frame" lets the components start, which is why the stamps read 0.017.
TEST_F(ScenarioRunnerTest, RidingStepsAreNotedBeforeWhatTheyCause) {
  const RunRecord r =
      run("load Riding\n"
          "frame\n"
          "mount\n"
          "mount\n"
          "footstep 2\n"
          "water enter horse\n"
          "water leave horse\n"
          "dismount\n"
          "dismount\n"
          "water enter hero\n"
          "water enter hero\n"
          "water leave hero\n"
          "water leave hero\n"
          "footstep\n");
  EXPECT_EQ(r.result.abortedBy, "");
  // From the first step on, without what the loadout does with the items.
  std::vector<std::string> steps;
  // Stays true once the first mount step has been seen. The "] " matters: the event line "horse
  // Horse mount" also ends in "mount".
  bool started = false;
  for (const std::string& line : r.timeline) {
    started = started || line.ends_with("] mount");
    // The flag is updated before this test, so the mount step itself is kept. Item lines are left
    // out, which keeps the list below independent of the loadout.
    if (started && line.find("] items ") == std::string::npos) steps.push_back(line);
  }
  // On dismounting, the horse's event comes first, then each bow's animator goes off, on and is
  // rebound, one bow after the other. The footsteps taken while riding leave no step event, but
  // the one on foot at the end does. Leaving the water on foot notes the effect before the event
  // that logs "clicked".
  const std::vector<std::string> expected = {
      "[   0.017] mount",
      "[   0.017] horse Horse mount",
      "[   0.017] mount ignored: already mounted",
      "[   0.017] footstep 2",  // skipped while riding
      "[   0.017] water enter horse",
      "[   0.017] horse Horse enter water",
      "[   0.017] water leave horse",
      "[   0.017] horse Horse leave water",
      "[   0.017] dismount",
      "[   0.017] horse Horse dismount",
      "[   0.017] animator Bow disabled",
      "[   0.017] animator Bow enabled",
      "[   0.017] animator Bow rebind",
      "[   0.017] animator MountedBow disabled",
      "[   0.017] animator MountedBow enabled",
      "[   0.017] animator MountedBow rebind",
      "[   0.017] dismount ignored: not mounted",
      "[   0.017] water enter hero",
      "[   0.017] swim Hero enter water",
      "[   0.017] water enter hero ignored: already in water",
      "[   0.017] water leave hero",
      "[   0.017] swim Hero leave water",
      "[   0.017] swim Hero leave-water effect",
      "[   0.017] debug clicked",
      "[   0.017] water leave hero ignored: not in water",
      "[   0.017] footstep",
      "[   0.017] footsteps Hero step",
      "[   0.017] session end",
  };
  EXPECT_EQ(steps, expected);
}

// The choice made before the first session also decides the video of the second one, and "reward
// grant" then changes it without a restart. Each advance of 1.5 s is longer than the second a
// video lasts, so the answer has arrived before the next step looks for it.
TEST_F(ScenarioRunnerTest, TheRewardChoiceHoldsForEverySessionUntilChanged) {
  // Videos are watched for a second of real time before the network answers.
  const RunRecord r =
      run("reward decline\n"  // before the game starts
          "load Arena\n"
          "call Probe.Rewarded\n"
          "advance 1.5\n"
          "quit\n"
          "load Arena\n"
          "call Probe.Rewarded\n"
          "advance 1.5\n"
          "expect log rewarded 0\n"
          "reward grant\n"  // while the game runs
          "call Probe.Rewarded\n"
          "advance 1.5\n"
          "expect log rewarded 1\n");
  EXPECT_EQ(r.result.failures, std::vector<std::string>{});
  EXPECT_EQ(r.result.passed, 2);
  // Adds the "] " itself, so callers pass just the event text and the stamp is ignored.
  auto count = [&](const std::string& line) {
    return std::count_if(r.timeline.begin(), r.timeline.end(),
                         [&](const std::string& l) { return l.ends_with("] " + line); });
  };
  // One declined video in each session, then a single granted one after the change.
  EXPECT_EQ(count("ads ShowRewardedVideo (network will decline)"), 2);
  EXPECT_EQ(count("ads reward declined"), 2);
  EXPECT_EQ(count("ads ShowRewardedVideo (network will grant)"), 1);
  EXPECT_EQ(count("ads reward granted"), 1);
}

// A scripted run's device never comes from the machine: English, 4096 MB and
// a 16:9 screen unless the script chooses, and a choice holds for every
// later session of the run.
TEST_F(ScenarioRunnerTest, TheScriptedDeviceIsFixedUntilTheScriptChangesIt) {
  // Each call to Probe.Device logs language, memory and aspect ratio: 16:9 gives 1.778 and 1024 x
  // 768 gives 1.333. In the second session only the language was set again, so memory 6000 and the
  // 1.333 screen must come from the first. The language given as 42 is reported as Unknown. The
  // count of 1 after each text shows that no combination was logged twice.
  const RunRecord r =
      run("load Arena\n"
          "call Probe.Device\n"
          "device language Turkish\n"  // while the game runs
          "device memory 6000\n"
          "device screen 1024 768\n"
          "call Probe.Device\n"
          "quit\n"
          "device language 42\n"  // before the next session
          "load Arena\n"
          "call Probe.Device\n"
          "expect log \"device English 4096 1.778\" 1\n"
          "expect log \"device Turkish 6000 1.333\" 1\n"
          "expect log \"device Unknown 6000 1.333\" 1\n");
  EXPECT_EQ(r.result.failures, std::vector<std::string>{});
  EXPECT_EQ(r.result.passed, 3);
  EXPECT_TRUE(r.has("device language Turkish"));
  // The note joins width and height with an "x", although the script gives them as two arguments.
  EXPECT_TRUE(r.has("device screen 1024x768"));
}

// Totals and states behave differently across "quit". The interstitial and the event of the first
// session still count in the second and go from 1 to 2, while the shown banner and the pressed
// button are back to hidden and up.
TEST_F(ScenarioRunnerTest, AdsAndEventsCountSinceTheRunBeganAcrossSessions) {
  const RunRecord r =
      run("load Arena\n"
          "call Probe.Interstitial\n"
          "call Probe.Event Won\n"
          "call Probe.Banner\n"
          "call Probe.Press LT\n"
          "quit\n"
          "load Arena\n"
          "expect interstitials 1\n"
          "expect event Won 1\n"
          "expect banner hidden\n"  // states belong to the session
          "expect button LT up\n"
          "call Probe.Interstitial\n"
          "call Probe.Event Won\n"
          "expect interstitials 2\n"
          "expect event Won 2\n");
  EXPECT_EQ(r.result.failures, std::vector<std::string>{});
  EXPECT_EQ(r.result.passed, 6);
}

TEST_F(ScenarioRunnerTest, AFolderHeldByAnotherGameStopsTheRunWithAClearError) {
  Log log;
  std::string error;
  // Held until the end of the test, so the run finds the folder taken. The script must not ask for
  // a fresh save folder, or there would be no conflict.
  auto holder = SaveContainer::open(SaveOptions{saves.path(), {}}, log, error);
  ASSERT_TRUE(holder) << error;
  const RunRecord r = run("set plain K 1\nexpect plain K 1\n");
  EXPECT_EQ(r.result.exitCode(), 1);
  EXPECT_EQ(r.result.abortedBy.rfind("t.txt:1: set plain K 1: the game cannot start: ", 0), 0u);
  EXPECT_NE(r.result.abortedBy.find("in use"), std::string::npos) << r.result.abortedBy;
  // The refused run left nothing behind in the holder's store.
  EXPECT_EQ(holder->plain().get("K"), 0);
}

// Another process holding a write transaction on the save file: saves fail
// after a short wait, and so does the orderly end.
TEST_F(ScenarioRunnerTest, WritesThatCouldNotBeSavedAreCountedAndEndTheRunWithCodeThree) {
  struct Case {
    std::string script;
    // Lost writes are counted per key and store, summed over the sessions of the run.
    std::size_t lost;
    int passed;
    std::string summary;
  };
  // In the first case K and P are lost, which makes 2 although there were three "set" steps. Its
  // expectation still passes, because the running game keeps the value it could not save. The last
  // case also has a failed expectation, yet its exit code is 3 and not 1: lost progress outranks
  // it.
  const std::vector<Case> cases = {
      // A key written twice is one write; both stores count.
      {"set plain K 1\nset plain K 2\nset protected P 3\nsave\nexpect plain K 2\n", 2, 1,
       "scenario: 1 passed, 0 failed; progress not saved: 2 writes lost"},
      // Each session that ends unsaved loses its own.
      {"set plain A 1\nquit\nset plain B 1\n", 2, 0,
       "scenario: 0 passed, 0 failed; progress not saved: 2 writes lost"},
      {"set plain A 1\nexpect plain A 2\n", 1, 0,
       "scenario: 0 passed, 1 failed; progress not saved: 1 write lost"},
  };
  // Every write of the save file fails once the game has opened it (opening
  // an existing file writes nothing).
  test_support::FaultVfs faults;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    {
      Log log;
      std::string error;
      // Creates the save file through the normal file layer. The container is a temporary and is
      // gone after this statement, so the folder is free again for the run.
      ASSERT_TRUE(SaveContainer::open(SaveOptions{saves.path(), {}}, log, error)) << error;
    }
    faults.reset();
    // Armed anew for each case. The failure starts with the first write and lasts until heal(), so
    // neither a "save" step nor the commit at the session's end can get through.
    faults.failAt(1, {test_support::FileCall::Write}, /*untilHealed=*/true);
    // The failing file layer is reached by its name, so the containers opened in this test without
    // that name are not affected.
    const RunRecord r = run(c.script, faults.name());
    EXPECT_EQ(r.result.lostWrites, c.lost);
    EXPECT_EQ(r.result.passed, c.passed);
    EXPECT_EQ(r.result.exitCode(), 3);
    EXPECT_EQ(r.result.summary(), c.summary);
    EXPECT_TRUE(r.has("] session end: progress not saved"));
    faults.heal();
    Log log;
    std::string error;
    auto container = SaveContainer::open(SaveOptions{saves.path(), {}}, log, error);
    ASSERT_TRUE(container) << error;
    // A key that was not stored reads as 0, and the scripts set only positive values, so the sum
    // is 0 only if neither key reached the file.
    EXPECT_EQ(container->plain().get("A") + container->plain().get("K"), 0);  // indeed lost
  }
  // Once the file is free again, the same writes are saved and the run ends well.
  const RunRecord r = run("set plain K 1\nsave\n");
  EXPECT_EQ(r.result.lostWrites, 0u);
  EXPECT_EQ(r.result.exitCode(), 0);
  EXPECT_EQ(r.result.summary(), "scenario: 0 passed, 0 failed");
}

// The last line says how the run ended, and the exit code says the worst of it.
TEST(RunResultTest, SummaryAndExitCodeSayHowTheRunEnded) {
  struct Case {
    RunResult result;
    std::string summary;
    int exitCode;
  };
  // Builds a result from the values the table varies. A result with lost writes also gets one
  // unsaved session, so the two fields agree.
  auto result = [](int passed, int failed, std::string aborted, int signal, std::size_t lost) {
    RunResult r;
    r.passed = passed;
    r.failed = failed;
    r.abortedBy = std::move(aborted);
    r.stopSignal = signal;
    r.lostWrites = lost;
    r.unsavedSessions = lost > 0 ? 1 : 0;
    return r;
  };
  // The summary keeps a fixed order: counts, then what stopped the run, then lost progress, with
  // "write" or "writes" by number. A failed expectation or an abort gives 1. A signal gives 128
  // plus its number, so 15 becomes 143, 2 becomes 130 and 1 becomes 129. Lost writes give 3
  // whatever else happened, as the last two cases show for a signal and for failures with an
  // abort.
  const std::vector<Case> cases = {
      {result(3, 0, "", 0, 0), "scenario: 3 passed, 0 failed", 0},
      {result(3, 1, "", 0, 0), "scenario: 3 passed, 1 failed", 1},
      {result(1, 0, "t.txt:4: tap Nope: no object \"Nope\" in the loaded scenes", 0, 0),
       "scenario: 1 passed, 0 failed; stopped at t.txt:4: tap Nope: no object \"Nope\" in the "
       "loaded scenes",
       1},
      {result(0, 0, "", 15, 0), "scenario: 0 passed, 0 failed; stopped by SIGTERM", 143},
      {result(0, 0, "", 2, 0), "scenario: 0 passed, 0 failed; stopped by SIGINT", 130},
      {result(0, 0, "", 1, 0), "scenario: 0 passed, 0 failed; stopped by SIGHUP", 129},
      {result(0, 0, "", 15, 1),
       "scenario: 0 passed, 0 failed; stopped by SIGTERM; progress not saved: 1 write lost", 3},
      {result(0, 2, "t.txt:9: mount: no HorseMount in the loaded scenes", 0, 4),
       "scenario: 0 passed, 2 failed; stopped at t.txt:9: mount: no HorseMount in the loaded "
       "scenes; progress not saved: 4 writes lost",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.summary);
    EXPECT_EQ(c.result.summary(), c.summary);
    EXPECT_EQ(c.result.exitCode(), c.exitCode);
  }
}

}  // namespace
}  // namespace tervanel
