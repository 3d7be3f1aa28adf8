// The parts of the component contract that are the same for every runtime.

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <memory_resource>

#include "engine/core/runtime/world_hooks.h"
#include "game/platform/component.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_event.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

// The handle holds no pointer: index and generation are looked up in the world at each call, so a
// result should not be kept across code that may remove objects. A handle without a world gives
// null.
SceneObject* ObjectHandle::get() const {
  return world_ ? hooksOf(*world_).resolveObject(index_, generation_) : nullptr;
}

Component* ComponentHandle::get() const {
  return world_ ? hooksOf(*world_).resolveComponent(index_, generation_) : nullptr;
}

// --- SceneObject -----------------------------------------------------------

SceneObject::SceneObject(World& world, ObjectHandle self, std::string name)
    : world_(&world), self_(self), name_(std::move(name)) {}

void SceneObject::setActive(bool active) {
  hooksOf(*world_).setObjectActive(self_, active);
}

glm::vec3 SceneObject::worldPosition() const {
  glm::vec3 position = transform_.position;
  for (SceneObject* p = parent_.get(); p; p = p->parent_.get()) {
    // Carries the point from p's own space out to that of p's parent: scale, then rotate, then
    // shift. A local (1, 0, 0) under an unrotated parent at (10, 0, 0) with scale 2 becomes (12,
    // 0, 0).
    position = p->transform_.position + p->transform_.rotation * (p->transform_.scale * position);
  }
  return position;
}

glm::quat SceneObject::worldRotation() const {
  glm::quat rotation = transform_.rotation;
  for (SceneObject* p = parent_.get(); p; p = p->parent_.get()) {
    // The outer rotation goes on the left, so it is applied after the inner ones.
    rotation = p->transform_.rotation * rotation;
  }
  return rotation;
}

glm::mat4 localMatrix(const Transform& transform) {
  // glm::scale multiplies on the right, so the result is translation * rotation * scale and a
  // point is scaled first, the same order as in worldPosition.
  return glm::scale(
      glm::translate(glm::mat4(1.0f), transform.position) * glm::mat4_cast(transform.rotation),
      transform.scale);
}

glm::mat4 SceneObject::worldMatrix() const {
  glm::mat4 matrix = localMatrix(transform_);
  for (SceneObject* p = parent_.get(); p; p = p->parent_.get()) {
    matrix = localMatrix(p->transform_) * matrix;
  }
  return matrix;
}

namespace {
// Undoes a parent's scale; an axis scaled to nothing gives nothing back.
float unscale(float value, float scale) {
  // The test uses the magnitude, so a mirrored axis is still divided: 6 under a scale of -2 gives
  // -3.
  return std::fabs(scale) > 1e-12f ? value / scale : 0.0f;
}
}  // namespace

void SceneObject::setWorldPosition(glm::vec3 position) {
  // The present world rotation is passed back in, so only the position changes.
  setWorldPose(position, worldRotation());
}

// Works out the local position and rotation that give this pose under the present parents. The
// object's own scale is left alone.
void SceneObject::setWorldPose(glm::vec3 position, glm::quat rotation) {
  SceneObject* parent = parent_.get();
  if (!parent) {
    // Without a parent, local and world coordinates are the same.
    transform_.position = position;
    transform_.rotation = rotation;
    return;
  }
  // Gathers the scales of the parent and everything above it, axis by axis.
  glm::vec3 scale = parent->transform_.scale;
  for (SceneObject* p = parent->parent_.get(); p; p = p->parent_.get()) {
    scale = p->transform_.scale * scale;
  }
  const glm::quat inverse = glm::inverse(parent->worldRotation());
  // Undoes worldPosition's steps backwards: shift, rotation, then scale below. For a parent at
  // (10, 0, 0) with scale 2 and no rotation, world (14, 0, 0) leaves an offset of 4 and a local x
  // of 2.
  const glm::vec3 local = inverse * (position - parent->worldPosition());
  transform_.position = {unscale(local.x, scale.x), unscale(local.y, scale.y),
                         unscale(local.z, scale.z)};
  transform_.rotation = inverse * rotation;
}

std::string SceneObject::path() const {
  std::string path = name_;
  for (SceneObject* p = parent_.get(); p; p = p->parent_.get()) path = p->name_ + "/" + path;
  return path;
}

void SceneObject::setParent(ObjectHandle parent) {
  hooksOf(*world_).setObjectParent(self_, parent);
}

// Looks at direct children only. Where names repeat, the first child wins; no match gives an empty
// handle.
ObjectHandle SceneObject::findChild(std::string_view name) const {
  for (const ObjectHandle& child : children_) {
    SceneObject* c = child.get();
    if (c && c->name_ == name) return child;
  }
  return {};
}

