// A window session recorded as a scenario script and replayed headless: the
// replay's timeline is the window's, line for line. Also how the recording
// file is written (never over a file that is not a recording, only put in
// place whole) and the verbs a recording is made of.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <array>
#include <filesystem>
#include <glm/geometric.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/play_session.h"
#include "app/register_all.h"
#include "app/script.h"
#include "app_test_support.h"
#include "engine/core/scenes/content.h"
#include "engine/interface/ui/joystick.h"
#include "game/platform/character.h"
#include "game/platform/registry.h"
#include "tests/app/window_play_fixture.h"

namespace tervanel {
namespace {

using app_test::readFile;
using app_test::writeFile;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The timeline's lines of a command's output (they start with the stamp).
std::vector<std::string> timelineOf(const std::string& output) {
  std::vector<std::string> lines;
  for (const std::string& line : linesOf(output)) {
    if (line.starts_with("[")) lines.push_back(line);
  }
  return lines;
}

constexpr std::int64_t kStickFinger = 1;
constexpr std::int64_t kAttackFinger = 2;

class SessionRecordingTest : public test_support::WindowPlayTest {
 protected:
  void SetUp() override {
    std::string error;
    recording = SessionRecording::create(file(), false, error);
    ASSERT_NE(recording, nullptr) << error;
    echo = &played;
    // The language as a first start finds it: a flag written by the test
    // behind the recorder's back would not replay.
    language.reset();
    // Frames of four lengths in turn, as a real window's vary.
    frameSeconds = [this] {
      static constexpr std::array<float, 4> kLengths{0.0161f, 0.0173f, 0.0158f, 0.0175f};
      return kLengths[frame_++ % kLengths.size()];
    };
  }

  std::filesystem::path file() const { return scripts.path() / "session.txt"; }

  glm::vec2 stickAt() {
    const Joystick* joystick = play->runtime().findFirst<Joystick>().get();
    if (joystick && joystick->mode() == JoystickMode::Fixed) return toWindow(joystick->centre());
    return toWindow({300.0f, 220.0f});
  }

  // The stick pushed all the way towards (x, z) of the world for about
  // `seconds`, as the window fight test runs the hero.
  void run(glm::vec2 towards, float seconds) {
    const Joystick* joystick = play->runtime().findFirst<Joystick>().get();
    ASSERT_NE(joystick, nullptr);
    if (object("Canvas/GorevMenu")) tap(centreOf("Canvas/GorevMenu/CloseButton"));
    const glm::vec2 from = stickAt();
    press(from, kStickFinger);
    frames(1);
    ASSERT_TRUE(joystick->held());
    const glm::vec2 push = glm::normalize(towards) * joystick->travel() * scale().pixelsPerUnit;
    drag(from + glm::vec2(push.x * 0.5f, -push.y * 0.5f), kStickFinger);
    frames(1);
    drag(from + glm::vec2(push.x, -push.y), kStickFinger);
    frames(static_cast<int>(seconds / kFrame + 0.5f));
    lift(from, kStickFinger);
    frames(1);
  }

  bool dead(std::string_view enemy) {
    const SceneObject* found = play->runtime().findObjectAnywhere(enemy).get();
    const HealthComponent* health = found ? found->getComponent<HealthComponent>().get() : nullptr;
    return !health || health->IsDead();
  }

  // A finger held on the attack button until the enemy falls.
  bool fight(std::string_view enemy, float seconds) {
    const glm::vec2 attack = centreOf("Canvas/Controls/Buttons/AttackButton");
    press(attack, kAttackFinger);
    bool fell = false;
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && !fell; ++i) {
      if (!play->step()) break;
      fell = dead(enemy);
    }
    lift(attack, kAttackFinger);
    frames(1);
    return fell;
  }

  std::ostringstream played;
  test_support::TempDir scripts{"tervanel-recording"};

