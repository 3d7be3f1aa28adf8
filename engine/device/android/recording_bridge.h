#pragma once
// The Android bridge's stand-in for runs off a device. It is a recorder of
// what would be sent, not Android: it knows exactly what the share sheet
// needs (android.content.Intent with setAction, setType, putExtra, the static
// ACTION_SEND, EXTRA_SUBJECT and EXTRA_TEXT, the static createChooser, and
// the current activity's startActivity), keeps each started intent and
// reports it on the timeline:
//   share "Share Via": action android.intent.action.SEND type text/plain
//       SUBJECT "Tervanel" TEXT "..."   (the extras in the order put, short names)
// Anything else it is asked is one error line and an error value.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/platform/android_bridge.h"

namespace tervanel {

class RecordingAndroidBridge final : public AndroidBridge {
 public:
  // An intent as started: what the receiving app would be handed.
  struct Intent {
    std::string action;
    std::string type;
    std::vector<std::pair<std::string, std::string>> extras;  // in the order put
    // The text extra under this key ("" when none).
    std::string extra(std::string_view key) const;
  };
  struct StartedActivity {
    Intent intent;             // the intent the chooser offers, or the one started directly
    std::string chooserTitle;  // "" when started without a chooser
  };

  static constexpr std::string_view kIntentClass = "android.content.Intent";
  static constexpr std::string_view kActionSend = "android.intent.action.SEND";
  static constexpr std::string_view kExtraSubject = "android.intent.extra.SUBJECT";
  static constexpr std::string_view kExtraText = "android.intent.extra.TEXT";

  explicit RecordingAndroidBridge(World& world) : world_(world) {}
  static RecordingAndroidBridge& of(World& world);

  // The same default arguments as the bridge's.
  JavaValue create(std::string_view className, const JavaArgs& args = {}) override;
  JavaValue call(const JavaValue& target, std::string_view method,
                 const JavaArgs& args = {}) override;
  JavaValue callStatic(std::string_view className, std::string_view method,
                       const JavaArgs& args = {}) override;
  JavaValue getStatic(std::string_view className, std::string_view field) override;
  JavaValue currentActivity() override;

  const std::vector<StartedActivity>& started() const { return started_; }

 private:
  struct Object {
    enum class Kind { Activity, Intent, Chooser } kind = Kind::Intent;
    Intent intent;
    JavaObject target;  // a chooser's intent
    std::string title;  // a chooser's title
  };
  JavaValue refuse(const std::string& what);
  Object* objectOf(const JavaValue& value);
  JavaValue add(Object object);
  JavaValue callIntent(const JavaValue& target, Object& intent, std::string_view method,
                       const JavaArgs& args);
  JavaValue startActivity(const JavaArgs& args);

  World& world_;
  std::map<std::uint32_t, Object> objects_;
  std::uint32_t nextId_ = 1;
  JavaObject activity_;
  std::vector<StartedActivity> started_;
};

}  // namespace tervanel
