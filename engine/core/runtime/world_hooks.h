#pragma once
// What handles, components, sequences and scene objects ask of the runtime
// behind a World. Only engine/ sees this header: game code reaches these
// steps through ObjectHandle, Ref, Component, SceneObject and Sequence.

#include <coroutine>
#include <cstdint>
#include <memory>
#include <string_view>
#include <typeinfo>

#include "game/platform/handles.h"
#include "game/platform/world.h"

namespace tervanel {

class WorldHooks {
 public:
  virtual SceneObject* resolveObject(std::uint32_t index, std::uint32_t generation) const = 0;
  virtual Component* resolveComponent(std::uint32_t index, std::uint32_t generation) const = 0;
  // A component's calls of its own operations, by name: the component
  // itself is at hand, so its handle need not be resolved.
  virtual void scheduleOperation(const Component& owner, std::string_view operation, float delay,
                                 float period) = 0;
  virtual void cancelSchedules(const Component& owner, std::string_view operation) = 0;
  virtual bool isScheduled(const Component& owner, std::string_view operation) const = 0;
  virtual void startSequence(ComponentHandle owner, std::coroutine_handle<> sequence) = 0;
  virtual void resumeAfter(ComponentHandle owner, std::coroutine_handle<> sequence,
                           float seconds) = 0;
  virtual void resumeAtEndOfFrame(ComponentHandle owner, std::coroutine_handle<> sequence) = 0;
  virtual void setObjectActive(ObjectHandle object, bool active) = 0;
  virtual void setComponentEnabled(ComponentHandle component, bool enabled) = 0;
  virtual void setObjectParent(ObjectHandle object, ObjectHandle parent) = 0;
  virtual void keepAcrossScenes(ObjectHandle object) = 0;
  // The class-wide value of a type, made by `make` on first use.
  virtual void* sharedValue(const std::type_info& type, std::shared_ptr<void> (*make)()) = 0;

 protected:
  ~WorldHooks() = default;
};

// The hooks of the runtime behind a world.
struct WorldHooksAccess {
  static WorldHooks& of(const World& world) { return *world.hooks_; }
};

inline WorldHooks& hooksOf(const World& world) {
  return WorldHooksAccess::of(world);
}

}  // namespace tervanel