 private:
  std::size_t frame_ = 0;
};

// From the splash through the menu into Level1 by a tap, keys held over
// frames, the joystick dragged along the route to each enemy and the attack
// button held until the level is won; the window closed. The recording then
// replays with `run` to the very timeline the window noted.
TEST_F(SessionRecordingTest, AWonLevelReplaysToTheWindowsTimeline) {
  openGame();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(runUntilScene("Menu", 7.0f));
  tap(centreOf("Canvas/LevelSelect/Level1"));
  ASSERT_TRUE(runUntilScene("Level1", 3.0f));
  ASSERT_TRUE(runUntilLoadingScreenGone(1.5f));

  // A potion at full health (a key that taps a button), and the attack key
  // held for a third of a second.
  keyDown("e");
  keyUp("e");
  frames(1);
  keyDown("space");
  frames(20);
  keyUp("space");
  frames(30);

  struct Leg {
    glm::vec2 towards;
    float seconds;
  };
  struct Enemy {
    const char* path;
    std::vector<Leg> legs;
  };
  const std::vector<Enemy> enemies{
      {"Enemies/Enemy3", {{{1.0f, 0.147f}, 4.2f}}},
      {"Enemies/Enemy4", {{{0.394f, -0.919f}, 5.3f}}},
      {"Enemies/Enemy1", {{{0.0f, -1.0f}, 1.2f}, {{-0.998f, -0.058f}, 7.6f}}},
      {"Enemies/Enemy2", {{{0.095f, 0.995f}, 16.8f}}},
  };
  for (const Enemy& enemy : enemies) {
    for (const Leg& leg : enemy.legs) {
      run(leg.towards, leg.seconds);
      ASSERT_FALSE(HasFatalFailure());
    }
    frames(60);
    ASSERT_TRUE(fight(enemy.path, 4.0f)) << enemy.path << " still stands";
  }
  for (int i = 0; i < 200 && !object("Canvas/LevelMenu"); ++i) ASSERT_TRUE(play->step());
  ASSERT_NE(object("Canvas/LevelMenu"), nullptr) << "the level is not won";
  EXPECT_EQ(play->timeline().count("analytics", "Level1Completed"), 1u);
  frames(10);
  closeWindow();
  ASSERT_FALSE(HasFatalFailure());

  EXPECT_FALSE(std::filesystem::exists(file().string() + ".part"));
  const std::string script = readFile(file());
  EXPECT_TRUE(script.starts_with(SessionRecording::kFirstLine));
  for (const char* line : {"\nseed 1\n", "\nsavedir fresh\n", "\nwindow 640 360\n",
                           "\nload Splash\n", "\nkeydown space\n", "\nkeyup space\n",
                           "\npointer down 2 ", "\npointer move 1 ", "\ntick 0.0173\n"}) {
    EXPECT_NE(script.find(line), std::string::npos) << line;
  }

  RunOptions options;
  options.script = file();
  options.content = TERVANEL_CONTENT_DIR;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runCommand(options, out, err), 0) << err.str();
  const std::vector<std::string> window = timelineOf(played.str());
  const std::vector<std::string> replayed = timelineOf(out.str());
  ASSERT_GT(window.size(), 100u);
  // No line is left out of the comparison: the window notes nothing of its
  // own here (no GL under the dummy driver, no link opened, every sound
  // loads). The whole list, so that a failure shows where they part.
  EXPECT_EQ(replayed, window);
  EXPECT_EQ(replayed.back().substr(11), "session end");
}

// The save's values are part of what a session starts from: a second
// session on the same save is recorded with them, and replays from a fresh
// folder to the same timeline.
TEST_F(SessionRecordingTest, ASessionOnAnEarlierSaveReplaysFromItsValues) {
  openGame();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(runUntilScene("Menu", 7.0f));
  frames(5);
  closeWindow();
  ASSERT_FALSE(HasFatalFailure());

  // The first session's recording is replaced by the second's.
  std::string error;
  recording = SessionRecording::create(file(), false, error);
  ASSERT_NE(recording, nullptr) << error;
  played.str("");
  openGame();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(runUntilScene("Menu", 7.0f));
  tap(centreOf("Canvas/LevelSelect/Level1"));
  frames(30);
  closeWindow();
  ASSERT_FALSE(HasFatalFailure());

  const std::string script = readFile(file());
  EXPECT_NE(script.find("\nsaved protected CurrentArrow 50\n"), std::string::npos) << script;
  EXPECT_NE(script.find("\nsaved plain "), std::string::npos);
  RunOptions options;
  options.script = file();
  options.content = TERVANEL_CONTENT_DIR;
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(runCommand(options, out, err), 0) << err.str();
  EXPECT_EQ(timelineOf(out.str()), timelineOf(played.str()));
}

class RecordingFileTest : public ::testing::Test {
 protected:
  std::filesystem::path at(const std::string& name) const { return folder.path() / name; }
  test_support::TempDir folder{"tervanel-recording-file"};
};

