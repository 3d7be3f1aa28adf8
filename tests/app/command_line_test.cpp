// The built command, run as a child process: usage, exit codes, and an
// orderly end on SIGTERM.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/play_session.h"
#include "app_test_support.h"
#include "engine/core/store/save_container.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

using app_test::Child;
using app_test::TempDir;
using app_test::writeFile;

// Each test starts from its own three folders and a content folder holding a single scene, Title.
// tervanel() runs one child to its end and keeps it, and out() and err() then read that child.
// Tests that must act on a child while it runs build their own Child instead.
class CommandLineTest : public ::testing::Test {
 protected:
  // The only content a test has unless it adds more, so the summaries count from it: "1 scene" as
  // it stands, "2 scenes" once a test writes Yard.json or makes Folder.json.
  CommandLineTest() {
    writeFile(content / "scenes/Title.json", R"({"objects": [
      {"name": "Caption", "components": [{"kind": "Text", "fields": {"text": "Hello"}}]}]})");
  }

  // Runs tervanel to its end; the exit code.
  int tervanel(const std::vector<std::string>& args) {
    // Replaces the child of the run before, so out() and err() speak of the latest run only; a
    // test that needs an earlier run's output must check or copy it before calling again.
    child_ = std::make_unique<Child>(args, work.path());
    return child_->wait();
  }
  // The same with files limited to `bytes`: a write beyond fails as on a full disk.
  int tervanelWithFileSizeLimit(const std::vector<std::string>& args, rlim_t bytes) {
    rlimit own{};
    getrlimit(RLIMIT_FSIZE, &own);
    // Copied so that the hard limit stays as it was: an unprivileged process may lower its hard
    // limit but not raise it again, and only the soft limit can be put back below.
    rlimit limited = own;
    limited.rlim_cur = bytes;
    // The child inherits the limit; this process has it only while starting it.
    setrlimit(RLIMIT_FSIZE, &limited);
    child_ = std::make_unique<Child>(args, work.path());
    // Put back before the wait, so that this process's own writes are not cut short while the
    // child runs. The child keeps the limit it was started with.
    setrlimit(RLIMIT_FSIZE, &own);
    return child_->wait();
  }
  // Valid only after tervanel() or tervanelWithFileSizeLimit() has run; before that child_ is
  // null.
  std::string out() const { return child_->out(); }
  std::string err() const { return child_->err(); }

  TempDir work;
  TempDir content;
  TempDir saves;

 private:
  // Declared after the folders, so it is destroyed before them.
  std::unique_ptr<Child> child_;
};

TEST_F(CommandLineTest, BadUsageExitsTwoWithUsageAndHelpExitsZero) {
  // One command line, the exit code it must give, and a piece of text to find in what it prints.
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string said;  // on stderr when failing, on stdout for help
  };
  const std::vector<Case> cases = {
      {{}, 2, "Usage: tervanel [OPTIONS] SUBCOMMAND"},
      {{"fly"}, 2, "Usage: tervanel"},
      {{"run"}, 2, "SCRIPT is required"},
      {{"run", "x.txt", "--speed", "2"}, 2, "Usage: tervanel run [OPTIONS] SCRIPT"},
      {{"run", "x.txt", "--seed", "-1"}, 2, "--seed"},
      {{"check", "extra"}, 2, "Usage: tervanel check"},
      {{"run", "--help"}, 0, "expect haskey protected KEY true|false"},
      {{"run", "--help"}, 0, "A failed expectation is reported at the end and the run goes on"},
      {{"run", "--help"}, 0, "  3          progress not saved"},
      {{"run", "--help"}, 0, "relative to the script's folder"},
      {{"check", "--help"}, 0, "--content"},
      {{"bake", "--help"}, 0, "--check"},
      {{"bake", "extra"}, 2, "Usage: tervanel bake"},
      {{"--version"}, 0, "tervanel 1.0.0 (commit "},
  };
  for (const Case& c : cases) {
    // The expectations do not end the test, so the arguments are added to each failure to tell
    // which row it came from.
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(tervanel(c.args), c.exitCode);
    // The expected code picks the stream: {"run"} expects 2, so "SCRIPT is required" is looked for
    // on stderr, while {"run", "--help"} expects 0 and is looked for on stdout.
    EXPECT_NE((c.exitCode == 0 ? out() : err()).find(c.said), std::string::npos) << out() << err();
  }
}

