/*
 * Drives the rendering settings of a runtime and checks three outcomes of each set: the value
 * kept, the line sent to the report listener and the errors logged. An accepted value is kept and
 * reported; a rejected one leaves the old value, reports nothing and logs an error. The settings
 * belong to the runtime, not to a scene, so they survive a scene change.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/runtime/runtime_fixture.h"
#include "game/platform/log.h"
#include "game/platform/rendering.h"
#include "game/platform/scenes.h"

namespace tervanel {
namespace {

using ::tervanel::testing::RuntimeFixture;

class RenderingSettingsTest : public ::testing::Test, public RuntimeFixture {
 protected:
  RenderingSettingsTest() {
    // Set before a test body runs, so reports holds every line from the first set onwards.
    runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
  }
  RenderingSettings& settings() { return RenderingSettings::of(runtime()); }
  // Counts errors of any wording; next to a count of one exact message it shows that no unexpected
  // error came along.
  std::size_t errors() {
    std::size_t count = 0;
    for (const LogLine& line : runtime().log().lines()) {
      count += line.level == LogLevel::Error ? 1 : 0;
    }
    return count;
  }
  std::vector<std::string> reports;
};

TEST_F(RenderingSettingsTest, SixNamedLevelsAndARunStartsAtTheDefault) {
  EXPECT_EQ(settings().qualityLevel(), RenderingSettings::kDefaultLevel);
  EXPECT_EQ(settings().resolutionScalingFixedDPIFactor(), 1.0f);
  EXPECT_EQ(RenderingSettings::levelName(0), "Very Low");
  EXPECT_EQ(RenderingSettings::levelName(5), "Ultra");
  EXPECT_EQ(RenderingSettings::levelName(6), "");
  EXPECT_EQ(RenderingSettings::levelName(-1), "");
  EXPECT_TRUE(reports.empty());
}

TEST_F(RenderingSettingsTest, EverySetIsReportedAndANumberThatIsNoLevelChangesNothing) {
  for (int level = 0; level < RenderingSettings::kLevelCount; ++level) {
    settings().setQualityLevel(level);
    EXPECT_EQ(settings().qualityLevel(), level);
  }
  settings().setQualityLevel(5);  // the platform applies a repeated level again
  settings().setQualityLevel(6);
  settings().setQualityLevel(-1);
  EXPECT_EQ(settings().qualityLevel(), 5);
  // Seven lines for nine sets: levels 0 to 5, then the repeated 5. The rejected 6 and -1 leave no
  // line.
  EXPECT_EQ(reports, (std::vector<std::string>{"quality 0", "quality 1", "quality 2", "quality 3",
                                               "quality 4", "quality 5", "quality 5"}));
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "Rendering: there is no quality level 6 (levels are 0 to 5)."),
            1u);
  EXPECT_EQ(errors(), 2u);
}

TEST_F(RenderingSettingsTest, TheResolutionFactorTakesOnlyAPositiveNumber) {
  settings().setResolutionScalingFixedDPIFactor(0.75f);
  settings().setResolutionScalingFixedDPIFactor(0.5f);
  // Infinity is greater than zero and NaN fails every ordered comparison, so neither is covered by
  // a check for x <= 0 alone.
  for (const float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity()}) {
    settings().setResolutionScalingFixedDPIFactor(bad);
  }
  // The last accepted value stays, not the starting factor of 1.
  EXPECT_EQ(settings().resolutionScalingFixedDPIFactor(), 0.5f);
  EXPECT_EQ(reports, (std::vector<std::string>{"resolution factor 0.75", "resolution factor 0.5"}));
  EXPECT_EQ(runtime().log().count(
                LogLevel::Error,
                "Rendering: the fixed-DPI resolution factor must be a positive number, not -1."),
            1u);
  // One error for each of the four bad values.
  EXPECT_EQ(errors(), 4u);
}

TEST_F(RenderingSettingsTest, TheSettingsOutliveASceneChange) {
  content.addScene("Menu", R"({"objects":[]})");
  content.addScene("Level1", R"({"objects":[]})");
  runtime().scenes().loadScene("Menu");
  frames(1);
  settings().setQualityLevel(4);
  settings().setResolutionScalingFixedDPIFactor(0.75f);
  runtime().scenes().loadScene("Level1");
  frames(1);
  // Without this check a load that failed would let the comparisons below pass for nothing.
  ASSERT_EQ(runtime().scenes().activeSceneName(), "Level1");
  EXPECT_EQ(settings().qualityLevel(), 4);
  EXPECT_EQ(settings().resolutionScalingFixedDPIFactor(), 0.75f);
}

}  // namespace
}  // namespace tervanel
