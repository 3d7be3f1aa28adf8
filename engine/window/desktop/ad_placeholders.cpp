#include "engine/window/desktop/ad_placeholders.h"

#include <string>

#include "engine/core/runtime/runtime.h"
#include "engine/device/services/headless_ads.h"
#include "game/platform/localization.h"

namespace tervanel {

namespace {

constexpr float kBannerHeight = 56.0f;
constexpr float kBannerWidth = 640.0f;

InterfaceItem fill(glm::vec2 topLeft, glm::vec2 size, glm::vec4 colour, const char* sprite = "") {
  InterfaceItem item;
  item.kind = InterfaceItem::Kind::Fill;
  item.topLeft = topLeft;
  item.size = size;
  item.color = colour;
  item.sprite = sprite;
  return item;
}

InterfaceItem words(Runtime& runtime, const char* textId, glm::vec2 topLeft, glm::vec2 size,
                    glm::vec4 colour) {
  const LocalizationService& kit = LocalizationService::of(runtime);
  InterfaceItem item;
  item.kind = InterfaceItem::Kind::Text;
  item.topLeft = topLeft;
  item.size = size;
  item.color = colour;
  // A text with no entry in the current language shows its id instead of nothing.
  item.text = kit.text(textId, kit.currentLanguage()).value_or(textId);
  return item;
}

}  // namespace

std::vector<InterfaceItem> adPlaceholders(const HeadlessAds& ads, Runtime& runtime,
                                          glm::vec2 screen) {
  std::vector<InterfaceItem> items;
  const glm::vec4 light{0.92f, 0.92f, 0.95f, 1.0f};
  if (ads.bannerShown()) {
    // Centred on the bottom edge: a 1280 by 720 layout puts the strip at (320, 664).
    const glm::vec2 at{(screen.x - kBannerWidth) * 0.5f, screen.y - kBannerHeight};
    items.push_back(fill(at, {kBannerWidth, kBannerHeight}, {0.12f, 0.12f, 0.16f, 0.94f}, "panel"));
    items.push_back(words(runtime, "ad_banner", at + glm::vec2(24.0f, 6.0f),
                          {kBannerWidth - 48.0f, kBannerHeight - 12.0f}, light));
  }
  const bool video = ads.rewardedVideoPlaying();
  // When both kinds report playing, the rewarded video decides the colour and the text.
  if (video || ads.interstitialPlaying()) {
    items.push_back(fill({0.0f, 0.0f}, screen,
                         video ? glm::vec4{0.16f, 0.08f, 0.22f, 0.96f}
                               : glm::vec4{0.05f, 0.05f, 0.07f, 0.96f}));
    // The 80-unit box is centred on the height: at 1280 by 720 it starts at (256, 320) and is 768
    // wide.
    items.push_back(words(runtime, video ? "ad_rewarded" : "ad_interstitial",
                          {screen.x * 0.2f, screen.y * 0.5f - 40.0f}, {screen.x * 0.6f, 80.0f},
                          light));
  }
  return items;
}

}  // namespace tervanel
