// A window session recorded as a scenario script and replayed headless: the
// replay's timeline is the window's, line for line. Also how the recording
// file is written (never over a file that is not a recording, only put in
// place whole) and the verbs a recording is made of.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <glm/geometric.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/play_session.h"
#include "app_test_support.h"
#include "engine/interface/ui/joystick.h"
#include "game/platform/character.h"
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
  // The whole list, so that a failure shows where they part.
  EXPECT_EQ(replayed, window);
  EXPECT_EQ(replayed.back().substr(11), "session end");
}

}  // namespace
}  // namespace tervanel