TEST_F(CommandLineTest, UnknownWordsAndOptionsAreNamedWithTheNearestOnes) {
  struct Case {
    std::vector<std::string> args;
    std::string said;     // on stderr, with the usage
    std::string notSaid;  // the script is not to blame
  };
  // A suggestion is expected only for a near miss: "chek" brings up check, while "fly", "-q" and
  // "--verbose" are named without one. An option given as --save-dri=s is named without its value.
  const std::vector<Case> cases = {
      {{"runn", "x.txt"}, "tervanel: unknown command \"runn\" (did you mean run?)\n", ""},
      {{"chek"}, "tervanel: unknown command \"chek\" (did you mean check?)\n", ""},
      {{"fly"}, "tervanel: unknown command \"fly\"\n", ""},
      {{"run", "--sed", "3", "x.txt"},
       "tervanel run: unknown option \"--sed\" (did you mean --seed?)\n",
       "x.txt"},
      {{"run", "x.txt", "--quite"},
       "tervanel run: unknown option \"--quite\" (did you mean --quiet?)\n",
       "x.txt"},
      {{"run", "--save-dri=s", "x.txt"},
       "tervanel run: unknown option \"--save-dri\" (did you mean --save-dir?)\n",
       "x.txt"},
      {{"run", "-q", "x.txt"}, "tervanel run: unknown option \"-q\"\n", "x.txt"},
      {{"check", "--contnet", "c"},
       "tervanel check: unknown option \"--contnet\" (did you mean --content?)\n",
       ""},
      {{"--verbose", "run"}, "tervanel: unknown option \"--verbose\"\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    EXPECT_EQ(tervanel(c.args), 2);
    // rfind with position 0 matches only at the very start, so the message must be the first thing
    // on stderr; the usage checked next may follow anywhere after it.
    EXPECT_EQ(err().rfind(c.said, 0), 0u) << err();
    EXPECT_NE(err().find("Usage: tervanel"), std::string::npos) << err();
    // An empty notSaid means nothing to rule out. The guard is needed because find("") returns 0,
    // never npos, so those rows would fail.
    if (!c.notSaid.empty()) {
      EXPECT_EQ(err().find(c.notSaid), std::string::npos) << err();
    }
  }
}

// A build folder's binary has nothing installed beside it, so it uses the
// source tree's content, and says so.
TEST_F(CommandLineTest, HelpNamesTheContentFolderItWillUse) {
  // Each subcommand that takes content must give the same answer in its help.
  for (const char* command : {"run", "play", "check", "bake"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(tervanel({command, "--help"}), 0);
    // Without quotes TERVANEL_CONTENT_DIR is a macro giving the path built into this test; in
    // quotes, two lines below, it is the word itself that the help must mention.
    EXPECT_NE(out().find(std::string("else ") + TERVANEL_CONTENT_DIR + ")"), std::string::npos)
        << out();
    EXPECT_NE(out().find("TERVANEL_CONTENT_DIR"), std::string::npos) << out();
  }
}

TEST_F(CommandLineTest, AnUnreadableScriptGivesTheSystemsReason) {
  // Written before its permissions are taken away, since afterwards an ordinary user could not
  // open it for writing either.
  writeFile(work / "locked.txt", "frame\n");
  std::filesystem::permissions(work / "locked.txt", std::filesystem::perms::none);
  struct Case {
    std::filesystem::path script;
    std::string reason;
  };
  // Not const, because the row for the locked file is added only where it can hold.
  std::vector<Case> cases = {
      {work / "missing.txt", "No such file or directory"},
      {work.path(), "Is a directory"},
  };
  if (::geteuid() != 0) {  // the superuser reads any file
    cases.push_back({work / "locked.txt", "Permission denied"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script.string());
    EXPECT_EQ(tervanel({"run", c.script.string(), "--content", content.path().string()}), 2);
    // Compared whole, so stderr must hold this one line and no usage text: the command line was
    // well formed, only the file could not be read.
    EXPECT_EQ(err(),
              "tervanel: cannot read the script " + c.script.string() + ": " + c.reason + "\n");
  }
}

TEST_F(CommandLineTest, AFaultyScriptRunsNothingAndExitsTwo) {
  writeFile(work / "bad.txt", "set plain K 1\nframe many\n");
  EXPECT_EQ(tervanel({"run", (work / "bad.txt").string(), "--content", content.path().string(),
                      "--save-dir", (saves / "s").string()}),
            2);
  EXPECT_NE(
      err().find((work / "bad.txt").string() +
                 ":2: \"many\" is not a whole number from 1 to 10000000; expected: frame [N]"),
      std::string::npos)
      << err();
  // Nothing made this folder beforehand, so its absence shows that the run did not get as far as
  // opening its saves.
  EXPECT_FALSE(std::filesystem::exists(saves / "s"));
}

TEST_F(CommandLineTest, ARunPrintsItsTimelineFailuresAndCount) {
  const std::string script = (work / "title.txt").string();
  writeFile(work / "title.txt",
            "load Title\nexpect text Caption \"Hello\"\nexpect text Caption \"Bye\"\n");
  const std::vector<std::string> args = {
      "run", script, "--content", content.path().string(), "--save-dir", saves.path().string()};
  EXPECT_EQ(tervanel(args), 1);
  EXPECT_NE(out().find("[   0.000] scene Title\n"), std::string::npos) << out();
  EXPECT_NE(out().find("scenario: 1 passed, 1 failed\n"), std::string::npos) << out();
  EXPECT_NE(err().find(script + ":3: expect text Caption \"Bye\": expected \"Bye\", actual "
                                "\"Hello\""),
            std::string::npos)
      << err();

  std::vector<std::string> quiet = args;
  quiet.push_back("--quiet");
  EXPECT_EQ(tervanel(quiet), 1);
  // Compared whole: with --quiet the timeline is gone from stdout and only the count is left.
  EXPECT_EQ(out(), "scenario: 1 passed, 1 failed\n");
}

TEST_F(CommandLineTest, ASecondGameOnTheSameSaveFolderIsRefused) {
  Log log;
  std::string error;
  // Must stay alive until the child has ended, since it is this process's hold on the folder that
  // the child runs into.
  auto holder = SaveContainer::open(SaveOptions{saves.path(), {}}, log, error);
  ASSERT_TRUE(holder) << error;
  writeFile(work / "set.txt", "set plain K 1\n");
  EXPECT_EQ(tervanel({"run", (work / "set.txt").string(), "--content", content.path().string(),
                      "--save-dir", saves.path().string()}),
            1);
  EXPECT_NE(err().find("is in use by another running copy of the game"), std::string::npos)
      << err();
}

// Runs far longer than any test waits: the signal comes between frames of one
// long step, whichever step it is.
// SIGHUP (a closed terminal) ends the run as SIGTERM does.
TEST_F(CommandLineTest, SigtermOrSighupDuringARunCommitsPendingWritesAndExits128PlusTheSignal) {
  // A single frame line takes at most 10000000, the bound named in the fault text of the faulty
  // script test, so length comes from repeating it: 1000 lines make 10000000000 frames.
  auto repeated = [](const std::string& line) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += line;
    return text;
  };
  const std::vector<std::string> scripts = {
      "set plain K 5\n" + repeated("frame 10000000\n"),
      "set plain K 5\nframetime 0.001\n" + repeated("advance 86400\n"),
  };
  struct Stop {
    int signal;
    std::string name;
  };
  // Two signals with two scripts make four runs, so both kinds of long step are stopped by both
  // signals.
  for (const Stop& stop : {Stop{SIGTERM, "SIGTERM"}, Stop{SIGHUP, "SIGHUP"}})
  for (const std::string& script : scripts) {
    SCOPED_TRACE(stop.name + ": " + script.substr(0, 40));
    // A new folder for each run, so that the K read back at the end can only come from this run
    // and not from the one before.
    TempDir folder;
    writeFile(work / "long.txt", script);
    // Started directly, as tervanel() would wait for an end that comes only with the signal.
    Child child({"run", (work / "long.txt").string(), "--content", content.path().string(),
                 "--save-dir", folder.path().string()},
                work.path());
    // Waiting for this line makes sure that the script has passed its first step, so there is a
    // write to save and the signal falls into the long steps.
    ASSERT_TRUE(child.waitForOutput("store plain K = 5\n")) << child.err();
    child.signal(stop.signal);
    // 128 + 15 = 143 for SIGTERM and 128 + 1 = 129 for SIGHUP on Linux, the shell's convention for
    // a process ended by a signal.
    EXPECT_EQ(child.wait(), 128 + stop.signal);
    EXPECT_NE(child.out().find("] session end\n"), std::string::npos) << child.out();
    // The scripts hold no expect lines, so both counts are 0; the reason for the stop must close
    // the output.
    EXPECT_TRUE(child.out().ends_with("scenario: 0 passed, 0 failed; stopped by " + stop.name + "\n"))
        << child.out();
    EXPECT_NE(child.err().find("stopped by " + stop.name), std::string::npos) << child.err();
    Log log;
    std::string error;
    // Opened only after the wait, because a folder still held by the running child would be
    // refused. Reading the value from disk proves more than the printed store line does.
    auto container = SaveContainer::open(SaveOptions{folder.path(), {}}, log, error);
    ASSERT_TRUE(container) << error;
    EXPECT_EQ(container->plain().get("K"), 5);
  }
}

// Closing the terminal of a window session: the first run's writes are
// saved and the game ends in order with 129.
TEST_F(CommandLineTest, SighupDuringAWindowSessionSavesTheFirstRunsWrites) {
  // The child inherits these, so it needs neither a screen nor a sound device. They stay set in
  // this process afterwards, which is why the test of a silent display clears SDL_VIDEODRIVER
  // first.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir folder;
  Child child({"play", "--save-dir", folder.path().string()}, work.path());
  // The menu's first frame writes the first run's keys, the protected last.
  ASSERT_TRUE(child.waitForOutput("store protected CurrentArrow = 50\n")) << child.err();
  child.signal(SIGHUP);
  EXPECT_EQ(child.wait(), 128 + SIGHUP);
  EXPECT_NE(child.out().find("] session end\n"), std::string::npos) << child.out();

  Log log;
  std::string error;
  auto container = SaveContainer::open(SaveOptions{folder.path(), {}}, log, error);
  ASSERT_TRUE(container) << error;
  int checked = 0;
  // Takes the child's own timeline as the list of what must be saved, so the test need not know
  // the keys or values of a first run. A key stored twice with different values would fail here,
  // as the container holds only the last.
  std::istringstream lines(child.out());
  for (std::string line; std::getline(lines, line);) {
    const auto at = line.find("] store plain ");
    if (at == std::string::npos) continue;
    // 14 is the length of "] store plain ", so from "[   0.000] store plain K = 5" the words left
    // are K, = and 5.
    std::istringstream words(line.substr(at + 14));
    std::string key, equals;
    int value = 0;
    words >> key >> equals >> value;
    EXPECT_EQ(container->plain().get(key), value) << key;
    ++checked;
  }
  // Without this the loop would pass even if no line matched, for instance after a change to the
  // timeline's wording.
  EXPECT_GT(checked, 10);
}

// A window session recorded until SIGTERM: the recording is put in place as
// the game ends in order, and replays, with the window's real frame lengths,
// to the timeline the window printed.
TEST_F(CommandLineTest, ARecordingEndedBySigtermReplaysToTheWindowsTimeline) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir folder;
  const std::filesystem::path file = work / "session.txt";
  Child child({"play", "--save-dir", folder.path().string(), "--record", file.string()},
              work.path());
  ASSERT_TRUE(child.waitForOutput("store protected CurrentArrow = 50\n")) << child.err();
  child.signal(SIGTERM);
  EXPECT_EQ(child.wait(), 128 + SIGTERM);
  // The .part name must be gone once the game has ended; only the final name may be left.
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
  ASSERT_TRUE(SessionRecording::isRecording(file)) << child.err();
  EXPECT_NE(child.out().find("the session is recorded in " + file.string()), std::string::npos)
      << child.out();

  // Keeps the lines that start with "[", the timestamped events, and drops the rest, such as the
  // note about the recording and the closing scenario line, which differ between a window and a
  // replay.
  auto timeline = [](const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("[")) lines.push_back(line);
    }
    return lines;
  };
  // Given nothing but the recording: no content folder and no save folder.
  EXPECT_EQ(tervanel({"run", file.string()}), 0) << err();
  const std::vector<std::string> window = timeline(child.out());
  // Two empty timelines would be equal too, so the window must have printed more than ten events
  // for the next comparison to mean something.
  EXPECT_GT(window.size(), 10u);
  // The times in brackets are compared as well, so a replay with other frame lengths fails even if
  // the events come in the same order.
  EXPECT_EQ(timeline(out()), window);
}

