// The ads stand-in seen in the window: a full-screen card for as long as a
// full-screen ad or a rewarded video plays, and the banner's strip at the
// bottom while the banner is shown.

#include <gtest/gtest.h>

#include "engine/device/services/headless_ads.h"
#include "window_play_fixture.h"

namespace tervanel {
namespace {

class WindowAdsTest : public test_support::WindowPlayTest {
 protected:
  HeadlessAds& ads() { return play->game().ads(); }
  glm::vec2 bannerPlace() const {
    const glm::ivec2 size = play->window().size();
    return {static_cast<float>(size.x) * 0.5f, static_cast<float>(size.y) - 6.0f};
  }
  static bool isCard(Color c) { return brightness(c) < 110; }
};

TEST_F(WindowAdsTest, AFullScreenAdCoversTheLevelForItsTime) {
  openMenu();
  ads().setInterstitialSeconds(HeadlessAds::kInterstitialSeconds);
  play->runtime().scenes().loadScene("Level1");
  frames(2);
  ASSERT_TRUE(ads().interstitialPlaying());
  EXPECT_TRUE(isCard(middlePixel()));
  frames(static_cast<int>(HeadlessAds::kInterstitialSeconds * 60.0) + 2);
  EXPECT_FALSE(ads().interstitialPlaying());
  EXPECT_FALSE(isCard(middlePixel()));  // the level's ground again
}

TEST_F(WindowAdsTest, ARewardedVideoShowsUntilTheNetworkAnswers) {
  openMenu();
  const Color before = middlePixel();
  tap(centreOf("Canvas/RewardButton"));
  frames(2);
  ASSERT_TRUE(ads().rewardedVideoPlaying());
  const Color card = middlePixel();
  EXPECT_NE(card, before);
  EXPECT_GT(card.b, card.g);  // the video's card is purple
  frames(70);  // the stand-in answers after a second
  EXPECT_FALSE(ads().rewardedVideoPlaying());
  EXPECT_EQ(middlePixel(), before);
}

TEST_F(WindowAdsTest, TheBannersPlaceShowsWhileItIsShown) {
  startLevel("Level1", false);
  const Color free = pixel(bannerPlace());
  EXPECT_FALSE(ads().bannerShown());
  keyDown("escape");  // the pause shows the banner
  frames(1);
  keyUp("escape");
  frames(2);
  ASSERT_TRUE(ads().bannerShown());
  EXPECT_NE(pixel(bannerPlace()), free);
}

}  // namespace
}  // namespace tervanel
