/*
 * Tests the path from a requested video to the gold it pays: Rewarded() asks the ad service for a
 * video, and the reward, once granted, adds one piece through the scene's MoneyManager. The
 * fixture's tests let a headless ad service grant or decline while frames run; the last test calls
 * the handler itself. The scene can change between request and reward, so the handler has to cope
 * with an offer that is gone.
 */
#include "game/progress/rewarded_video_offer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/game_fixture.h"
#include "game/platform/log.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "game/progress/money_manager.h"

namespace tervanel {
namespace {

using ::tervanel::testing::GameFixture;

constexpr const char* kOfferScene = R"({"objects":[
  {"name":"Gold","components":[{"kind":"MoneyManager","fields":{"moneyText":"Gold/T"}}],
   "children":[{"name":"T","components":[{"kind":"Text"}]}]},
  {"name":"Offer","components":[{"kind":"VexaReklam"}]}]})";

class RewardedVideoOfferTest : public ::testing::Test, public GameFixture {
 protected:
  RewardedVideoOfferTest() {
    ads.attach(runtime());  // rewards come through this runtime's frames
    // Set before a scene opens, so that the gold starts at 10 and an unpaid reward leaves a
    // recognisable amount.
    stores.secure().set("CurrentMoney", 10);
  }
  void open(const std::string& name, const char* json) {
    content.addScene(name, json);
    runtime().scenes().loadScene(name);
    frames(1);
  }
  RewardedVideoOffer& offer() { return *runtime().findFirst<RewardedVideoOffer>(); }
  // Counts 60 frames to the second, so 1.5 gives 90; the cast drops a fraction of a frame.
  void watch(float seconds = 1.5f) { frames(static_cast<int>(seconds * 60.0f)); }
};

TEST_F(RewardedVideoOfferTest, StartShowsTheBannerAndFindsTheGold) {
  open("Menu", kOfferScene);
  EXPECT_TRUE(ads.bannerShown());
  EXPECT_EQ(offer().moneyManager.get(), runtime().findFirst<MoneyManager>().get());
}

// The first video runs to its end before the second is requested. Each reward is saved on its own:
// 10 + 1 + 1 = 12 with two saves.
TEST_F(RewardedVideoOfferTest, EachGrantedVideoPaysOneGoldPiece) {
  open("Menu", kOfferScene);
  offer().Rewarded();
  watch();
  offer().Rewarded();
  watch();
  EXPECT_EQ(ads.rewardedVideosShown(), 2);
  EXPECT_EQ(stores.secure().get("CurrentMoney"), 12);
  EXPECT_EQ(runtime().findActiveObject("Gold/T")->getComponent<Text>()->text, "12");
  EXPECT_EQ(stores.saves(), 2);
}

TEST_F(RewardedVideoOfferTest, DeclinedVideoPaysNothing) {
  open("Menu", kOfferScene);
  // Set before the request it applies to. A declined video still counts as shown.
  ads.setNextOutcome(HeadlessAds::Outcome::Decline);
  offer().Rewarded();
  watch();
  EXPECT_EQ(ads.rewardedVideosShown(), 1);
  EXPECT_EQ(stores.secure().get("CurrentMoney"), 10);
  EXPECT_EQ(stores.saves(), 0);
}

TEST_F(RewardedVideoOfferTest, RewardAfterTheSceneWasLeftTouchesNothing) {
  open("Menu", kOfferScene);
  offer().Rewarded();
  // The new scene has gold of its own, so the 10 checked below also shows that the late reward is
  // not passed on to the new MoneyManager.
  open("Level2", kOfferScene);  // the offer and its gold display are gone
  watch();
  EXPECT_EQ(ads.rewardsGranted(), 1);
  EXPECT_EQ(stores.secure().get("CurrentMoney"), 10);
  EXPECT_EQ(runtime().findFirst<MoneyManager>()->currentGold, 10);
  EXPECT_EQ(
      runtime().log().count(LogLevel::Debug,
                            "VexaReklam: reward arrived after its scene was left; no gold added."),
      1u);
}

// Here the offer is still alive and only its gold is missing, which is logged as an error; a scene
// that was left is logged at debug level.
TEST_F(RewardedVideoOfferTest, WithoutGoldInTheSceneTheRewardIsLost) {
  open("Menu", R"({"objects":[{"name":"Offer","components":[{"kind":"VexaReklam"}]}]})");
  offer().Rewarded();
  watch();
  EXPECT_EQ(ads.rewardsGranted(), 1);
  EXPECT_EQ(stores.secure().get("CurrentMoney"), 10);
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "VexaReklam: no MoneyManager in the scene; the reward is lost."),
            1u);
}

// An ad network that hands each video's handler to the test, to grant any reward.
class HandOverAds final : public AdService {
 public:
  void ShowBanner() override {}
  void HideBanner() override {}
  void ShowInterstitial() override {}
  void ShowRewardedVideo(RewardHandler onRewarded) override {
    // Kept and not called, so the reward comes only when the test invokes the handler.
    handlers.push_back(std::move(onRewarded));
  }
  std::vector<RewardHandler> handlers;
};

TEST(RewardedVideoOfferRewardTest, TheNetworksAmountIsIgnored) {
  GameFixture game;
  HandOverAds network;
  StandIns standIns;  // analytics and input
  // Declared last and so destroyed first, while the stores, device and network whose addresses it
  // was given still exist.
  Runtime runtime(game.registry, game.content,
                  standIns.fill(RuntimeServices{&game.stores.plain(), &game.stores.secure(),
                                                &game.device, &network}));
  game.content.addScene("Menu", kOfferScene);
  runtime.scenes().loadScene("Menu");
  runtime.frame(0.1f);
  runtime.findFirst<RewardedVideoOffer>()->Rewarded();
  // Stops the test here if no handler came, since the next line indexes the vector.
  ASSERT_EQ(network.handlers.size(), 1u);
  network.handlers[0](Reward{"gold", 25});
  // No gold was stored beforehand, so one piece makes 1; paying the network's amount would make
  // 25.
  EXPECT_EQ(game.stores.secure().get("CurrentMoney"), 1);
}

}  // namespace
}  // namespace tervanel
