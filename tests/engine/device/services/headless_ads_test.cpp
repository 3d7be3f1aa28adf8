/*
 * Tests rewarded videos of the ads that run without a network. Showing a video reports it at once,
 * and the answer is a task posted on the attached clock, due after the viewing time. A hand-moved
 * clock stands for real time, so no test waits. The helper struct joins ads, clock, reports and a
 * reward counter, but leaves attaching the clock to the test, because without it no answer comes.
 */
#include "engine/device/services/headless_ads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tervanel {
namespace {

// Real time moved by hand; tasks run in due order, ties in the order posted.
class ManualClock final : public RealTimeClock {
 public:
  double realTime() const override { return now_; }
  void postAfterRealTime(double seconds, std::function<void()> task) override {
    tasks_.push_back({now_ + seconds, order_++, std::move(task)});
  }
  void advance(double seconds) {
    now_ += seconds;
    // A stable sort keeps tasks with equal due times in the order they were added.
    std::stable_sort(tasks_.begin(), tasks_.end(),
                     [](const Task& a, const Task& b) { return a.due < b.due; });
    // The small tolerance absorbs rounding: a time reached in two steps, such as 2.4 and then 0.1,
    // may fall a hair short of a task due at 2.5.
    while (!tasks_.empty() && tasks_.front().due <= now_ + 1e-9) {
      // The task is moved out and erased before it runs, since it may post another one, and that
      // can reallocate the vector.
      Task task = std::move(tasks_.front());
      tasks_.erase(tasks_.begin());
      task.run();
    }
  }

 private:
  struct Task {
    double due;
    int order;
    std::function<void()> run;
  };
  double now_ = 0.0;
  int order_ = 0;
  std::vector<Task> tasks_;
};

struct AdsUnderTest {
  AdsUnderTest() {
    ads.setListener([this](const std::string& line) { reports.push_back(line); });
  }
  HeadlessAds ads{AdUnits{}};
  ManualClock clock;
  std::vector<std::string> reports;
  int rewards = 0;
  void showRewarded() {
    ads.ShowRewardedVideo([this](const Reward& reward) {
      EXPECT_EQ(reward.type, "gold");
      ++rewards;
    });
  }
};

TEST(HeadlessAdsRewardedVideo, TheNetworksAnswerComesAfterTheViewingTimeOfRealTime) {
  struct Case {
    HeadlessAds::Outcome outcome;
    double viewing;
    const char* shown;
    const char* answer;
    int rewards;
  };
  for (const Case& c :
       {Case{HeadlessAds::Outcome::Grant, 1.0, "ads ShowRewardedVideo (network will grant)",
             "ads reward granted", 1},
        Case{HeadlessAds::Outcome::Decline, 2.5, "ads ShowRewardedVideo (network will decline)",
             "ads reward declined", 0}}) {
    AdsUnderTest t;
    t.ads.attach(t.clock);
    t.ads.setNextOutcome(c.outcome);
    t.ads.setViewingSeconds(c.viewing);
    t.showRewarded();
    // Stops 0.1 seconds short of the answer: with a viewing time of 2.5 the clock stands at 2.4,
    // and only the first report may exist.
    t.clock.advance(c.viewing - 0.1);
    EXPECT_EQ(t.reports, std::vector<std::string>{c.shown}) << c.answer;
    EXPECT_EQ(t.rewards, 0);
    t.clock.advance(0.1);
    EXPECT_EQ(t.reports, (std::vector<std::string>{c.shown, c.answer}));
    EXPECT_EQ(t.rewards, c.rewards);
    EXPECT_EQ(t.ads.rewardsGranted(), c.rewards);
    // A declined video still counts as shown, though not as granted.
    EXPECT_EQ(t.ads.rewardedVideosShown(), 1);
  }
}

TEST(HeadlessAdsRewardedVideo, WithoutAClockTheVideoIsShownAndNeverAnswered) {
  AdsUnderTest t;
  t.showRewarded();
  t.clock.advance(100.0);
  EXPECT_EQ(t.reports, std::vector<std::string>{"ads ShowRewardedVideo (network will grant)"});
  EXPECT_EQ(t.rewards, 0);
  EXPECT_EQ(t.ads.rewardedVideosShown(), 1);
}

TEST(HeadlessAdsRewardedVideo, TheOutcomeIsTakenWhenTheVideoIsShown) {
  AdsUnderTest t;
  t.ads.attach(t.clock);
  t.showRewarded();
  t.ads.setNextOutcome(HeadlessAds::Outcome::Decline);  // for the next video only
  // No viewing time was set, so this also requires the default to be no longer than one second.
  t.clock.advance(1.0);
  EXPECT_EQ(t.reports.back(), "ads reward granted");
  EXPECT_EQ(t.rewards, 1);
}

}  // namespace
}  // namespace tervanel
