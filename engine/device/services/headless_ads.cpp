/*
 * Simulates an ad network: each call updates a flag or a counter and reports a line, and a
 * rewarded video also posts its result to the attached clock for later.
 */
#include "engine/device/services/headless_ads.h"

namespace tervanel {

namespace {
std::string setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}
}  // namespace

AdUnits AdUnits::fromEnvironment() {
  return AdUnits{setting("TERVANEL_AD_UNIT_BANNER"), setting("TERVANEL_AD_UNIT_INTERSTITIAL"),
                 setting("TERVANEL_AD_UNIT_REWARDED")};
}

void HeadlessAds::ShowBanner() {
  bannerShown_ = true;
  report("ads ShowBanner");
}

void HeadlessAds::HideBanner() {
  bannerShown_ = false;
  report("ads HideBanner");
}

void HeadlessAds::ShowInterstitial() {
  ++interstitials_;
  report("ads ShowInterstitial");
}

void HeadlessAds::ShowRewardedVideo(RewardHandler onRewarded) {
  ++rewardedShown_;
  // Copied now, so a setNextOutcome during the viewing time affects later videos and not this one.
  const Outcome outcome = outcome_;
  report(std::string("ads ShowRewardedVideo (network will ") +
         (outcome == Outcome::Grant ? "grant" : "decline") + ")");
  if (!clock_) return;
  // The posted callback uses this object, which must therefore still exist when the viewing time
  // is over.
  clock_->postAfterRealTime(viewingSeconds_, [this, outcome, handler = std::move(onRewarded)] {
    if (outcome == Outcome::Decline) {
      report("ads reward declined");
      return;
    }
    ++rewardsGranted_;
    report("ads reward granted");
    if (handler) handler(Reward{"gold", 1});
  });
}

}  // namespace tervanel