// --record never writes over a file that is not a recording: one line, exit
// 2, and the file as it was.
TEST_F(CommandLineTest, RecordingOverAFileThatIsNoRecordingIsRefused) {
  const std::filesystem::path notes = work / "notes.txt";
  writeFile(notes, "my notes\n");
  EXPECT_EQ(tervanel({"play", "--save-dir", saves.path().string(), "--record", notes.string()}),
            2);
  EXPECT_EQ(err(), "tervanel play: " + notes.string() +
                       " exists and is not a recording; give --overwrite to replace it, or "
                       "another name\n");
  EXPECT_EQ(app_test::readFile(notes), "my notes\n");
  // The refusal must come before any recording is begun, so no partial file is left beside the
  // notes.
  EXPECT_FALSE(std::filesystem::exists(notes.string() + ".part"));
}

// A display that is named but does not answer is no display: the game says
// so and plays the headless demo instead of an invisible window.
TEST_F(CommandLineTest, ADisplayThatDoesNotAnswerPlaysTheHeadlessDemo) {
  // Looks for a display number with no socket, so that nothing can answer on it: if X90 and X91
  // exist, it settles on 92 and DISPLAY becomes ":92".
  int free = 90;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(free))) ++free;
  const std::string display = ":" + std::to_string(free);
  // Both would lead SDL past the DISPLAY under test: a driver named here would be used as told,
  // and a Wayland display could answer in its place.
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("WAYLAND_DISPLAY");
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Under the sanitizers the child does not check leaks: the video start
  // that finds no server leaves a message bus client behind (our own code's
  // leaks are checked in process by the dummy-driver tests).
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  EXPECT_EQ(tervanel({"play", "--save-dir", saves.path().string()}), 0) << err();
  EXPECT_NE(err().find("no display: the display named by DISPLAY=" + display + " does not answer"),
            std::string::npos)
      << err();
  // The closing scenario line shows that the demo really ran, not just that the game exited with
  // 0.
  EXPECT_NE(out().find("scenario: "), std::string::npos) << out();
}

