#pragma once
// Sharing the game through the device's share sheet, and rating it on its
// store page. The subject and text are the game's own, not authored; the
// store page comes from the store listing.

#include <string>

#include "game/platform/component.h"
#include "game/platform/sequence.h"

namespace tervanel {

class Registry;

class ShareAndRate : public Component {
 public:
  static constexpr const char* kBodyPrefix = "Tervanel oyununu Play Store'dan indirin: ";

  ShareAndRate();

  const std::string& subject() const { return subject_; }
  const std::string& body() const { return body_; }

  // At the end of this frame, offers subject and body to the apps that take
  // shared text, in a chooser titled "Share Via".
  void OnAndroidTextSharingClick();
  // There is no share sheet on that platform: nothing happens.
  void OniOSTextSharingClick() {}
  // Opens the game's page in the store app ("market://details?id=PACKAGE").
  void RateUs();

 protected:
  // The body ends in the store page of the run's store listing.
  void onLoad() override;

 private:
  Sequence shareAtEndOfFrame();

  friend void registerShareAndRate(Registry& registry);

  std::string subject_;
  std::string body_;
};

void registerShareAndRate(Registry& registry);

}  // namespace tervanel
