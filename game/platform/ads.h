#pragma once
// The mobile ads layer as the game calls it. Ad unit identifiers are settings
// of the ads layer, never part of the game's code.

namespace tervanel {

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowInterstitial() = 0;
};

}  // namespace tervanel
