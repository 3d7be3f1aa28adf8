/*
 * Updates the banner state or the count before reporting, so a listener already sees the new
 * value.
 */
#include "engine/headless_ads.h"

namespace tervanel {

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

}  // namespace tervanel
