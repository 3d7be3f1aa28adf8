/*
 * Runs the recording Android bridge through the calls of a text share and through requests it does
 * not know. The fixture takes the bridge from the runtime and collects report lines, so a test can
 * compare three results: the started list, the reports and the runtime log. A good share builds an
 * intent, wraps it in a chooser and hands that to the current activity, which leaves a report and
 * an empty log. A bad request gives an error value and a single log line, and leaves the other two
 * empty.
 */
#include "engine/device/android/recording_bridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/runtime/runtime_fixture.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

using ::tervanel::testing::RuntimeFixture;

class RecordingBridgeTest : public ::testing::Test, public RuntimeFixture {
 protected:
  // The bridge belongs to the runtime, so the fixture base has to be built before this reference
  // is bound; base classes come first, which ensures it. The listener is set in the body, when the
  // reports vector already exists.
  RecordingBridgeTest() : bridge(RecordingAndroidBridge::of(runtime())) {
    runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
  }
  JavaValue intent() { return bridge.create("android.content.Intent"); }
  RecordingAndroidBridge& bridge;
  std::vector<std::string> reports;
};

TEST_F(RecordingBridgeTest, TheSharedIntentIsRecordedAsTheReceivingAppWouldGetIt) {
  const JavaValue send = intent();
  // Setters hand back the intent, as Android's do.
  EXPECT_EQ(
      bridge.call(send, "setAction", {JavaValue::text("android.intent.action.SEND")}).asObject(),
      send.asObject());
  bridge.call(send, "setType", {JavaValue::text("text/plain")});
  bridge.call(
      send, "putExtra",
      {bridge.getStatic("android.content.Intent", "EXTRA_TEXT"), JavaValue::text("a \"b\"")});
  // The chooser carries the intent and its title as one value; once started, the two are read back
  // separately as intent and chooserTitle.
  const JavaValue chooser = bridge.callStatic("android.content.Intent", "createChooser",
                                              {send, JavaValue::text("Share Via")});
  EXPECT_FALSE(bridge.call(bridge.currentActivity(), "startActivity", {chooser}).isError());
  // An assertion rather than an expectation, because the next lines index the first element.
  ASSERT_EQ(bridge.started().size(), 1u);
  EXPECT_EQ(bridge.started()[0].chooserTitle, "Share Via");
  EXPECT_EQ(bridge.started()[0].intent.extra("android.intent.extra.TEXT"), "a \"b\"");
  // The report shortens android.intent.extra.TEXT to TEXT and escapes quotes within the value, so
  // a "b" is written as "a \"b\"".
  EXPECT_EQ(reports, (std::vector<std::string>{
                         "share \"Share Via\": action android.intent.action.SEND type text/plain "
                         "TEXT \"a \\\"b\\\"\""}));
  EXPECT_TRUE(runtime().log().lines().empty());
}

TEST_F(RecordingBridgeTest, TheIntentClassesStaticFieldsAreAndroidsValues) {
  for (const auto& [field, value] : std::vector<std::pair<const char*, const char*>>{
           {"ACTION_SEND", "android.intent.action.SEND"},
           {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
           {"EXTRA_TEXT", "android.intent.extra.TEXT"}}) {
    const JavaValue read = bridge.getStatic("android.content.Intent", field);
    ASSERT_TRUE(read.asText()) << field;
    EXPECT_EQ(*read.asText(), value);
  }
}

// Each request the stand-in does not know: an error value, one error line, nothing started.
TEST_F(RecordingBridgeTest, AnythingElseIsAnErrorValueAndOneLine) {
  // The requests are stored as callables so that each one runs inside the loop, after its log
  // count was taken. Values built here would have logged before the first check.
  const std::vector<std::pair<const char*, std::function<JavaValue()>>> requests = {
      {"unknown class", [&] { return bridge.create("android.net.Uri"); }},
      {"constructor arguments",
       [&] { return bridge.create("android.content.Intent", {JavaValue::text("x")}); }},
      {"unknown method", [&] { return bridge.call(intent(), "setData", {JavaValue::text("x")}); }},
      {"wrong argument kinds",
       [&] {
         // The nested intents are valid and must log nothing themselves, since the loop allows one
         // new line for the whole request.
         return bridge.call(intent(), "putExtra", {intent(), intent()});
       }},
      {"no target",
       [&] { return bridge.call(JavaValue::error(), "setType", {JavaValue::text("x")}); }},
      {"unknown static field",
       [&] { return bridge.getStatic("android.content.Intent", "ACTION_VIEW"); }},
      {"chooser of no intent",
       [&] {
         return bridge.callStatic("android.content.Intent", "createChooser",
                                  {JavaValue::text("x"), JavaValue::text("t")});
       }},
      {"activity of anything else",
       [&] { return bridge.call(bridge.currentActivity(), "finish"); }},
      {"start of no intent",
       [&] {
         return bridge.call(bridge.currentActivity(), "startActivity", {JavaValue::error()});
       }},
  };
  for (const auto& [what, request] : requests) {
    SCOPED_TRACE(what);
    // One runtime serves the whole table and its log keeps growing, so each request is judged by
    // the difference.
    const std::size_t before = runtime().log().lines().size();
    EXPECT_TRUE(request().isError());
    ASSERT_EQ(runtime().log().lines().size(), before + 1);
    EXPECT_EQ(runtime().log().lines().back().level, LogLevel::Error);
    EXPECT_TRUE(runtime().log().lines().back().text.starts_with("AndroidBridge: "));
  }
  EXPECT_TRUE(bridge.started().empty());
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace tervanel
