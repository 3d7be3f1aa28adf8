/*
 * Checks how Volume applies a level to its audio source, what it stores and what the next start
 * makes of it. A level comes in through SetVolume or a slider drag, sets the source and leaves
 * only an on/off mark in the plain store. Calling start() again builds a new run on the same
 * store, so that mark is all that carries over, and the exact level is lost.
 */
#include "game/frontend/volume.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/settings_fixture.h"
#include "game/platform/audio.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::SettingsFixture;

// The settings screen as the menu has it: the slider's change event passes
// its value to SetVolume.
constexpr std::string_view kScreen = R"({"objects": [
  {"name": "Music", "components": [{"kind": "AudioSource", "fields": {"clip": "menu_music"}}]},
  {"name": "Settings", "components": [
    {"kind": "Volume", "fields": {"sd": "Settings/Slider", "As": "Music"}}],
   "children": [{"name": "Slider", "components": [{"kind": "Slider", "fields": {"value": 1,
     "onValueChanged": [{"target": "Settings", "kind": "Volume", "operation": "VolumeControl",
                         "passValue": true}]}}]}]}
]})";

class VolumeTest : public ::testing::Test, public SettingsFixture {
 protected:
  // The scene is only added, not started, so a test can put values into the store before the first
  // run reads them.
  VolumeTest() { content.addScene("Screen", std::string(kScreen)); }
  AudioSource& music() { return on<AudioSource>("Music"); }
  Slider& slider() { return on<Slider>("Settings/Slider"); }
};

TEST_F(VolumeTest, EachVolumeSetsTheSourceAndStoresOnlyWhetherItIsOff) {
  struct Case {
    float volume;
    const char* line;
    int zero;
    bool enabled;
  };
  // The two stored entries are always opposites: 0.4 stores VolumeZero 0 and VolumeOne 1. The
  // closing 0 shows that a source enabled again can be switched off once more.
  const std::vector<Case> cases = {
      {0.0f, "debug Volume is 0", 1, false},
      {0.4f, "debug Volume is 1", 0, true},  // every volume but 0 says 1
      {1.0f, "debug Volume is 1", 0, true},
      {0.0f, "debug Volume is 0", 1, false},
  };
  start("Screen");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    events.clear();
    on<Volume>("Settings").SetVolume(c.volume);
    EXPECT_EQ(music().volume, c.volume);
    EXPECT_EQ(music().enabled(), c.enabled);
    EXPECT_EQ(plain.get("VolumeZero"), c.zero);
    EXPECT_EQ(plain.get("VolumeOne"), 1 - c.zero);
    EXPECT_EQ(count(c.line), 1u);
  }
}

TEST_F(VolumeTest, MutedByTheSliderItStaysMutedAtTheNextStart) {
  start("Screen");
  // With nothing stored, VolumeZero reads as 0, which means not muted, and the source starts at
  // 0.25.
  EXPECT_EQ(music().volume, 0.25f);
  EXPECT_TRUE(music().enabled());
  // The drag reaches the component through the slider's change event, so this covers the scene's
  // wiring as well as the method.
  ASSERT_TRUE(slider().drag(0.0f));
  EXPECT_FALSE(music().enabled());
  EXPECT_EQ(plain.get("VolumeZero"), 1);

  start("Screen");
  EXPECT_EQ(slider().value, 0.0f);
  EXPECT_EQ(music().volume, 0.0f);
  EXPECT_FALSE(music().enabled());
  EXPECT_EQ(plain.get("VolumeZero"), 1);
}

TEST_F(VolumeTest, UnmutedTo03ItPlaysAt025WithTheSliderAt1AtTheNextStart) {
  plain.set("VolumeZero", 1);
  start("Screen");
  ASSERT_TRUE(slider().drag(0.3f));
  EXPECT_TRUE(music().enabled());
  EXPECT_FLOAT_EQ(music().volume, 0.3f);
  // Only "not muted" is stored, not the 0.3, so the next start falls back on 0.25 for the source
  // and 1 for the slider.
  EXPECT_EQ(plain.get("VolumeZero"), 0);

  start("Screen");
  EXPECT_EQ(slider().value, 1.0f);
  EXPECT_EQ(music().volume, 0.25f);
  EXPECT_TRUE(music().enabled());
}

TEST_F(VolumeTest, OnlyAStoredOneMeansMuted) {
  // The comparison is with exactly 1: a stored 2 counts as not muted.
  plain.set("VolumeZero", 2);
  start("Screen");
  EXPECT_TRUE(music().enabled());
  EXPECT_EQ(music().volume, 0.25f);
}

TEST_F(VolumeTest, WithoutASourceOrSliderItStillStoresAndSaysSoOncePerChange) {
  content.addScene("Bare", R"({"objects": [{"name": "Settings", "components": [
      {"kind": "Volume"}]}]})");
  plain.set("VolumeZero", 1);
  start("Bare");
  EXPECT_EQ(errors(), 1u);
  EXPECT_EQ(count("debug Volume is 0"), 1u);
  on<Volume>("Settings").SetVolume(0.5f);
  // Events are not cleared after start(), so the count is a running total: one error from the
  // start and one from this change.
  EXPECT_EQ(errors(), 2u);
  EXPECT_EQ(plain.get("VolumeZero"), 0);
}

}  // namespace
}  // namespace tervanel
