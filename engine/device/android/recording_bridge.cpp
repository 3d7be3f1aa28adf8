/*
 * Plays the Java side of the share sheet with a table of numbered objects. create, callStatic and
 * currentActivity put objects in the table and return handles; call finds the object behind a
 * handle and acts by its kind. A share builds an intent, may wrap it in a chooser, and ends in
 * startActivity, which reports one line and keeps a copy for started(). Requests that match no
 * known case end in refuse.
 */
#include "engine/device/android/recording_bridge.h"

#include <memory>

#include "game/platform/log.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

// Cut from extra names in the report, so android.intent.extra.TEXT shows as TEXT.
constexpr std::string_view kExtraPrefix = "android.intent.extra.";

// One run's bridge, made on first use.
struct RunBridge {
  std::unique_ptr<RecordingAndroidBridge> bridge;
};

// The setters dereference asText() without another test, so this check of count and kind must come
// first.
bool allTexts(const JavaArgs& args, std::size_t count) {
  if (args.size() != count) return false;
  for (const JavaValue& arg : args) {
    if (!arg.asText()) return false;
  }
  return true;
}

// Puts a backslash before quotes and backslashes, so the end of a value can be told in the report
// line. Other characters, line breaks included, pass unchanged.
std::string quoted(std::string_view text) {
  std::string result = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') result += '\\';
    result += c;
  }
  return result + "\"";
}

}  // namespace

// An absent key and an empty value give the same answer.
std::string RecordingAndroidBridge::Intent::extra(std::string_view key) const {
  for (const auto& [name, value] : extras) {
    if (name == key) return value;
  }
  return {};
}

RecordingAndroidBridge& RecordingAndroidBridge::of(World& world) {
  RunBridge& run = world.shared<RunBridge>();
  // The bridge needs the World to be built, which RunBridge does not have, so the pointer starts
  // empty and is filled here.
  if (!run.bridge) run.bridge = std::make_unique<RecordingAndroidBridge>(world);
  return *run.bridge;
}

// The same object as RecordingAndroidBridge::of gives, so what is sent through the interface can
// be read back from started().
AndroidBridge& AndroidBridge::of(World& world) {
  return RecordingAndroidBridge::of(world);
}

JavaValue RecordingAndroidBridge::refuse(const std::string& what) {
  world_.log().error("AndroidBridge: " + what + " is not available off a device.");
  return JavaValue::error();
}

// Null for a value that is no object and for an unknown id. The pointer stays good while objects
// are added, because std::map does not move its entries and none are erased here.
RecordingAndroidBridge::Object* RecordingAndroidBridge::objectOf(const JavaValue& value) {
  const std::optional<JavaObject> object = value.asObject();
  if (!object) return nullptr;
  const auto found = objects_.find(object->id);
  return found == objects_.end() ? nullptr : &found->second;
}

JavaValue RecordingAndroidBridge::add(Object object) {
  // Ids count from 1, which leaves 0 free to mean "no activity yet" in currentActivity.
  const JavaObject handle{nextId_++};
  objects_.emplace(handle.id, std::move(object));
  return JavaValue::object(handle);
}

JavaValue RecordingAndroidBridge::create(std::string_view className, const JavaArgs& args) {
  if (className != kIntentClass || !args.empty()) {
    return refuse("new " + std::string(className) + " with " + std::to_string(args.size()) +
                  " arguments");
  }
  // A default Object is already of kind Intent, with empty action, type and extras.
  return add(Object{});
}

JavaValue RecordingAndroidBridge::call(const JavaValue& target, std::string_view method,
                                       const JavaArgs& args) {
  Object* object = objectOf(target);
  if (!object) return refuse("a call of " + std::string(method) + " on no object");
  switch (object->kind) {
    case Object::Kind::Activity:
      if (method == "startActivity") return startActivity(args);
      break;
    case Object::Kind::Intent:
      // The handle goes along with the object so that a setter can return it, which lets calls be
      // chained.
      return callIntent(target, *object, method, args);
    // A chooser has no methods of its own; it can only be passed to startActivity.
    case Object::Kind::Chooser:
      break;
  }
  return refuse("the method " + std::string(method) + " with " + std::to_string(args.size()) +
                " arguments");
}

