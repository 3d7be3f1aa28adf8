#pragma once
// The Android platform bridge as the game calls it: objects of Android
// classes created by class name, their methods called with arguments, a
// class's static fields and methods, and the current activity. Nothing
// throws: a call the platform cannot carry out returns an error value and
// writes one error line.
//
//   AndroidBridge& bridge = AndroidBridge::of(world());
//   JavaValue intent = bridge.create("android.content.Intent");
//   bridge.call(intent, "setType", {JavaValue::text("text/plain")});

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tervanel {

class World;

// An object on the Android side, by the bridge's number for it.
struct JavaObject {
  std::uint32_t id = 0;
  friend bool operator==(const JavaObject&, const JavaObject&) = default;
};

// What passes through the bridge: nothing (a method that returns nothing),
// an error (a call that could not be carried out), a text or an object.
class JavaValue {
 public:
  static JavaValue none() { return JavaValue(None{}); }
  static JavaValue error() { return JavaValue(Error{}); }
  static JavaValue text(std::string value) { return JavaValue(std::move(value)); }
  static JavaValue object(JavaObject value) { return JavaValue(value); }

  bool isError() const { return std::holds_alternative<Error>(value_); }
  const std::string* asText() const { return std::get_if<std::string>(&value_); }
  std::optional<JavaObject> asObject() const {
    const JavaObject* object = std::get_if<JavaObject>(&value_);
    return object ? std::optional<JavaObject>(*object) : std::nullopt;
  }

 private:
  struct None {};
  struct Error {};
  template <class T>
  explicit JavaValue(T value) : value_(std::move(value)) {}
  std::variant<None, Error, std::string, JavaObject> value_;
};

using JavaArgs = std::vector<JavaValue>;

class AndroidBridge {
 public:
  // The bridge of this run of the game.
  static AndroidBridge& of(World& world);

  virtual ~AndroidBridge() = default;
  // A new object of the class, made with these constructor arguments.
  virtual JavaValue create(std::string_view className, const JavaArgs& args = {}) = 0;
  // Calls a method of an object (an error value as the target is an error).
  virtual JavaValue call(const JavaValue& target, std::string_view method,
                         const JavaArgs& args = {}) = 0;
  virtual JavaValue callStatic(std::string_view className, std::string_view method,
                               const JavaArgs& args = {}) = 0;
  virtual JavaValue getStatic(std::string_view className, std::string_view field) = 0;
  // The activity the game runs in.
  virtual JavaValue currentActivity() = 0;
};

}  // namespace tervanel
