#pragma once
// The base of every component. The engine calls the steps:
//   onLoad            when the object is created (or first becomes active),
//   onEnable          after onLoad and whenever the component or its object is re-enabled,
//   onStart           once, before the component's first frame,
//   onFrame           every frame,
//   onPhysicsStep     at every fixed physics step (0.02 s of game time),
//   onTriggerEnter    after a physics step in which a collider of this object began to touch
//                     one of `other`, either of the two being a trigger volume,
//   onCollisionEnter  the same when both colliders are solid,
//   onDisable         when the component or its object is disabled or removed.
// A disabled component gets no start, frame, physics step or contact.
// A kind that does not override onFrame or onPhysicsStep costs nothing in
// that loop after its first frame: the engine stops visiting it. So an
// override never calls Component's own (that would say there is none).

#include <cstddef>
#include <new>
#include <string_view>

#include "game/platform/handles.h"
#include "game/platform/operation_name.h"
#include "game/platform/sequence.h"

namespace tervanel {

class Runtime;
struct KindInfo;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Components come from pools by size, so that those made one after another
  // (a scene's) lie together and a frame's steps walk memory in order.
  static void* operator new(std::size_t bytes);
  static void* operator new(std::size_t bytes, std::align_val_t alignment);
  static void operator delete(void* block, std::size_t bytes) noexcept;
  static void operator delete(void* block, std::size_t bytes, std::align_val_t alignment) noexcept;

  World& world() const {
    assert(self_.world() && "component used before it was attached");
    return *self_.world();
  }
  ObjectHandle object() const { return object_; }
  SceneObject& sceneObject() const {
    assert(owner_ && "component used before it was attached");
    return *owner_;
  }
  ComponentHandle handle() const { return self_; }
  template <class T>
  Ref<T> ref() const {
    return Ref<T>(self_);
  }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool started() const { return started_; }

  // Schedules one of this component's registered operations by name, in game time.
  void schedule(std::string_view operation, float delay);
  void scheduleRepeating(std::string_view operation, float delay, float period);
  // Cancels every schedule of that operation made by this component.
  void cancelSchedules(std::string_view operation);
  bool isScheduled(std::string_view operation) const;
  // The same through an operation's constant, which must be of this
  // component's kind (see operation_name.h).
  template <class C>
  void schedule(const OperationName<C>& operation, float delay) {
    assert(dynamic_cast<const C*>(this) && "an operation of another kind");
    schedule(operation.name(), delay);
  }
  template <class C>
  void scheduleRepeating(const OperationName<C>& operation, float delay, float period) {
    assert(dynamic_cast<const C*>(this) && "an operation of another kind");
    scheduleRepeating(operation.name(), delay, period);
  }
  template <class C>
  void cancelSchedules(const OperationName<C>& operation) {
    assert(dynamic_cast<const C*>(this) && "an operation of another kind");
    cancelSchedules(operation.name());
  }
  template <class C>
  bool isScheduled(const OperationName<C>& operation) const {
    assert(dynamic_cast<const C*>(this) && "an operation of another kind");
    return isScheduled(operation.name());
  }
  void startSequence(Sequence sequence);

 protected:
  virtual void onLoad() {}
  virtual void onEnable() {}
  virtual void onStart() {}
  // The defaults tell the engine that the kind has no such step.
  virtual void onFrame() { noFrameStep_ = true; }
  virtual void onPhysicsStep() { noPhysicsStep_ = true; }
  virtual void onTriggerEnter(ObjectHandle other) { (void)other; }
  virtual void onCollisionEnter(ObjectHandle other) { (void)other; }
  virtual void onDisable() {}

 private:
  friend class Runtime;
  friend class PhysicsSystem;  // reports contacts
  friend class SceneObject;    // finds components by their kind's face

  // The flags first, beside the virtual table pointer: the frame loops read
  // both, and so touch one cache line per component.
  bool enabled_ = true;
  bool loaded_ = false;
  bool started_ = false;
  bool live_ = false;  // loaded, enabled and on an active object: onDisable is owed
  bool queuedForStart_ = false;
  bool removed_ = false;
  bool noFrameStep_ = false;    // onFrame is the default: nothing to call
  bool noPhysicsStep_ = false;  // the same for onPhysicsStep
  // The kind's registration while the component's handle resolves (null once
  // it is removed, or for a kind not registered), so that a component's
  // calls by operation name need not resolve its own handle.
  const KindInfo* kind_ = nullptr;
  SceneObject* owner_ = nullptr;  // valid while the component exists
  ObjectHandle object_;
  ComponentHandle self_;
};

}  // namespace tervanel
