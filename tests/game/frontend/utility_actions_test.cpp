// LaunchURL, Exit and ShareAndRate: what each hands the platform.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/android/recording_bridge.h"
#include "engine/device/system/application_requests.h"
#include "game/frontend/exit.h"
#include "game/frontend/launch_url.h"
#include "game/frontend/share_and_rate.h"
#include "game/game_fixture.h"
#include "game/platform/log.h"
#include "game/platform/scene_object.h"
#include "game/platform/store_listing.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

class UtilityActionsTest : public ::testing::Test, public GameFixture {
 protected:
  // The listener is set before a test adds its component, so reports holds whatever the component
  // causes from its creation on.
  UtilityActionsTest() {
    runtime().setReportListener([this](const std::string& line) { reports.push_back(line); });
  }
  // Each call makes a new object, so components added by one test do not share an object.
  template <class T>
  Ref<T> add() {
    return runtime().createObject("Utility")->addComponent<T>();
  }
  std::vector<std::string> reports;
};

// Pairs an operation's name, as a scene would call it, with a pointer to the field whose address
// it must open.
struct Link {
  const char* operation;
  std::string LaunchURL::*field;
};

TEST_F(UtilityActionsTest, EachLinkOperationOpensItsOwnFieldUnchanged) {
  // The names do not follow the field numbers to the end: urlLinkOrDeneyin opens URL5 and
  // urlLinkKorvanDeneyin opens URL7.
  const std::vector<Link> links = {
      {"urlLinkOrWeb", &LaunchURL::URL},          {"urlLinkOrWeb1", &LaunchURL::URL1},
      {"urlLinkOrWeb2", &LaunchURL::URL2},        {"urlLinkOrWeb3", &LaunchURL::URL3},
      {"urlLinkOrWeb4", &LaunchURL::URL4},        {"urlLinkOrDeneyin", &LaunchURL::URL5},
      {"urlLinkKorvanDeneyin", &LaunchURL::URL7},
  };
  Ref<LaunchURL> launcher = add<LaunchURL>();
  // Every field gets its index in the address, so an operation that opened a neighbour's field
  // would report a different line.
  for (std::size_t i = 0; i < links.size(); ++i) {
    // Spaces and a query stay as written: the component tests nothing.
    (*launcher).*links[i].field = " https://tervanel.example/" + std::to_string(i) + "?a=b&c ";
  }
  for (const Link& link : links) {
    SCOPED_TRACE(link.operation);
    // Cleared for each link, because the whole list is compared and must hold this one address
    // only.
    reports.clear();
    ASSERT_TRUE(runtime().invoke(launcher, link.operation));
    EXPECT_EQ(reports, (std::vector<std::string>{"url open " + (*launcher).*link.field}));
  }
}

TEST_F(UtilityActionsTest, AnEmptyLinkGoesToThePlatformWhichRefusesIt) {
  Ref<LaunchURL> launcher = add<LaunchURL>();
  // A neighbouring field is filled on purpose: the empty one must not fall back on it.
  launcher->URL3 = "https://tervanel.example/news";
  launcher->urlLinkOrWeb2();
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(runtime().log().count("OpenURL: an empty web address was not opened."), 1u);
}

TEST_F(UtilityActionsTest, ExitAsksTheApplicationToQuit) {
  ASSERT_TRUE(runtime().invoke(add<Exit>(), "ExitApp"));
  // Quitting is only a request that the application can read; the process runs on, which is what
  // lets the test check it.
  EXPECT_TRUE(QuitRequest::of(runtime()).requested);
  EXPECT_EQ(reports, (std::vector<std::string>{"quit requested"}));
}

