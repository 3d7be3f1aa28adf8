#pragma once
// The mobile ads layer as the game calls it. Ad unit identifiers are settings
// of the ads layer, never part of the game's code.

#include <functional>
#include <string>

namespace tervanel {

// What the ad network says the player earned by watching a video.
struct Reward {
  std::string type;
  double amount = 0;
};

class AdService {
 public:
  using RewardHandler = std::function<void(const Reward&)>;

  virtual ~AdService() = default;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowInterstitial() = 0;
  // Shows a rewarded video. The handler is called at most once for this
  // request, on the main thread, and only when the network grants the reward.
  virtual void ShowRewardedVideo(RewardHandler onRewarded) = 0;
};

}  // namespace tervanel
