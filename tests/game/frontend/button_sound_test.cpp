/*
 * Loads a small scene of buttons and checks what a click plays, reading the audio sources' fields
 * and the "audio ..." lines that the platform reports. The fixture's constructor registers the
 * scene, a test may then change the store, and start() runs the scene, so store values must be in
 * place before it. After that a test clicks through the Button and counts the matching report
 * lines.
 */
#include "game/frontend/button_sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/settings_fixture.h"
#include "game/platform/audio.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::SettingsFixture;

// Plain has no AudioSource, so one has to be added at start; Voiced brings its own; Bare lacks the
// Button.
constexpr std::string_view kButtons = R"({"objects": [
  {"name": "Music", "components": [{"kind": "AudioSource", "fields": {"clip": "menu_music"}}]},
  {"name": "Settings", "components": [{"kind": "Volume", "fields": {"As": "Music"}}]},
  {"name": "Plain", "components": [
    {"kind": "Button"}, {"kind": "ButtonSound", "fields": {"sound": "click"}}]},
  {"name": "Voiced", "components": [
    {"kind": "AudioSource", "fields": {"clip": "voice", "playOnAwake": false}},
    {"kind": "Button"}, {"kind": "ButtonSound", "fields": {"sound": "click"}}]},
  {"name": "Bare", "components": [{"kind": "ButtonSound", "fields": {"sound": "click"}}]}
]})";

class ButtonSoundTest : public ::testing::Test, public SettingsFixture {
 protected:
  ButtonSoundTest() { content.addScene("Buttons", std::string(kButtons)); }
  // Keeps component order, so index 0 is the object's first source. The path must exist, as the
  // lookup is dereferenced unchecked.
  std::vector<AudioSource*> sourcesOn(const std::string& path) {
    std::vector<AudioSource*> sources;
    for (const ComponentHandle& handle : runtime().findObjectAnywhere(path)->components()) {
      if (auto* source = dynamic_cast<AudioSource*>(handle.get())) sources.push_back(source);
    }
    return sources;
  }
};

TEST_F(ButtonSoundTest, EachClickPlaysTheClipOnceOnTheFirstSourceAndQuickClicksOverlap) {
  start("Buttons");
  const std::vector<AudioSource*> sources = sourcesOn("Plain");
  ASSERT_EQ(sources.size(), 1u);  // added at start
  EXPECT_EQ(sources[0]->clip, "click");
  EXPECT_FALSE(sources[0]->playOnAwake);
  Button& button = on<Button>("Plain");
  // No frame runs between the clicks, so two oneshots and no stop mean the second did not cut off
  // the first.
  button.click();
  button.click();
  EXPECT_EQ(count("audio Plain oneshot click"), 2u);
  EXPECT_EQ(count("audio Plain stop"), 0u);
}

TEST_F(ButtonSoundTest, AnObjectsOwnSourceTakesTheClickAndTheAddedOneStaysSilent) {
  start("Buttons");
  const std::vector<AudioSource*> sources = sourcesOn("Voiced");
  ASSERT_EQ(sources.size(), 2u);
  EXPECT_EQ(sources[0]->clip, "click");
  // The authored "voice" clip was replaced on source 0, while the added source keeps an empty
  // clip.
  EXPECT_EQ(sources[1]->clip, "");
  on<Button>("Voiced").click();
  EXPECT_EQ(count("audio Voiced oneshot click"), 1u);
  EXPECT_FALSE(sources[1]->isPlaying());
}

TEST_F(ButtonSoundTest, MutedMusicDoesNotSilenceTheClick) {
  plain.set("VolumeZero", 1);
  start("Buttons");
  // Without this guard the test could pass with the music still on.
  ASSERT_FALSE(on<AudioSource>("Music").enabled());
  on<Button>("Plain").click();
  EXPECT_EQ(count("audio Plain oneshot click"), 1u);
}

TEST_F(ButtonSoundTest, WithoutAButtonItSaysSoAndPlaysNothing) {
  start("Buttons");
  EXPECT_EQ(count("error ButtonSound on Bare has no Button: it plays nothing."), 1u);
}

}  // namespace
}  // namespace tervanel