// Follows one child name per slash, starting below this object. An empty path gives the object
// itself, and a name that is not found ends the walk with an empty handle.
ObjectHandle SceneObject::findPath(std::string_view path) const {
  ObjectHandle current = self_;
  while (!path.empty() && current) {
    const std::size_t slash = path.find('/');
    current = current->findChild(path.substr(0, slash));
    // This was the last name. Going on would add 1 to npos, which wraps to 0, removes nothing and
    // searches for the same name again one level down.
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return current;
}

ComponentHandle SceneObject::findComponent(const std::type_info& kind) const {
  for (const ComponentHandle& handle : components_) {
    Component* c = handle.get();
    // Accepts the exact class, or a component whose registered kind says it matches; kind_ may be
    // null. The first match in component order is returned.
    if (c && (typeid(*c) == kind || (c->kind_ && c->kind_->is(kind)))) return handle;
  }
  return {};
}

ComponentHandle SceneObject::addComponent(std::unique_ptr<Component> component) {
  return world_->addComponent(self_, std::move(component));
}

void SceneObject::keepAcrossScenes() {
  hooksOf(*world_).keepAcrossScenes(self_);
}

void SceneObject::remove(float delay) {
  world_->removeObject(self_, delay);
}

// --- Component ---------------------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
#define TERVANEL_COMPONENTS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TERVANEL_COMPONENTS_FROM_HEAP 1
#endif
#endif

namespace {
#if !defined(TERVANEL_COMPONENTS_FROM_HEAP)
// One pool per block size, each filled from the start of its chunks, so that
// components made one after another sit side by side. Never destroyed: a
// component may outlive every static object.
std::pmr::memory_resource& componentPool() {
  // Made on first use, and synchronized so that threads may share it. Blocks larger than the pools
  // serve come from the upstream resource.
  static auto* pool = new std::pmr::synchronized_pool_resource(
      std::pmr::pool_options{.max_blocks_per_chunk = 1024, .largest_required_pool_block = 2048});
  return *pool;
}
#endif
}  // namespace

// Under AddressSanitizer components come straight from the heap, so that a
// use after removal is still caught.
void* Component::operator new(std::size_t bytes) {
#if defined(TERVANEL_COMPONENTS_FROM_HEAP)
  return ::operator new(bytes);
#else
  // Size and alignment must be the same here and in the matching operator delete, because the pool
  // finds a block's place by them.
  return componentPool().allocate(bytes, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
#endif
}

void* Component::operator new(std::size_t bytes, std::align_val_t alignment) {
#if defined(TERVANEL_COMPONENTS_FROM_HEAP)
  return ::operator new(bytes, alignment);
#else
  return componentPool().allocate(bytes, static_cast<std::size_t>(alignment));
#endif
}

void Component::operator delete(void* block, std::size_t bytes) noexcept {
#if defined(TERVANEL_COMPONENTS_FROM_HEAP)
  // The unsized forms: clang does not offer sized deallocation by default.
  (void)bytes;
  ::operator delete(block);
#else
  // The pool keeps no size for the caller to rely on, so the sized form of delete is needed to
  // pass it back.
  componentPool().deallocate(block, bytes, __STDCPP_DEFAULT_NEW_ALIGNMENT__);
#endif
}

void Component::operator delete(void* block, std::size_t bytes,
                                std::align_val_t alignment) noexcept {
#if defined(TERVANEL_COMPONENTS_FROM_HEAP)
  (void)bytes;
  ::operator delete(block, alignment);
#else
  componentPool().deallocate(block, bytes, static_cast<std::size_t>(alignment));
#endif
}

void Component::setEnabled(bool enabled) {
  hooksOf(world()).setComponentEnabled(self_, enabled);
}

void Component::schedule(std::string_view operation, float delay) {
  // A period of 0 asks for a single run; scheduleRepeating lets only periods above 0 through.
  hooksOf(world()).scheduleOperation(*this, operation, delay, 0.0f);
}

void Component::scheduleRepeating(std::string_view operation, float delay, float period) {
  // The negated test also refuses NaN.
  if (!(period > 0.0f)) {
    world().log().error("Cannot repeat \"" + std::string(operation) +
                        "\" with a period that is not above 0.");
    return;
  }
  hooksOf(world()).scheduleOperation(*this, operation, delay, period);
}

void Component::cancelSchedules(std::string_view operation) {
  hooksOf(world()).cancelSchedules(*this, operation);
}

bool Component::isScheduled(std::string_view operation) const {
  return hooksOf(world()).isScheduled(*this, operation);
}

void Component::startSequence(Sequence sequence) {
  Sequence::Handle handle = sequence.release();
  if (!handle) return;
  // The owner must be in the promise before the sequence starts, because the waits below read it
  // from there to find their world.
  handle.promise().owner = self_;
  hooksOf(world()).startSequence(self_, handle);
}

// Returning void leaves the coroutine suspended; from here on the world holds the handle and
// resumes it for its owner.
void WaitSeconds::await_suspend(Sequence::Handle handle) const {
  const ComponentHandle& owner = handle.promise().owner;
  hooksOf(*owner.world()).resumeAfter(owner, handle, seconds);
}

void WaitEndOfFrame::await_suspend(Sequence::Handle handle) const {
  const ComponentHandle& owner = handle.promise().owner;
  hooksOf(*owner.world()).resumeAtEndOfFrame(owner, handle);
}

// --- SceneEvent ----------------------------------------------------------------

void SceneEvent::raise(const OpArg& value) const {
  // Copy: a callback may change the authored list (for example by removing its owner).
  const std::vector<EventBinding> calls = bindings;
  for (const EventBinding& binding : calls) {
    // Tested at each binding's own turn, since an earlier callback may have removed this target.
    // The bindings after it still run.
    if (!binding.target) continue;
    binding.target.world()->invoke(binding.target, binding.operation,
                                   binding.passValue ? value : binding.argument);
  }
}

// --- World -------------------------------------------------------------------

void* World::sharedValue(const std::type_info& type, std::shared_ptr<void> (*make)()) {
  return hooks_->sharedValue(type, make);
}

ObjectHandle World::findNearestWithTag(std::string_view tag, glm::vec3 from) const {
  ObjectHandle best;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const ObjectHandle& handle : findActiveObjectsWithTag(tag)) {
    const glm::vec3 d = handle->worldPosition() - from;
    // Squared distances sort the same way as distances, so no square root is needed.
    const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
    // A strict comparison keeps the first of two equally near objects. If nothing carries the tag,
    // `best` stays empty.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = handle;
    }
  }
  return best;
}

