/*
 * Checks what an AudioSource reports as it plays, stops and is switched on or off, without
 * listening to any sound. Each test loads a one-soldier scene with its own component fields, then
 * drives the source and compares the collected report lines, in order, with the full expected
 * list. Faults go to the runtime's log instead, so they are counted there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime_fixture.h"
#include "game/platform/audio.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

using ::tervanel::testing::RuntimeFixture;

class AudioSourceTest : public ::testing::Test, public RuntimeFixture {
 protected:
  AudioSourceTest() { registerAudio(registry); }
  // The text is pasted between the braces of the component's fields, so callers pass bare
  // "name":value pairs.
  AudioSource& load(const std::string& fields) {
    content.addScene("Camp", R"({"objects":[{"name":"Soldier","components":[
        {"kind":"AudioSource","fields":{)" +
                                 fields + "}}]}]}");
    // Set before the scene loads, because a source that plays on awake reports its first line
    // during loading.
    runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
    runtime().scenes().loadScene("Camp");
    return *runtime().findFirst<AudioSource>();
  }
  std::vector<std::string> reports;
};

// A one-shot's reported volume is its own scale times the source's volume: 0.25 * 2 gives 0.5. At
// a full 1 the volume is left out of the line.
TEST_F(AudioSourceTest, PlaysStopsAndOverlapsOneShotsOnTheTimeline) {
  AudioSource& source = load(R"("clip":"campfire","volume":0.25,"loop":true,"playOnAwake":false)");
  EXPECT_TRUE(reports.empty());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  source.PlayOneShot("sword_swing");
  source.PlayOneShot("sword_swing", 2.0f);
  source.volume = 1.0f;
  source.PlayOneShot("sword_swing");
  source.Stop();
  source.Stop();  // stopping a stopped source says nothing
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "audio Soldier play campfire volume 0.25",
                         "audio Soldier oneshot sword_swing volume 0.25",
                         "audio Soldier oneshot sword_swing volume 0.5",
                         "audio Soldier oneshot sword_swing",
                         "audio Soldier stop",
                     }));
}

// With playOnAwake not given, loading alone starts the clip. Enabling the component starts it
// again, and deactivating its object stops it just as disabling the component does.
TEST_F(AudioSourceTest, PlaysOnEveryEnableAndADisabledSourceIsSilent) {
  AudioSource& source = load(R"("clip":"music")");
  EXPECT_TRUE(source.isPlaying());
  source.setEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  source.Play();
  source.PlayOneShot("click");
  source.setEnabled(true);
  runtime().findActiveObject("Soldier")->setActive(false);
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "audio Soldier play music",
                         "audio Soldier stop",
                         "audio Soldier play music ignored: disabled",
                         "audio Soldier oneshot click ignored: disabled",
                         "audio Soldier play music",
                         "audio Soldier stop",
                     }));
}

// An empty clip makes Play do nothing and say nothing, while an empty one-shot logs one error and
// still adds no report line.
TEST_F(AudioSourceTest, NoClipPlaysNothingAndAnEmptyOneShotIsAFault) {
  AudioSource& source = load(R"("clip":"")");
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  source.PlayOneShot("");
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "The AudioSource on Soldier was asked to play an empty one-shot "
                                  "clip."),
            1u);
}

}  // namespace
}  // namespace tervanel
