#pragma once
// How steps and expectations find what they act on in the running game, and
// the words their messages share.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "app/line_tokens.h"
#include "engine/core/runtime/runtime.h"
#include "game/platform/scene_object.h"

namespace tervanel {

// The object at a path as a player finds it: a shown one first, else a
// hidden one; `shown` tells which.
inline ObjectHandle findObject(Runtime& runtime, const std::string& path, bool* shown = nullptr) {
  ObjectHandle object = runtime.findActiveObject(path);
  if (shown) *shown = static_cast<bool>(object);
  return object ? object : runtime.findObjectAnywhere(path);
}

// The first component of a kind on a shown object, in scene order, else the
// first on a hidden one.
template <class T>
Ref<T> firstComponent(Runtime& runtime) {
  if (ComponentHandle shown = runtime.findFirstComponent(typeid(T))) return Ref<T>(shown);
  return Ref<T>(runtime.findFirstComponentAnywhere(typeid(T)));
}
inline ComponentHandle firstComponentOfKind(Runtime& runtime, const std::string& kind) {
  if (ComponentHandle shown = runtime.findFirstComponentByKindName(kind, false)) return shown;
  return runtime.findFirstComponentByKindName(kind, true);
}

inline std::string missingObject(const std::string& path) {
  return "no object " + quoteText(path) + " in the loaded scenes";
}
inline std::string noneLoaded(std::string_view kind) {
  return "no " + std::string(kind) + " in the loaded scenes";
}

// The T on the object at a path, found as findObject() does; when there is
// none, `missing` says whether the object or the component is lacking.
template <class T>
struct Located {
  Ref<T> component;
  bool shown = false;
  std::string missing;

  explicit operator bool() const { return static_cast<bool>(component); }
};
template <class T>
Located<T> locate(Runtime& runtime, const std::string& path, std::string_view kind) {
  Located<T> found;
  const ObjectHandle object = findObject(runtime, path, &found.shown);
  if (!object) {
    found.missing = missingObject(path);
    return found;
  }
  found.component = object->getComponent<T>();
  if (!found.component) found.missing = "no " + std::string(kind) + " on " + quoteText(path);
  return found;
}

// Within `tolerance`, relative to the expected value above 1.
inline bool nearlyEqual(float actual, float expected, float tolerance) {
  return std::fabs(actual - expected) <= tolerance * std::max(1.0f, std::fabs(expected));
}
inline std::string truthText(bool value) {
  return value ? "true" : "false";
}
inline std::string timesText(std::size_t count) {
  return std::to_string(count) + " times";
}

}  // namespace tervanel
