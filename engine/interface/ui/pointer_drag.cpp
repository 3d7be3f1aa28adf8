/*
 * Keeps one press at a time and knows which object, if any, it drags. pressOn or pressOnNothing
 * begins the press, isDragging answers from it, and release ends it. A press that misses is still
 * held, with an empty dragged handle, so it too lasts until a release.
 */
#include "engine/interface/ui/pointer_drag.h"

#include <cassert>
#include <string>

#include "game/platform/physics.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

bool hasColliderInWorld(const SceneObject& object) {
  if (!object.activeInHierarchy()) return false;
  for (const ComponentHandle& handle : object.components()) {
    const auto* collider = dynamic_cast<const Collider*>(handle.get());
    if (collider && collider->inWorld()) return true;
  }
  return false;
}

}  // namespace

Pointer& Pointer::of(World& world) {
  return PointerDrag::of(world);
}

PointerDrag& PointerDrag::of(World& world) {
  auto* runtime = dynamic_cast<Runtime*>(&world);
  assert(runtime && "the pointer needs the engine runtime");
  return runtime->system<PointerDrag>(world);
}

bool PointerDrag::pressOn(ObjectHandle object) {
  // Ends the old press first, so the timeline shows its "pointer up" before the new "pointer
  // down".
  if (held_) release();
  const SceneObject* target = object.get();
  if (!target || !hasColliderInWorld(*target)) {
    held_ = true;
    dragged_ = {};
    world_.report(target ? "pointer down on nothing (" + target->path() +
                               " has no collider in the physics world)"
                         : std::string("pointer down on nothing"));
    return false;
  }
  held_ = true;
  dragged_ = object;
  world_.report("pointer down " + target->path());
  return true;
}

void PointerDrag::pressOnNothing() {
  if (held_) release();
  held_ = true;
  dragged_ = {};
  world_.report("pointer down on nothing");
}

void PointerDrag::release() {
  if (!held_) return;
  held_ = false;
  dragged_ = {};
  // Movement not yet read is dropped with the press, so GetAxis gives zero until the next move.
  movement_ = glm::vec2(0.0f);
  world_.report("pointer up");
}

bool PointerDrag::isDragging(ObjectHandle object) const {
  // The middle test keeps an empty handle from matching a press that began on nothing.
  return held_ && dragged_ && dragged_ == object;
}

float PointerDrag::GetAxis(std::string_view name) const {
  if (name == kAxisX) return movement_.x;
  if (name == kAxisY) return movement_.y;
  return 0.0f;
}

}  // namespace tervanel