// The last line says why a run ended badly, with --quiet too.
TEST_F(CommandLineTest, TheLastLineSaysWhereARunStoppedAndWhatWasLost) {
  const std::string script = (work / "stops.txt").string();
  writeFile(work / "stops.txt", "load Title\nset plain K 1\ntap Nowhere\nexpect plain K 1\n");
  const std::vector<std::string> args = {
      "run", script, "--content", content.path().string(), "--save-dir", saves.path().string()};
  const std::string stopped = "scenario: 0 passed, 0 failed; stopped at " + script +
                              ":3: tap Nowhere: no object \"Nowhere\" in the loaded scenes\n";
  EXPECT_EQ(tervanel(args), 1);
  EXPECT_TRUE(out().ends_with(stopped)) << out();
  std::vector<std::string> quiet = args;
  quiet.push_back("--quiet");
  EXPECT_EQ(tervanel(quiet), 1);
  EXPECT_EQ(out(), stopped);

  // The save file exists, and no file may grow past 3000 bytes: opening it
  // writes nothing, every save's log write fails.
  writeFile(work / "saves.txt", "set plain K 2\nsave\n");  // K is 1 already
  // Index 1 is the script's path, right after "run"; the other arguments, --quiet among them, stay
  // the same.
  quiet[1] = (work / "saves.txt").string();
  {
    // The container is a temporary that ends with its statement, so the folder is free again when
    // the child starts. Held any longer, the child would be refused with exit code 1.
    Log log;
    std::string error;
    ASSERT_TRUE(SaveContainer::open(SaveOptions{saves.path(), {}}, log, error)) << error;
  }
  // 3 is kept for progress not saved, as the help says, apart from 1 for a failed or stopped run
  // and 2 for bad usage.
  EXPECT_EQ(tervanelWithFileSizeLimit(quiet, 3000), 3);
  EXPECT_EQ(out(), "scenario: 0 passed, 0 failed; progress not saved: 1 write lost\n");
  EXPECT_NE(err().find("tervanel: progress not saved: 1 write lost"), std::string::npos) << err();
}

