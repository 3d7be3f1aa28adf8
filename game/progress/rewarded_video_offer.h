#pragma once
// The rewarded-video offer: every video the network grants pays one gold piece.

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class MoneyManager;
class Registry;
struct Reward;

class RewardedVideoOffer : public Component {
 public:
  Ref<MoneyManager> moneyManager;  // found at start

  void Rewarded();

 protected:
  void onStart() override;

 private:
  void rewarded(const Reward& reward);
};

void registerRewardedVideoOffer(Registry& registry);

}  // namespace tervanel
