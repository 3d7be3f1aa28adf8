/*
 * Drives an AudioSource and compares the lines it reports, in order, with the expected timeline of
 * plays, stops and volume changes. The listener is set before the scene is loaded, so sounds that
 * start during loading are caught too. Reports and faults go separate ways: what a source does
 * arrives in reports, while a misuse is written to the runtime's log. Comparing whole lists also
 * proves silence, since one extra line would fail the test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/runtime/runtime_fixture.h"
#include "engine/register_kits.h"
#include "game/platform/audio.h"
#include "game/platform/log.h"
#include "game/platform/scene_object.h"

namespace tervanel {
namespace {

using ::tervanel::testing::RuntimeFixture;

class AudioSourceTest : public ::testing::Test, public RuntimeFixture {
 protected:
  // The kind has to be known before load() reads a scene that names "AudioSource".
  AudioSourceTest() { registerAudio(registry); }
  // The text is pasted between the braces of the component's fields, so it must be a
  // comma-separated list of JSON members without outer braces. Call it before the first use of the
  // source.
  AudioSource& load(const std::string& fields) {
    content.addScene("Camp", R"({"objects":[{"name":"Soldier","components":[
        {"kind":"AudioSource","fields":{)" +
                                 fields + "}}]}]}");
    runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
    runtime().scenes().loadScene("Camp");
    // The scene holds a single source, so the first one found is the one just described.
    return *runtime().findFirst<AudioSource>();
  }
  std::vector<std::string> reports;
};

TEST_F(AudioSourceTest, PlaysStopsAndOverlapsOneShotsOnTheTimeline) {
  AudioSource& source = load(R"("clip":"campfire","volume":0.25,"loop":true,"playOnAwake":false)");
  EXPECT_TRUE(reports.empty());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  source.PlayOneShot("sword_swing");
  // The second argument multiplies the source's volume: 0.25 times 2 gives the reported 0.5.
  source.PlayOneShot("sword_swing", 2.0f);
  // Writing the field directly reports nothing, unlike setVolume. The next one-shot runs at volume
  // 1, and its line leaves the volume out.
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

TEST_F(AudioSourceTest, PlaysOnEveryEnableAndADisabledSourceIsSilent) {
  // playOnAwake is not given here, and the source plays on loading, so playing is the default.
  AudioSource& source = load(R"("clip":"music")");
  EXPECT_TRUE(source.isPlaying());
  // Disabling a playing source gives two lines, first the stop and then "disabled".
  source.setEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  // Calls on a disabled source start nothing but still leave a line marked as ignored, so the
  // attempt can be seen on the timeline.
  source.Play();
  source.PlayOneShot("click");
  // Enabling starts the clip again from this one call; the ignored Play above is not what brings
  // it back.
  source.setEnabled(true);
  runtime().findActiveObject("Soldier")->setActive(false);
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "audio Soldier play music", "audio Soldier stop", "audio Soldier disabled",
                         "audio Soldier play music ignored: disabled",
                         "audio Soldier oneshot click ignored: disabled", "audio Soldier enabled",
                         "audio Soldier play music",
                         "audio Soldier stop",  // its object hidden: no "disabled"
                     }));
}

TEST_F(AudioSourceTest, NoClipPlaysNothingAndAnEmptyOneShotIsAFault) {
  AudioSource& source = load(R"("clip":"")");
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  source.PlayOneShot("");
  // Neither call adds to the timeline. The fault of the one-shot is found in the log instead.
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "The AudioSource on Soldier was asked to play an empty one-shot "
                                  "clip."),
            1u);
}

TEST_F(AudioSourceTest, ASourceAddedAtRunTimeStaysSilentAndTheFirstSourceTakesTheClick) {
  AudioSource& first = load(R"("clip":"music","playOnAwake":false)");
  SceneObject& button = first.sceneObject();
  // The object now has two sources. The lookup below must still return the first, or a click would
  // go to the added one.
  const Ref<AudioSource> added = AudioSource::addTo(button);
  ASSERT_TRUE(added);
  EXPECT_EQ(button.getComponent<AudioSource>().get(), &first);
  AudioSource& click = *button.getComponent<AudioSource>();
  // The clip is changed at run time, after loading, and the one-shots use the new name. The added
  // source reports nothing beyond having been added.
  click.clip = "click";
  click.playOnAwake = false;
  click.PlayOneShot(click.clip);
  click.PlayOneShot(click.clip);  // quick clicks overlap
  EXPECT_FALSE(added->isPlaying());
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "audio Soldier source added",
                         "audio Soldier oneshot click",
                         "audio Soldier oneshot click",
                     }));
}

TEST_F(AudioSourceTest, VolumeChangesAreHeldToTheRangeAndReported) {
  AudioSource& source = load(R"("clip":"music","playOnAwake":false)");
  source.setVolume(0.25f);
  source.setVolume(0.25f);  // unchanged: nothing to say
  // 3 is held to 1 and -1 to 0, and the reports give the value after limiting, not the one asked
  // for.
  source.setVolume(3.0f);
  source.setVolume(-1.0f);
  // NaN compares false with both limits, so it needs its own check. The volume stays at the 0 set
  // before, no report is made and one error is logged.
  source.setVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(source.volume, 0.0f);
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "audio Soldier volume 0.25",
                         "audio Soldier volume 1",
                         "audio Soldier volume 0",
                     }));
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "The AudioSource on Soldier was given a volume that is not a "
                                  "number."),
            1u);
}

TEST_F(AudioSourceTest, ASourceAuthoredDisabledReportsWhenItIsSwitchedOn) {
  // The scene is written out here because load() has no place for "enabled", which stands beside
  // the fields and not among them.
  content.addScene("Menu", R"({"objects":[{"name":"Music","components":[
      {"kind":"AudioSource","enabled":false,"fields":{"clip":"theme","volume":0.5}}]}]})");
  runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
  runtime().scenes().loadScene("Menu");
  AudioSource& source = *runtime().findFirst<AudioSource>();
  // Loading a disabled source is silent: neither a play nor a "disabled" line is reported.
  EXPECT_TRUE(reports.empty());
  // Switching it on reports "enabled" first and then the play, the same order as for a source that
  // was disabled while running.
  source.setEnabled(true);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(reports,
            (std::vector<std::string>{"audio Music enabled", "audio Music play theme volume 0.5"}));
}

}  // namespace
}  // namespace tervanel
