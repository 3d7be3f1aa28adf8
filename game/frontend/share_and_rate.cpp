/*
 * Shares a text through Android's chooser and opens the game's store page. The message is built
 * from the store listing, first in the constructor and again on load, and sharing runs as a
 * sequence started by the click.
 */
#include "game/frontend/share_and_rate.h"

#include "game/platform/android_bridge.h"
#include "game/platform/application.h"
#include "game/platform/registry.h"
#include "game/platform/store_listing.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {
constexpr const char* kIntentClass = "android.content.Intent";
}  // namespace

ShareAndRate::ShareAndRate()
    : subject_("Tervanel"), body_(kBodyPrefix + StoreListing::builtIn().webAddress) {}

// Replaces the body built from the built-in listing with one using this world's listing.
void ShareAndRate::onLoad() {
  body_ = kBodyPrefix + StoreListing::of(world()).webAddress;
}

void ShareAndRate::OnAndroidTextSharingClick() {
  startSequence(shareAtEndOfFrame());
}

Sequence ShareAndRate::shareAtEndOfFrame() {
  // Puts off the Java calls until the frame has ended.
  co_await WaitEndOfFrame{};
  AndroidBridge& android = AndroidBridge::of(world());
  const JavaValue intent = android.create(kIntentClass);
  // The action, type and extras are all set before the intent is wrapped in the chooser.
  // ACTION_SEND with text/plain offers apps that accept plain text.
  android.call(intent, "setAction", {android.getStatic(kIntentClass, "ACTION_SEND")});
  android.call(intent, "setType", {JavaValue::text("text/plain")});
  android.call(intent, "putExtra",
               {android.getStatic(kIntentClass, "EXTRA_SUBJECT"), JavaValue::text(subject_)});
  android.call(intent, "putExtra",
               {android.getStatic(kIntentClass, "EXTRA_TEXT"), JavaValue::text(body_)});
  const JavaValue chooser =
      android.callStatic(kIntentClass, "createChooser", {intent, JavaValue::text("Share Via")});
  android.call(android.currentActivity(), "startActivity", {chooser});
}

void ShareAndRate::RateUs() {
  // The market scheme is handled by a store app on the device, which shows the page of the package
  // named by the id.
  Application::of(world()).OpenURL("market://details?id=" + StoreListing::of(world()).packageId);
}

void registerShareAndRate(Registry& registry) {
  // The subject and body are the game's own, not authored: readable by name.
  registry.kind<ShareAndRate>("ShareAndRate")
      .field("subject", &ShareAndRate::subject_)
      .field("body", &ShareAndRate::body_)
      .operation("OnAndroidTextSharingClick", &ShareAndRate::OnAndroidTextSharingClick)
      .operation("OniOSTextSharingClick", &ShareAndRate::OniOSTextSharingClick)
      .operation("RateUs", &ShareAndRate::RateUs);
}

}  // namespace tervanel
