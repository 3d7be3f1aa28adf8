// The utility verbs, and a quit request ending its session, against a small
// screen of the game's own kinds.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "app/scenario_runner.h"
#include "app/script.h"
#include "app/timeline.h"
#include "engine/core/scenes/content.h"
#include "game/platform/registry.h"
#include "tests/app/app_test_support.h"
#include "tests/app/one_scene_scripts.h"

namespace tervanel {
namespace {

// Drives link opening, sharing, screenshots and quitting through scripts, on a scene whose single
// object carries all the components involved. Expectation cases pair a script with its verdict
// and, on failure, the text that must be shown. The quit test inspects the run's result and
// timeline instead, because what matters there is where one session stops and the next begins. The
// last test feeds malformed lines to the parser alone.
constexpr std::string_view kScreen = R"({"objects": [
  {"name": "Utility", "components": [
    {"kind": "LaunchURL", "fields": {"URL": "https://tervanel.example/", "URL5": "https://tervanel.example/games"}},
    {"kind": "ShareAndRate"},
    {"kind": "Exit"},
    {"kind": "SS"}]}
]})";

class UtilityVerbsTest : public app_test::OneSceneScripts {
 protected:
  UtilityVerbsTest() : OneSceneScripts(registerAllComponents, "Screen", kScreen, "u.txt") {}
};

// Each script's last line is one expectation: it holds, or fails showing `actual`.
TEST_F(UtilityVerbsTest, ExpectationsHoldOrSayWhatWasThere) {
  // The text holds spaces, so the scripts below wrap it in double quotes to pass it as one word.
  const std::string body =
      "Tervanel oyununu Play Store'dan indirin: "
      "https://store.tervanel.example/apps/details?id=com.tervanel.game";
  // A share needs a frame after the call: the same script without one fails with "no share
  // started". The title may be left out of the expectation, as the second share case shows. For
  // links, a trailing number is the exact count, so two calls match 2 and an untouched address
  // matches 0, while leaving the number out fails at 0 times.
  const std::vector<Expectation> cases = {
      {"call LaunchURL.urlLinkOrWeb\ncall LaunchURL.urlLinkOrWeb\n"
       "expect url https://tervanel.example/ 2",
       true, ""},
      {"call LaunchURL.urlLinkOrWeb\nexpect url https://tervanel.example/games", false, "0 times"},
      {"expect url https://tervanel.example/ 0", true, ""},
      {"call ShareAndRate.OnAndroidTextSharingClick\nframe\n"
       "expect share subject Tervanel text \"" +
           body + "\" title \"Share Via\"",
       true, ""},
      {"call ShareAndRate.OnAndroidTextSharingClick\nframe\n"
       "expect share subject Tervanel text \"" +
           body + "\"",
       true, ""},
      {"call ShareAndRate.OnAndroidTextSharingClick\n"
       "expect share subject Tervanel text \"" +
           body + "\"",
       false, "no share started"},
      {"call ShareAndRate.OnAndroidTextSharingClick\nframe\n"
       "expect share subject Tervanel text other",
       false,
       "action android.intent.action.SEND type text/plain subject \"Tervanel\" text \"" + body +
           "\""},
      {"key k\nframe\nexpect screenshot ScreenShoot0.png 3840 2160", true, ""},
      {"key k\nframe\nexpect screenshot ScreenShoot0.png 1920 1080", false, "a PNG of 3840x2160"},
      {"expect quit", false, "none"},
      {"call Exit.ExitApp\nexpect quit", true, ""},
  };
  expectEach(cases);
}

TEST_F(UtilityVerbsTest, AQuitRequestEndsTheSessionAfterItsFrameAndKeepsWhatWasWritten) {
  // Both expectations come after the quit, so they also show that the script carries on past the
  // ended session and that the value set before it can still be read.
  const Outcome outcome =
      run("set plain Level3 1\ncall Exit.ExitApp\nframe 10\nexpect quit\nexpect plain Level3 1\n");
  EXPECT_EQ(outcome.result.failed, 0);
  EXPECT_EQ(outcome.result.passed, 2);
  // The first session ends one frame after the request, not ten.
  const auto end = std::find_if(outcome.timeline.begin(), outcome.timeline.end(),
                                [](const std::string& l) { return l.ends_with("session end"); });
  // Guards the dereference below; find_if returns the first match, which is the end of the session
  // that was asked to quit.
  ASSERT_NE(end, outcome.timeline.end());
  // One frame puts the stamp at 0.033; had all ten frames run, it would stand near 0.333.
  EXPECT_EQ(*end, "[   0.033] session end");
  // Two starts in all: the quit closes the first session and one more is opened for the rest of
  // the script.
  EXPECT_EQ(std::count_if(outcome.timeline.begin(), outcome.timeline.end(),
                          [](const std::string& l) { return l.ends_with("session start"); }),
            2);
}

TEST_F(UtilityVerbsTest, FaultyLinesSayWhatWasExpected) {
  // Some differ from an accepted line by one detail: "key K" from "key k", "body" where "text"
  // belongs, a title with no value, a width of 0, or an extra word after "expect quit".
  for (const char* line :
       {"key K", "key", "expect url", "expect url a lots", "expect share subject a body b",
        "expect share subject a text b title", "expect screenshot ../x.png 1 1",
        "expect screenshot a.png 0 1", "expect quit now"}) {
    SCOPED_TRACE(line);
    std::vector<std::string> errors;
    EXPECT_FALSE(
        parseScript("u.txt", std::string(line) + "\n", ScriptContext{registry, content}, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("u.txt:1: "), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("; expected: "), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace tervanel