// False means that the kind or the operation is unknown and nothing was called; nothing is logged
// here.
bool World::invokeStatic(std::string_view kind, std::string_view operation) {
  const KindInfo* info = registry().find(kind);
  const StaticOperationInfo* op = info ? info->findStaticOperation(operation) : nullptr;
  if (!op) return false;
  op->call(*this);
  return true;
}

// --- Registry ------------------------------------------------------------------

const char* fieldTypeName(FieldType type) {
  // Without a default label, a compiler that checks switches can point out a field type that has
  // no text yet.
  switch (type) {
    case FieldType::Bool:
      return "true or false";
    case FieldType::Int:
      return "an integer";
    case FieldType::Float:
      return "a number";
    case FieldType::Text:
      return "a text";
    case FieldType::Vec2:
      return "an array of 2 numbers";
    case FieldType::Vec3:
      return "an array of 3 numbers";
    case FieldType::Color:
      return "an array of 4 numbers (red, green, blue, opacity)";
    case FieldType::TextList:
      return "an array of texts";
    case FieldType::Object:
      return "an object path or null";
    case FieldType::ObjectList:
      return "an array of object paths";
    case FieldType::ComponentRef:
      return "an object path or null";
    case FieldType::ComponentRefList:
      return "an array of object paths";
    case FieldType::Event:
      return "an array of bindings";
  }
  return "a value";
}

// The result points into `fields`, so it must not be held while that list changes. An unknown name
// gives null.
const FieldInfo* KindInfo::findField(std::string_view fieldName) const {
  for (const FieldInfo& f : fields) {
    if (f.name == fieldName) return &f;
  }
  return nullptr;
}

const OperationInfo* KindInfo::findOperation(std::string_view operationName) const {
  for (const OperationInfo& op : operations) {
    if (op.name == operationName) return &op;
  }
  return nullptr;
}

const StaticOperationInfo* KindInfo::findStaticOperation(std::string_view operationName) const {
  for (const StaticOperationInfo& op : staticOperations) {
    if (op.name == operationName) return &op;
  }
  return nullptr;
}

KindInfo& Registry::add(std::string name, const std::type_info& type) {
  assert(!find(name) && "component kind registered twice");
  // Each KindInfo is allocated on its own, so the reference returned here and the pointers from
  // find stay good while kinds_ grows.
  auto info = std::make_unique<KindInfo>();
  info->name = std::move(name);
  info->type = std::type_index(type);
  kinds_.push_back(std::move(info));
  return *kinds_.back();
}

const KindInfo* Registry::find(std::string_view name) const {
  for (const auto& kind : kinds_) {
    if (kind->name == name) return kind.get();
  }
  return nullptr;
}

// Asks each kind in the order of registration whether it matches the type; the first that does is
// returned.
const KindInfo* Registry::find(std::type_index type) const {
  for (const auto& kind : kinds_) {
    if (kind->is(type)) return kind.get();
  }
  return nullptr;
}

}  // namespace tervanel
