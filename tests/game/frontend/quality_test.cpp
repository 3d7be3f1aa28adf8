#include "game/frontend/quality.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/settings_fixture.h"
#include "game/platform/rendering.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::SettingsFixture;

constexpr int kStartLevel = RenderingSettings::kDefaultLevel;  // 2

struct DropdownSetup {
  int options = 6;
  int value = 0;
  bool bound = false;  // its change event calls SetQualityLevel, as in the menu
};

std::string sceneWith(const DropdownSetup& setup) {
  std::string options;
  for (int i = 0; i < setup.options; ++i) {
    options += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
  }
  const std::string binding =
      setup.bound ? R"({"target": "Settings", "kind": "Quality", "operation": "SetQualityLevel"})"
                  : "";
  return R"({"objects": [{"name": "Settings", "components": [
      {"kind": "Quality", "fields": {"qualityDropdown": "Settings/Dropdown"}}],
    "children": [{"name": "Dropdown", "components": [{"kind": "Dropdown", "fields": {
      "options": [)" +
         options + R"(], "value": )" + std::to_string(setup.value) + R"(, "onValueChanged": [)" +
         binding + "]}}]}]}]}";
}

class QualityTest : public ::testing::Test, public SettingsFixture {
 protected:
  Runtime& startWith(const DropdownSetup& setup) {
    content.addScene("Q", sceneWith(setup));
    return start("Q");
  }
  int level() { return RenderingSettings::of(runtime()).qualityLevel(); }
  float factor() { return RenderingSettings::of(runtime()).resolutionScalingFixedDPIFactor(); }
  int shown() { return on<Dropdown>("Settings/Dropdown").value; }
};

TEST_F(QualityTest, AStoredChoiceSetsItsLevelLogsTheValueShowsItAndSetsItsFactor) {
  struct Row {
    int stored;
    int level;
    std::string factorReport;
    float factor;
  };
  const std::vector<Row> table = {
      {6, 5, "resolution factor 1", 1.0f},     {5, 4, "resolution factor 1", 1.0f},
      {4, 3, "resolution factor 1", 1.0f},     {3, 2, "resolution factor 1", 1.0f},
      {2, 1, "resolution factor 0.75", 0.75f}, {1, 0, "resolution factor 0.5", 0.5f},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.stored);
    plain.set("QualityLevel", row.stored);
    plain.writes.clear();
    startWith({});
    EXPECT_EQ(level(), row.level);
    EXPECT_EQ(shown(), row.level);
    EXPECT_EQ(factor(), row.factor);
    // In this order: level, the stored number alone, then the factor.
    const std::vector<std::string> expected = {"quality " + std::to_string(row.level),
                                               "debug " + std::to_string(row.stored),
                                               row.factorReport};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(plain.writes.empty());
  }
}

TEST_F(QualityTest, FirstStartPicksTheHighestLevelFrom6001MegabytesOnly) {
  struct Case {
    int megabytes;
    bool highest;
  };
  for (const Case c : {Case{8000, true}, Case{6001, true}, Case{6000, false}, Case{0, false}}) {
    SCOPED_TRACE(c.megabytes);
    device.setMemoryOverride(c.megabytes);
    plain.clear();
    startWith({});
    if (c.highest) {
      EXPECT_EQ(level(), 5);
      EXPECT_EQ(shown(), 5);
      EXPECT_EQ(factor(), 1.0f);
      EXPECT_EQ(plain.writes, std::vector<std::string>{"QualityLevel=6"});
      EXPECT_EQ(count("debug 6"), 0u);  // nothing is logged
    } else {
      // The dropdown shows the platform's level; nothing else changes.
      EXPECT_EQ(shown(), kStartLevel);
      EXPECT_EQ(events, std::vector<std::string>{});
      EXPECT_TRUE(plain.writes.empty());
    }
    EXPECT_EQ(on<Quality>("Settings").deviceRam(), c.megabytes);
  }
}

TEST_F(QualityTest, AStoredValueOutsideTheTableChangesNothing) {
  device.setMemoryOverride(8000);
  for (const int stored : {-1, 7, 100}) {
    SCOPED_TRACE(stored);
    plain.set("QualityLevel", stored);
    plain.writes.clear();
    startWith({.value = 3});
    EXPECT_EQ(level(), kStartLevel);
    EXPECT_EQ(shown(), 3);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(plain.writes.empty());
  }
}

TEST_F(QualityTest, ChoosingLevel0StoresItAtOnceAndItsFactorFollowsAtTheNextStart) {
  startWith({.value = kStartLevel, .bound = true});
  ASSERT_TRUE(on<Dropdown>("Settings/Dropdown").choose(0));
  EXPECT_EQ(level(), 0);
  EXPECT_EQ(plain.get("QualityLevel"), 1);
  EXPECT_EQ(count("debug 1"), 1u);
  EXPECT_EQ(factor(), 1.0f);  // the choice leaves the factor alone

  startWith({.value = kStartLevel, .bound = true});
  EXPECT_EQ(level(), 0);
  EXPECT_EQ(factor(), 0.5f);
}

// The menu binds the dropdown's change event to SetQualityLevel, and setting
// the dropdown from code raises it: the restore then stores the same value
// again, so the stored value always matches the level in use.
TEST_F(QualityTest, WithTheChangeEventBoundTheStoredValueStaysConsistent) {
  plain.set("QualityLevel", 2);
  startWith({.value = 0, .bound = true});
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(factor(), 0.75f);
  EXPECT_EQ(plain.get("QualityLevel"), 2);
  EXPECT_EQ(count("debug 2"), 2u);  // the restore's line and the choice's

  // A first start below 6001 MB stores the level the dropdown comes to show...
  device.setMemoryOverride(4096);
  plain.clear();
  startWith({.value = 0, .bound = true});
  EXPECT_EQ(plain.writes, std::vector<std::string>{"QualityLevel=3"});
  EXPECT_EQ(level(), kStartLevel);
  // ...and nothing when it already shows it, as the menu's dropdown does.
  plain.clear();
  startWith({.value = kStartLevel, .bound = true});
  EXPECT_TRUE(plain.writes.empty());

  device.setMemoryOverride(8000);
  startWith({.value = kStartLevel, .bound = true});
  EXPECT_EQ(plain.get("QualityLevel"), 6);
  EXPECT_EQ(level(), 5);
}

// A dropdown that cannot show a level would hold the value to its last
// option and, through its change event, store another level: it is left
// alone with one error line instead.
TEST_F(QualityTest, ADropdownWithoutTheLevelsOptionKeepsItsValueAndTheStoredLevel) {
  plain.set("QualityLevel", 6);
  startWith({.options = 3, .value = 1, .bound = true});
  EXPECT_EQ(level(), 5);
  EXPECT_EQ(factor(), 1.0f);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(plain.get("QualityLevel"), 6);
  EXPECT_EQ(errors(), 1u);

  device.setMemoryOverride(8000);
  plain.clear();
  startWith({.options = 3, .value = 1, .bound = true});
  EXPECT_EQ(level(), 5);
  EXPECT_EQ(plain.get("QualityLevel"), 6);
  EXPECT_EQ(errors(), 1u);

  device.setMemoryOverride(4096);
  plain.clear();
  startWith({.options = 2, .value = 1, .bound = true});  // level 2 has no option
  EXPECT_EQ(shown(), 1);
  EXPECT_TRUE(plain.writes.empty());
  EXPECT_EQ(errors(), 1u);
}

TEST_F(QualityTest, AChoiceBeyondTheSixLevelsIsRefused) {
  startWith({.options = 8, .value = 0, .bound = true});
  plain.writes.clear();
  on<Dropdown>("Settings/Dropdown").choose(6);
  EXPECT_EQ(level(), kStartLevel);
  EXPECT_TRUE(plain.writes.empty());
  EXPECT_EQ(errors(), 1u);
}

TEST_F(QualityTest, WithoutADropdownTheLevelAndFactorStillApply) {
  content.addScene("Bare", R"({"objects": [{"name": "Settings", "components": [
      {"kind": "Quality"}]}]})");
  plain.set("QualityLevel", 2);
  start("Bare");
  EXPECT_EQ(RenderingSettings::of(runtime()).qualityLevel(), 1);
  EXPECT_EQ(RenderingSettings::of(runtime()).resolutionScalingFixedDPIFactor(), 0.75f);
  EXPECT_EQ(errors(), 1u);
  plain.writes.clear();
  on<Quality>("Settings").SetQualityLevel();
  EXPECT_TRUE(plain.writes.empty());
  EXPECT_EQ(errors(), 2u);
}

}  // namespace
}  // namespace tervanel