// What create() makes of what stands at the path, and what the path holds
// once the recording is finished.
TEST_F(RecordingFileTest, OnlyARecordingOrNothingIsReplacedAndOnlyWhenFinished) {
  const std::string earlier = std::string(SessionRecording::kFirstLine) + "\nseed 4\n";
  struct Case {
    std::string name;
    std::string before;  // the file's text; "" for no file
    bool overwrite;
    bool replaced;
  };
  const std::vector<Case> cases = {
      {"nothing there", "", false, true},
      {"an earlier recording", earlier, false, true},
      {"notes of the player's", "my notes\n", false, false},
      {"notes, with --overwrite", "my notes\n", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = at("session.txt");
    std::filesystem::remove(file);
    if (!c.before.empty()) writeFile(file, c.before);
    std::string error;
    auto recording = SessionRecording::create(file, c.overwrite, error);
    if (!c.replaced) {
      EXPECT_EQ(recording, nullptr);
      EXPECT_EQ(error, file.string() +
                           " exists and is not a recording; give --overwrite to replace it, or "
                           "another name");
      EXPECT_EQ(readFile(file), c.before);
      continue;
    }
    ASSERT_NE(recording, nullptr) << error;
    recording->line(SessionRecording::kFirstLine);
    recording->line("seed 9");
    if (!c.before.empty()) {
      EXPECT_EQ(readFile(file), c.before) << "replaced before the end";
    }
    ASSERT_TRUE(recording->finish(error)) << error;
    EXPECT_TRUE(
        readFile(file).starts_with(std::string(SessionRecording::kFirstLine) + "\nseed 9\n"));
    EXPECT_TRUE(SessionRecording::isRecording(file));
    EXPECT_FALSE(std::filesystem::exists(at("session.txt.part")));
  }
}

TEST_F(RecordingFileTest, APathThatCannotBeWrittenIsNamed) {
  std::filesystem::create_directories(at("a folder"));
  std::string error;
  EXPECT_EQ(SessionRecording::create(at("a folder"), true, error), nullptr);
  EXPECT_EQ(error, at("a folder").string() + " is a folder; --record names the file to write");
  EXPECT_EQ(SessionRecording::create(at("missing/session.txt"), false, error), nullptr);
  EXPECT_EQ(error, "cannot write the recording " + at("missing/session.txt.part").string() +
                       ": No such file or directory");
}

// A write that fails (files limited as on a full disk) is said with the
// path at the end, and nothing is put in FILE's place.
TEST_F(RecordingFileTest, AFailedWriteNamesThePathAndReplacesNothing) {
  std::string error;
  auto recording = SessionRecording::create(at("session.txt"), false, error);
  ASSERT_NE(recording, nullptr) << error;
  rlimit own{};
  getrlimit(RLIMIT_FSIZE, &own);
  rlimit limited = own;
  limited.rlim_cur = 64;
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limited);
  for (int i = 0; i < 100; ++i) recording->line("tick 0.0166667");
  const bool finished = recording->finish(error);
  setrlimit(RLIMIT_FSIZE, &own);
  std::signal(SIGXFSZ, previous);
  EXPECT_FALSE(finished);
  EXPECT_EQ(error, "the recording " + at("session.txt.part").string() +
                       " cannot be written: File too large");
  EXPECT_FALSE(std::filesystem::exists(at("session.txt")));
  recording.reset();
  EXPECT_FALSE(std::filesystem::exists(at("session.txt.part")));
}

// A link planted where the partial file goes is removed, not written
// through; a recording dropped before its end leaves nothing behind.
TEST_F(RecordingFileTest, APlantedLinkIsNotFollowedAndAnUnfinishedRecordingLeavesNothing) {
  const std::filesystem::path outside = at("outside.txt");
  writeFile(outside, "theirs\n");
  std::filesystem::create_symlink(outside, at("session.txt.part"));
  std::string error;
  auto recording = SessionRecording::create(at("session.txt"), false, error);
  ASSERT_NE(recording, nullptr) << error;
  recording->line("seed 1");
  recording.reset();
  EXPECT_EQ(readFile(outside), "theirs\n");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(at("session.txt.part"))));
  EXPECT_FALSE(std::filesystem::exists(at("session.txt")));
}

