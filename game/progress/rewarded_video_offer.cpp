#include "game/progress/rewarded_video_offer.h"

#include "game/platform/ads.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/world.h"
#include "game/progress/money_manager.h"

namespace tervanel {

void RewardedVideoOffer::onStart() {
  world().ads().ShowBanner();
  moneyManager = world().findFirst<MoneyManager>();
}

void RewardedVideoOffer::Rewarded() {
  // The reward may come after the scene was left: the handler holds a handle
  // and pays only while this component still exists.
  world().ads().ShowRewardedVideo([self = ref<RewardedVideoOffer>()](const Reward& reward) {
    if (RewardedVideoOffer* offer = self.get()) {
      offer->rewarded(reward);
    } else if (World* world = self.world()) {
      world->log().debug("VexaReklam: reward arrived after its scene was left; no gold added.");
    }
  });
}

void RewardedVideoOffer::rewarded(const Reward&) {
  // The network's amount is ignored: every video pays exactly one gold piece.
  if (MoneyManager* money = moneyManager.get()) {
    money->AddMoney(1);
  } else {
    world().log().error("VexaReklam: no MoneyManager in the scene; the reward is lost.");
  }
}

void registerRewardedVideoOffer(Registry& registry) {
  registry.kind<RewardedVideoOffer>("VexaReklam")
      .operation("KipsoRewarded", &RewardedVideoOffer::Rewarded);
}

}  // namespace tervanel