JavaValue RecordingAndroidBridge::callIntent(const JavaValue& target, Object& intent,
                                             std::string_view method, const JavaArgs& args) {
  // The setters return the intent itself, as Android's do.
  if (method == "setAction" && allTexts(args, 1)) {
    intent.intent.action = *args[0].asText();
    return target;
  }
  if (method == "setType" && allTexts(args, 1)) {
    intent.intent.type = *args[0].asText();
    return target;
  }
  if (method == "putExtra" && allTexts(args, 2)) {
    intent.intent.extras.emplace_back(*args[0].asText(), *args[1].asText());
    return target;
  }
  return refuse("Intent." + std::string(method) + " with " + std::to_string(args.size()) +
                " arguments of these kinds");
}

JavaValue RecordingAndroidBridge::callStatic(std::string_view className, std::string_view method,
                                             const JavaArgs& args) {
  if (className == kIntentClass && method == "createChooser" && args.size() == 2 &&
      args[1].asText()) {
    // Only an intent can be wrapped: a chooser or an activity as the first argument is refused.
    const Object* target = objectOf(args[0]);
    if (target && target->kind == Object::Kind::Intent) {
      Object chooser;
      chooser.kind = Object::Kind::Chooser;
      // Keeps the handle, not a copy, so changes made to the intent before the start still count.
      chooser.target = *args[0].asObject();
      chooser.title = *args[1].asText();
      return add(std::move(chooser));
    }
  }
  return refuse(std::string(className) + "." + std::string(method) + " with these arguments");
}

JavaValue RecordingAndroidBridge::getStatic(std::string_view className, std::string_view field) {
  if (className == kIntentClass) {
    if (field == "ACTION_SEND") return JavaValue::text(std::string(kActionSend));
    if (field == "EXTRA_SUBJECT") return JavaValue::text(std::string(kExtraSubject));
    if (field == "EXTRA_TEXT") return JavaValue::text(std::string(kExtraText));
  }
  return refuse("the static field " + std::string(className) + "." + std::string(field));
}

JavaValue RecordingAndroidBridge::currentActivity() {
  // Made once; later calls return the same handle.
  if (activity_.id == 0) {
    Object activity;
    activity.kind = Object::Kind::Activity;
    activity_ = *add(std::move(activity)).asObject();
  }
  return JavaValue::object(activity_);
}

JavaValue RecordingAndroidBridge::startActivity(const JavaArgs& args) {
  const Object* started = args.size() == 1 ? objectOf(args[0]) : nullptr;
  // An intent or a chooser can be started. Null covers a wrong argument count, a non-object and an
  // unknown id.
  if (!started || started->kind == Object::Kind::Activity) {
    return refuse("startActivity with anything but one intent");
  }
  StartedActivity record;
  if (started->kind == Object::Kind::Chooser) {
    // at() finds the intent: callStatic checked it when the chooser was made, and objects are not
    // removed.
    record.intent = objects_.at(started->target.id).intent;
    record.chooserTitle = started->title;
  } else {
    // A copy, so later changes to the intent do not alter what was recorded.
    record.intent = started->intent;
  }
  std::string line = "share";
  // The title and colon appear only for a chooser; a direct start reads "share action ... type
  // ...".
  if (started->kind == Object::Kind::Chooser) line += " " + quoted(record.chooserTitle) + ":";
  line += " action " + record.intent.action + " type " + record.intent.type;
  for (const auto& [key, value] : record.intent.extras) {
    std::string_view name = key;
    // A key without the prefix is printed in full.
    if (name.starts_with(kExtraPrefix)) name.remove_prefix(kExtraPrefix.size());
    line += " " + std::string(name) + " " + quoted(value);
  }
  world_.report(line);
  // Moved last, since the line above was built from the record.
  started_.push_back(std::move(record));
  return JavaValue::none();
}

}  // namespace tervanel
