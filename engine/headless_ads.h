#pragma once
// The ads layer of headless runs: keeps the banner's state and counts
// full-screen ads; every call is reported to the listener.

#include <functional>
#include <string>

#include "game/platform/ads.h"

namespace tervanel {

class HeadlessAds final : public AdService {
 public:
  void ShowBanner() override;
  void HideBanner() override;
  void ShowInterstitial() override;

  bool bannerShown() const { return bannerShown_; }
  int interstitialsShown() const { return interstitials_; }
  void setListener(std::function<void(const std::string&)> listener) {
    listener_ = std::move(listener);
  }

 private:
  void report(const std::string& what) {
    if (listener_) listener_(what);
  }
  bool bannerShown_ = false;
  int interstitials_ = 0;
  std::function<void(const std::string&)> listener_;
};

}  // namespace tervanel