TEST_F(CommandLineTest, SavedirIsRelativeToTheScriptsFolder) {
  // The script lies one folder below the one given to the child, so the two possible bases differ:
  // a path taken from work would end up in work/relative-saves instead.
  writeFile(work / "nested/rel.txt", "savedir relative-saves\nset plain K 1\n");
  EXPECT_EQ(
      tervanel({"run", (work / "nested/rel.txt").string(), "--content", content.path().string()}),
      0)
      << err();
  EXPECT_TRUE(std::filesystem::exists(work / "nested/relative-saves/progress.db"));
}

TEST_F(CommandLineTest, CheckReportsFaultsAndExitsOne) {
  EXPECT_EQ(tervanel({"check", "--content", content.path().string()}), 0);
  EXPECT_NE(out().find("check: 1 scene, 0 templates, 0 scenarios: no faults"), std::string::npos)
      << out();
  // A layer must be an integer, so the string "top" is one fault, reported with its JSON path.
  writeFile(content / "scenes/Broken.json", R"({"objects": [{"name": "A", "layer": "top"}]})");
  EXPECT_EQ(tervanel({"check", "--content", content.path().string()}), 1);
  EXPECT_NE(out().find((content / "scenes/Broken.json").string() +
                       ": /objects/0/layer: expected an integer"),
            std::string::npos)
      << out();
  // 2 and not 1: there was no content to check, which is different from content with faults.
  EXPECT_EQ(tervanel({"check", "--content", (content / "missing").string()}), 2);
}

