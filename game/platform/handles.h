#pragma once
// Handles between objects and components. A handle knows whether its target
// still exists: once the target is removed every handle to it reads as empty.

#include <cassert>
#include <cstdint>

namespace tervanel {

class World;
class SceneObject;
class Component;

class ObjectHandle {
 public:
  ObjectHandle() = default;
  ObjectHandle(World* world, std::uint32_t index, std::uint32_t generation)
      : world_(world), index_(index), generation_(generation) {}

  // The object, or null once it has been removed (or for an empty handle).
  SceneObject* get() const;
  explicit operator bool() const { return get() != nullptr; }
  SceneObject* operator->() const {
    SceneObject* object = get();
    assert(object && "dereferencing an empty object handle");
    return object;
  }
  SceneObject& operator*() const { return *operator->(); }

  World* world() const { return world_; }
  std::uint32_t index() const { return index_; }
  std::uint32_t generation() const { return generation_; }
  friend bool operator==(const ObjectHandle& a, const ObjectHandle& b) {
    return a.index_ == b.index_ && a.generation_ == b.generation_ && a.world_ == b.world_;
  }

 private:
  World* world_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

class ComponentHandle {
 public:
  ComponentHandle() = default;
  ComponentHandle(World* world, std::uint32_t index, std::uint32_t generation)
      : world_(world), index_(index), generation_(generation) {}

  Component* get() const;
  explicit operator bool() const { return get() != nullptr; }

  World* world() const { return world_; }
  std::uint32_t index() const { return index_; }
  std::uint32_t generation() const { return generation_; }
  friend bool operator==(const ComponentHandle& a, const ComponentHandle& b) {
    return a.index_ == b.index_ && a.generation_ == b.generation_ && a.world_ == b.world_;
  }

 private:
  World* world_ = nullptr;
  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;
};

// A typed handle to a component of kind T. Only made from handles whose
// target is known to be a T (the engine checks the kind when it makes one).
template <class T>
class Ref : public ComponentHandle {
 public:
  Ref() = default;
  explicit Ref(const ComponentHandle& handle) : ComponentHandle(handle) {}

  T* get() const { return static_cast<T*>(ComponentHandle::get()); }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const {
    T* target = get();
    assert(target && "dereferencing an empty component reference");
    return target;
  }
  T& operator*() const { return *operator->(); }
};

}  // namespace tervanel