// Which window events become lines: keys and held pointers always, a move
// of a pointer not held only when it changed something; frames of one
// length in a row are one tick.
TEST_F(RecordingFileTest, EventsAndFramesAsLines) {
  std::string error;
  auto recording = SessionRecording::create(at("session.txt"), false, error);
  ASSERT_NE(recording, nullptr) << error;
  using Kind = WindowEvent::Kind;
  const glm::ivec2 size(640, 360);
  recording->windowSize(size);
  recording->event({Kind::PointerMove, {}, {10.0f, 20.0f}, 0}, false);
  recording->event({Kind::PointerMove, {}, {11.0f, 20.0f}, 0}, true);
  recording->frame(0.0161f, size);
  recording->frame(0.0161f, size);
  recording->event({Kind::PointerDown, {}, {12.5f, 20.25f}, 1}, false);
  recording->event({Kind::PointerMove, {}, {13.0f, 21.0f}, 1}, false);
  recording->event({Kind::Resized, {}, {800.0f, 600.0f}, 0}, false);
  recording->frame(0.0161f, {800, 600});
  recording->event({Kind::PointerUp, {}, {13.0f, 21.0f}, 1}, false);
  recording->event({Kind::PointerMove, {}, {14.0f, 21.0f}, 1}, false);
  recording->event({Kind::KeyDown, "w", {}, 0}, false);
  recording->frame(0.1f, {800, 600});
  recording->event({Kind::KeyUp, "w", {}, 0}, false);
  ASSERT_TRUE(recording->finish(error)) << error;
  const std::vector<std::string> expected = {
      "window 640 360",
      "pointer move 0 11 20",
      "tick 0.0161 2",
      "pointer down 1 12.5 20.25",
      "pointer move 1 13 21",
      "window 800 600",
      "tick 0.0161",
      "pointer up 1 13 21",
      "keydown w",
      "tick 0.1",
      "keyup w",
      "# The session ended after 4 frames.",
  };
  EXPECT_EQ(linesOf(readFile(at("session.txt"))), expected);
}

// The verbs a recording is made of, checked as every script line is.
TEST(RecordingVerbsTest, FaultyLinesNameWhatIsExpected) {
  Registry registry;
  registerAllComponents(registry);
  const ContentLibrary content(TERVANEL_CONTENT_DIR);
  struct Case {
    std::string text;
    std::string fault;
  };
  const std::vector<Case> cases = {
      {"tick 1.5", "t.txt:1: \"1.5\" is not a number of seconds from 0 to 1; expected: tick S [N]"},
      {"tick 0.1 0",
       "t.txt:1: \"0\" is not a whole number from 1 to 10000000; expected: tick S [N]"},
      {"window 640 16385",
       "t.txt:1: \"16385\" is not a whole number from 0 to 16384; expected: window W H"},
      {"pointer sideways 0 1 1",
       "t.txt:1: \"sideways\" is none of down, move and up; expected: pointer down|move|up N X Y"},
      {"pointer down -1 1 1",
       "t.txt:1: \"-1\" is not a whole number from 0 to 9223372036854775807; expected: pointer "
       "down|move|up N X Y"},
      {"keydown F1",
       "t.txt:1: \"F1\" is no key (a lowercase letter or digit, space, return, escape, tab, "
       "backspace, up, down, left or right); expected: keydown KEY"},
      {"saved store K 1",
       "t.txt:1: \"store\" is neither plain nor protected; expected: saved "
       "plain|protected KEY VALUE"},
      {"load Menu\nsaved plain K 1",
       "t.txt:2: the save's starting values can only be given before the game starts, and line 1 "
       "starts it; expected: saved plain|protected KEY VALUE before that line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> errors;
    EXPECT_FALSE(parseScript("t.txt", c.text + "\n", ScriptContext{registry, content}, errors));
    EXPECT_EQ(errors, std::vector<std::string>{c.fault});
  }
}

// `saved` values are in the save when the game starts, without a store line
// of the run's own; a window's key or pointer needs a window replayed.
TEST(RecordingVerbsTest, SavedValuesStartTheGameAndWindowEventsNeedAWindow) {
  test_support::TempDir folder{"tervanel-recording-verbs"};
  struct Case {
    std::string script;
    int exit;
    std::string inOutput;
    std::string notInOutput;
  };
  const std::vector<Case> cases = {
      {"savedir fresh\nsaved plain Level2 1\nsaved protected CurrentMoney 7\n"
       "expect plain Level2 1\nexpect protected CurrentMoney 7\n",
       0, "scenario: 2 passed, 0 failed", "store "},
      {"savedir fresh\nkeydown w\n", 1,
       "t.txt:2: keydown w: no window is replayed: a \"window W H\" line comes first", ""},
      {"savedir fresh\nwindow 640 360\nkeydown d\ntick 0.5\nkeyup d\ntick 0.5\n", 0,
       "input axis Horizontal 1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    writeFile(folder.path() / "t.txt", c.script);
    RunOptions options;
    options.script = folder.path() / "t.txt";
    options.content = TERVANEL_CONTENT_DIR;
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runCommand(options, out, err), c.exit) << err.str();
    const std::string all = out.str() + err.str();
    EXPECT_NE(all.find(c.inOutput), std::string::npos) << all;
    if (!c.notInOutput.empty()) {
      EXPECT_EQ(all.find(c.notInOutput), std::string::npos) << all;
    }
  }
}

}  // namespace
}  // namespace tervanel