TEST_F(CommandLineTest, BakeWritesTheMeshesAndItsCheckExitsOneWhileOneIsMissing) {
  // Only Yard has a NavigationGround; Title has none, hence 2 scenes but 1 mesh in the summaries.
  writeFile(content / "scenes/Yard.json", R"({"objects": [{"name": "Ground", "components": [
      {"kind": "NavigationGround", "fields": {"size": [12, 1, 12]}}]}]})");
  const std::string folder = content.path().string();
  // Must leave the folder as it is: the plain bake that follows still counts the mesh as written,
  // not unchanged.
  EXPECT_EQ(tervanel({"bake", "--check", "--content", folder}), 1);
  EXPECT_EQ(out(), (content / "scenes/Yard.navmesh").string() +
                       ": missing; tervanel bake writes it\n"
                       "bake --check: 2 scenes, 1 mesh: 0 unchanged: 1 fault\n");
  EXPECT_EQ(tervanel({"bake", "--content", folder}), 0);
  EXPECT_TRUE(out().ends_with("bake: 2 scenes, 1 mesh: 0 unchanged, 1 written, 0 removed: "
                              "no faults\n"))
      << out();
  // The order of the runs matters: this passes only because the bake before it has put the mesh in
  // place.
  EXPECT_EQ(tervanel({"bake", "--check", "--content", folder}), 0);
  EXPECT_EQ(tervanel({"check", "--content", folder}), 0) << out();
}

TEST_F(CommandLineTest, AContentFolderThatCannotServeIsRefusedWithItsCause) {
  writeFile(work / "plain.txt", "not a folder");
  // A link that points to itself can never be resolved, so the system gives up with its error for
  // too many links.
  std::filesystem::create_symlink(work / "loop", work / "loop");
  struct Case {
    std::filesystem::path folder;
    std::string cause;
  };
  const std::vector<Case> cases = {
      {work / "missing", "does not exist"},
      {work / "plain.txt", "is not a folder"},
      {work / "loop", "cannot be reached: Too many levels of symbolic links"},
  };
  writeFile(work / "s.txt", "frame\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.string());
    // One text for check, bake and run: all three must refuse the folder in the same words and
    // with the same code.
    const std::string said =
        "tervanel: the content folder " + c.folder.string() + " " + c.cause + "\n";
    EXPECT_EQ(tervanel({"check", "--content", c.folder.string()}), 2);
    EXPECT_EQ(err(), said);
    EXPECT_EQ(tervanel({"bake", "--content", c.folder.string()}), 2);
    EXPECT_EQ(err(), said);
    EXPECT_EQ(tervanel({"run", (work / "s.txt").string(), "--content", c.folder.string()}), 2);
    EXPECT_EQ(err(), said);
  }
}

TEST_F(CommandLineTest, CheckReportsEveryFileAndTheSummaryWhateverFails) {
  // A folder with a scene's file name is listed as a scene but cannot be read as one.
  std::filesystem::create_directories(content / "scenes/Folder.json");
  writeFile(content / "scenarios/forever.txt", "load Title\nframetime 1e39\nframe\n");
  writeFile(content / "scenarios/fine.txt", "load Title\n");
  EXPECT_EQ(tervanel({"check", "--content", content.path().string()}), 1);
  EXPECT_NE(
      out().find((content / "scenes/Folder.json").string() + ": cannot be read: Is a directory\n"),
      std::string::npos)
      << out();
  EXPECT_NE(out().find((content / "scenarios/forever.txt").string() +
                       ":2: \"1e39\" is not a number of seconds from 0.001 to 1; expected: "
                       "frametime S\n"),
            std::string::npos)
      << out();
  // Title and Folder.json make the 2 scenes, so an unreadable one still counts; forever.txt and
  // fine.txt make the 2 scenarios. Each test file that is broken gives one fault.
  EXPECT_TRUE(out().ends_with("check: 2 scenes, 0 templates, 2 scenarios: 2 faults\n")) << out();
}

}  // namespace
}  // namespace tervanel
