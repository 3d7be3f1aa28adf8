#pragma once
// The ads layer of headless runs: keeps the banner's state, counts full-screen
// ads, and plays rewarded videos that the network grants or declines after a
// viewing time of real time. Every call is reported to the listener.

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/runtime/real_time_clock.h"
#include "game/platform/ads.h"

namespace tervanel {

// Ad unit identifiers come from settings (environment), never from code.
struct AdUnits {
  std::string banner;
  std::string interstitial;
  std::string rewarded;
  static AdUnits fromEnvironment();
};

class HeadlessAds final : public AdService {
 public:
  enum class Outcome { Grant, Decline };

  explicit HeadlessAds(AdUnits units = AdUnits::fromEnvironment()) : units_(std::move(units)) {}
  // Rewarded videos are delivered after their viewing time of this clock's
  // real time; without a clock none is delivered.
  void attach(RealTimeClock& clock) { clock_ = &clock; }

  void ShowBanner() override;
  void HideBanner() override;
  void ShowInterstitial() override;
  void ShowRewardedVideo(RewardHandler onRewarded) override;

  // How the network answers the next rewarded videos (grant by default).
  void setNextOutcome(Outcome outcome) { outcome_ = outcome; }
  void setViewingSeconds(double seconds) { viewingSeconds_ = seconds; }

  bool bannerShown() const { return bannerShown_; }
  int interstitialsShown() const { return interstitials_; }
  int rewardedVideosShown() const { return rewardedShown_; }
  int rewardsGranted() const { return rewardsGranted_; }
  const AdUnits& units() const { return units_; }
  void setListener(std::function<void(const std::string&)> listener) {
    listener_ = std::move(listener);
  }

 private:
  void report(const std::string& what) {
    if (listener_) listener_(what);
  }

  AdUnits units_;
  RealTimeClock* clock_ = nullptr;
  Outcome outcome_ = Outcome::Grant;
  double viewingSeconds_ = 1.0;
  bool bannerShown_ = false;
  int interstitials_ = 0;
  int rewardedShown_ = 0;
  int rewardsGranted_ = 0;
  std::function<void(const std::string&)> listener_;
};

}  // namespace tervanel