TEST_F(UtilityActionsTest, TheShareGoesOutAtTheEndOfTheFrameWithTheWholeText) {
  Ref<ShareAndRate> share = add<ShareAndRate>();
  // Held by reference, so the later checks see activities started after this line.
  const auto& started = RecordingAndroidBridge::of(runtime()).started();
  share->OnAndroidTextSharingClick();
  EXPECT_TRUE(started.empty());  // between frames: at the end of the next one
  frames(1);
  ASSERT_EQ(started.size(), 1u);
  const RecordingAndroidBridge::StartedActivity& sent = started[0];
  EXPECT_EQ(sent.chooserTitle, "Share Via");
  EXPECT_EQ(sent.intent.action, "android.intent.action.SEND");
  EXPECT_EQ(sent.intent.type, "text/plain");
  using Extras = std::vector<std::pair<std::string, std::string>>;
  // The whole list is compared, so the order counts too: first the subject, then the text, with
  // nothing besides.
  EXPECT_EQ(sent.intent.extras,
            (Extras{{"android.intent.extra.SUBJECT", "Tervanel"},
                    {"android.intent.extra.TEXT",
                     "Tervanel oyununu Play Store'dan indirin: "
                     "https://store.tervanel.example/apps/details?id=com.tervanel.game"}}));
  EXPECT_TRUE(runtime().log().lines().empty());
  // More frames show that the share is sent once and not again at the end of every frame.
  frames(3);
  EXPECT_EQ(started.size(), 1u);
}

TEST_F(UtilityActionsTest, TheIosShareDoesNothingAtAll) {
  Ref<ShareAndRate> share = add<ShareAndRate>();
  share->OniOSTextSharingClick();
  // The Android share only goes out at the end of a frame, so frames are run here as well; a
  // delayed effect would otherwise be missed.
  frames(2);
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(RecordingAndroidBridge::of(runtime()).started().empty());
  EXPECT_TRUE(runtime().log().lines().empty());
}

// Rating uses the market: scheme with the package id, not the web address that ends the share
// text.
TEST_F(UtilityActionsTest, RatingOpensTheStoreAppPageOfThePackage) {
  add<ShareAndRate>()->RateUs();
  EXPECT_EQ(reports, (std::vector<std::string>{"url open market://details?id=com.tervanel.game"}));
}

TEST(ShareAndRateListing, TheStoreListingOfTheContentEndsTheBodyAndNamesThePackage) {
  GameFixture game;
  // The data must be in the content before the listing is first read, because it is read only once
  // per run.
  game.content.addData("store_listing", R"({"packageId": "org.example.other",
      "webAddress": "https://tervanel.example/store"})");
  std::vector<std::string> reports;
  game.runtime().setReportListener([&](const std::string& line) { reports.push_back(line); });
  Ref<ShareAndRate> share = game.runtime().createObject("U")->addComponent<ShareAndRate>();
  // The subject stays the same under another listing; the address in the body and the package in
  // the rating link are what change.
  EXPECT_EQ(share->subject(), "Tervanel");
  EXPECT_EQ(share->body(),
            "Tervanel oyununu Play Store'dan indirin: https://tervanel.example/store");
  share->RateUs();
  EXPECT_EQ(reports, (std::vector<std::string>{"url open market://details?id=org.example.other"}));
}

TEST(ShareAndRateListing, AFaultyListingIsNamedAndTheBuiltInOneServes) {
  GameFixture game;
  // Both entries are faulty. Each is reported on its own before the fallback line, which makes
  // three lines: reading does not stop at the first fault.
  game.content.addData("store_listing", R"({"packageId": "no dots", "webAddress": "x"})");
  Ref<ShareAndRate> share = game.runtime().createObject("U")->addComponent<ShareAndRate>();
  EXPECT_EQ(share->body(),
            "Tervanel oyununu Play Store'dan indirin: " + StoreListing::builtIn().webAddress);
  // A reference to the live log, so the last check would see any line added by the second
  // component.
  const auto& lines = game.runtime().log().lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].text.starts_with("store_listing.json: /packageId: expected"));
  EXPECT_TRUE(lines[1].text.starts_with("store_listing.json: /webAddress: expected"));
  EXPECT_EQ(lines[2].text, "store_listing.json: the built-in store listing is used instead");
  // Read once per run: a second component says nothing more.
  game.runtime().createObject("V")->addComponent<ShareAndRate>();
  EXPECT_EQ(lines.size(), 3u);
}

}  // namespace
}  // namespace tervanel
