/*
 * Checks when a key press becomes visible to code that runs in a frame. KeyboardState takes the
 * press, and Keyboard answers GetKeyDown from inside a recorder's frame action. The action adds
 * one sample per frame, so a position in the vector is a frame number, and a press shows up in
 * exactly one sample, that of the frame after it.
 */
#include "game/platform/keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime/runtime_fixture.h"
#include "engine/device/input/keyboard_state.h"

namespace tervanel {
namespace {

using ::tervanel::testing::Recorder;
using ::tervanel::testing::RuntimeFixture;

class KeyboardTest : public ::testing::Test, public RuntimeFixture {};

TEST_F(KeyboardTest, AKeyPressedBetweenFramesIsDownForTheNextFrameOnly) {
  std::vector<bool> seen;
  addRecorder("reader")->onFrameAction = [&](Recorder&) {
    seen.push_back(Keyboard::of(runtime()).GetKeyDown("k"));
  };
  frames(1);
  ASSERT_TRUE(KeyboardState::of(runtime()).press(runtime(), "k"));
  frames(2);
  // Frame 1 ran before the press, frame 2 sees it, and by frame 3 it is gone although nothing
  // released the key.
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(Keyboard::of(runtime()).GetKeyDown("j"));
}

TEST_F(KeyboardTest, APressDuringAFrameIsDownInTheFollowingOne) {
  std::vector<bool> seen;
  bool pressed = false;
  addRecorder("presser")->onFrameAction = [&](Recorder&) {
    seen.push_back(Keyboard::of(runtime()).GetKeyDown("space"));
    // The key is read before it is pressed, and the flag limits the test to one press; pressing in
    // each frame would make the third sample true as well.
    if (!pressed) KeyboardState::of(runtime()).press(runtime(), "space");
    pressed = true;
  };
  frames(3);
  EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
}

TEST_F(KeyboardTest, KeyNamesAreLettersDigitsAndTheNamedKeys) {
  for (const char* key : {"k", "z", "0", "space", "escape", "right"}) {
    EXPECT_TRUE(KeyboardState::isKeyName(key)) << key;
  }
  for (const char* key : {"", "K", "kk", "Space", "f1", "ü"}) {
    EXPECT_FALSE(KeyboardState::isKeyName(key)) << key;
  }
  std::vector<std::string> reports;
  runtime().setReportListener([&](const std::string& line) { reports.push_back(line); });
  // A refused name returns false and reports nothing, so the list below holds the accepted press
  // alone.
  EXPECT_FALSE(KeyboardState::of(runtime()).press(runtime(), "K"));
  EXPECT_TRUE(KeyboardState::of(runtime()).press(runtime(), "k"));
  EXPECT_EQ(reports, (std::vector<std::string>{"key k down"}));
}

}  // namespace
}  // namespace tervanel
