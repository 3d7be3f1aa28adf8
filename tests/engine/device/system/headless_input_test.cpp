/*
 * Tests the virtual axes of the input used without a device. SetAxis accepts the exact names
 * Horizontal and Vertical, stores a value limited to the range from -1 to 1, and reports a change
 * to the listener; GetAxis reads the stored value back, or zero for an unknown name.
 */
#include "engine/device/system/headless_input.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace tervanel {
namespace {

TEST(HeadlessInputAxes, NamedAxesHoldTheirValueWithinOneEitherWay) {
  HeadlessInput input;
  std::vector<std::string> reports;
  input.setListener([&](const std::string& line) { reports.push_back(line); });
  const VirtualInput& seen = input;
  EXPECT_EQ(seen.GetAxis("Horizontal"), 0.0f);
  EXPECT_EQ(seen.GetAxis("Vertical"), 0.0f);

  struct Move {
    const char* axis;
    float set;
    float read;
  };
  // Out of range values go to the nearer end, -3 to -1 and 7 to 1. NaN becomes 0; it needs its own
  // rule, as comparisons with NaN are false and a plain clamp could let it through.
  for (const Move& m : {Move{"Vertical", 0.5f, 0.5f}, Move{"Horizontal", -3.0f, -1.0f},
                        Move{"Vertical", 7.0f, 1.0f},
                        Move{"Horizontal", std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
    EXPECT_TRUE(input.SetAxis(m.axis, m.set));
    EXPECT_EQ(seen.GetAxis(m.axis), m.read) << m.axis << " " << m.set;
  }
  EXPECT_TRUE(input.SetAxis("Vertical", 1.0f));  // no change: not reported again
  // The lines carry the stored value and not the one passed in, hence "Horizontal -1" for -3.
  EXPECT_EQ(reports,
            (std::vector<std::string>{"input axis Vertical 0.5", "input axis Horizontal -1",
                                      "input axis Vertical 1", "input axis Horizontal 0"}));
}

TEST(HeadlessInputAxes, ANameThatIsNoAxisIsRefusedAndReadsZero) {
  HeadlessInput input;
  EXPECT_FALSE(input.SetAxis("horizontal", 1.0f));  // names are exact
  EXPECT_FALSE(input.SetAxis("Mouse X", 1.0f));
  EXPECT_EQ(input.GetAxis("horizontal"), 0.0f);
  // The refused "horizontal" must not have moved the axis whose name differs only in case.
  EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

}  // namespace
}  // namespace tervanel
