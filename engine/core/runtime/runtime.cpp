/*
 * Runs a world of objects and components frame by frame and lets components schedule calls, run
 * coroutine sequences and replace scenes. Objects and components sit in slot tables and are
 * reached through handles of index and generation; removal raises the generation at once, while
 * the memory and the slot stay until reclaim(). frame() runs its phases in a fixed order and moves
 * the clocks only after them, so one frame sees a single game time. Scene and template files are
 * parsed into descriptions, which instantiate() turns into objects, then fields, then load steps.
 * Hooks may add, disable or remove things at almost any point, so the loops re-check flags and
 * handles after calling them.
 */
#include "engine/core/runtime/runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/runtime/prefetch.h"
#include "engine/core/scenes/content_json.h"
#include "engine/core/scenes/scene_file.h"
#include "engine/core/runtime/quoted_name.h"

namespace tervanel {

namespace {
// Sums of rounded frame times can end just short of a whole step; without this allowance such a
// step would slip to the next frame.
constexpr double kStepTolerance = 1e-9;

// Each frame and physics step calls the components in a list; fetching a few
// ahead lets their cache misses overlap once there are more than the cache
// holds (with fewer, the fetches would only cost). The flags a step tests sit
// beside the virtual table pointer, so one line per component will do.
constexpr std::size_t kComponentsAhead = 16;
constexpr std::size_t kFetchAheadFrom = 2048;

// The most game time one frame passes to fixed physics steps (16 of them);
// the rest of a longer frame (a stall, a huge time scale) is dropped, so that
// every frame ends.
constexpr double kMaxPhysicsTimePerFrame = 1.0 / 3.0;
}  // namespace

// World receives a reference to this object before the members below are built, so its constructor
// may keep the reference but not call through it.
Runtime::Runtime(const Registry& registry, const ContentLibrary& content, RuntimeServices services)
    : World(static_cast<WorldHooks&>(*this)),
      registry_(registry),
      content_(content),
      services_(services) {
  // These four are dereferenced unchecked by their accessors. The two settings stores may be
  // absent and are asserted only when asked for.
  assert(services_.device && services_.ads && services_.analytics && services_.input &&
         "the runtime is wired without a device service");
  // gameTime_ moves at the end of frame(), so the clock gives lines logged during a frame the time
  // at which that frame began.
  log_.setClock([this] { return gameTime_; });
  // Slot 0 is never used, so a default handle never resolves.
  objects_.emplace_back();
  components_.emplace_back();
}

// Suspended coroutines are destroyed here, in the body, because the members are still alive: a
// coroutine's locals may refer to components that go with the members afterwards.
Runtime::~Runtime() {
  for (SequenceRecord& record : sequences_) {
    if (record.handle) record.handle.destroy();
  }
  sequences_.clear();
}

// --- time ----------------------------------------------------------------------

void Runtime::setTimeScale(float scale) {
  // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 together
  // with the negative values.
  if (!(scale >= 0.0f)) scale = 0.0f;
  if (scale == timeScale_) return;
  timeScale_ = scale;
  // Called after the new scale is stored, and only for a real change, since an equal value has
  // returned above.
  if (timeScaleListener_) timeScaleListener_(scale);
}

// Phases share deltaTime_, which is scaled, and unscaledDeltaTime_, which is not: a dt of 0.02 at
// time scale 0.5 gives 0.01 and 0.02. Must not be entered again from a hook, as the phases walk
// lists that only one pass at a time may change.
void Runtime::frame(float dt) {
  assert(!inFrame_ && "frame() called from inside a frame");
  if (!(dt >= 0.0f)) dt = 0.0f;
  inFrame_ = true;
  unscaledDeltaTime_ = dt;
  const double scaled = static_cast<double>(dt) * timeScale_;
  deltaTime_ = static_cast<float>(scaled);

  // Starts come first because they are what fills the two step lists; runSteps() relies on nothing
  // being added while it walks them. Scene changes come last, so no phase finds its objects
  // replaced halfway.
  runStarts();
  runPhysicsSteps(scaled);
  runFrameSteps();
  fireDueCalls();
  runRealTimeTasks();
  runEndOfFrame();
  applySceneChanges();

  // Advanced only now, so whatever the phases scheduled or compared used the frame's starting
  // time. The double product is added, not the float in deltaTime_, which keeps rounding from
  // building up.
  gameTime_ += scaled;
  realTime_ += dt;
  ++frameCount_;
  inFrame_ = false;
  // Last, because during the phases a removed component's own method may still be on the call
  // stack, and this is where its memory goes.
  reclaim();
}

// Walks by index with the size read anew each time: an onStart() can bring up further components,
// which append themselves here and then start in this same pass.
void Runtime::runStarts() {
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (c->removed_) continue;
    // Cleared before the live test, so that a component which is down now can be queued again by
    // bringUp() later.
    c->queuedForStart_ = false;
    if (!c->live_ || c->started_) continue;  // queued again when it comes back up
    // Set before onStart(): if that call turns the component off and on again, bringUp() sees it
    // as started and does not queue a second start.
    c->started_ = true;
    // Joins both lists without asking which steps it has; the first pass of runSteps() drops it
    // from a list it does not need.
    frameSteppers_.push_back(c);
    physicsSteppers_.push_back(c);
    c->onStart();
  }
  pendingStart_.clear();
}

// Calls `step` on every live component of `steppers`, in order, and drops
// those that show they have no such step (and those removed), keeping the
// order of the rest. Nothing adds to the list while it runs: components
// start at the beginning of a frame.
template <class Step, class Stepless>
void Runtime::runSteps(std::vector<Component*>& steppers, Step&& step, Stepless&& stepless) {
  // Compacts the list in place. With A removed, B live and C disabled, A is dropped, B is stepped
  // and moves to position 0, C moves to 1 unstepped, and the list shrinks to two.
  const std::size_t count = steppers.size();
  const bool fetchAhead = count >= kFetchAheadFrom;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (fetchAhead && i + kComponentsAhead < count) prefetchLine(steppers[i + kComponentsAhead]);
    Component* c = steppers[i];
    // The comma runs the step first and reads the flag after it, so a flag set during the call
    // counts at once. A component that is not live is neither called nor dropped, as it may come
    // back up.
    if (c->removed_ || (c->live_ && (step(*c), stepless(*c)))) continue;
    // `kept` never passes `i`, so the write cannot overwrite an entry still to be read. A
    // component that removes itself in its step is still kept here; reclaim() takes it out before
    // freeing it.
    steppers[kept++] = c;
  }
  steppers.resize(kept);
}

// Turns uneven frame times into whole steps of kPhysicsStep and carries the remainder over: a
// frame worth 2.5 steps runs two, and half a step more in the next frame makes the third.
void Runtime::runPhysicsSteps(double scaledDt) {
  // An infinite frame at time scale 0 is NaN: no step.
  if (!(scaledDt >= 0.0)) scaledDt = 0.0;
  // Only the physics share is capped. A scaled frame of 2 seconds adds a third of a second here,
  // while gameTime_ still gains the full 2.
  physicsAccumulator_ += scaledDt > kMaxPhysicsTimePerFrame ? kMaxPhysicsTimePerFrame : scaledDt;
  const float frameDelta = deltaTime_;
  // Components reading the delta time inside a physics step must see the step's length; the
  // frame's own value is put back below for the phases that follow.
  deltaTime_ = static_cast<float>(kPhysicsStep);
  while (physicsAccumulator_ + kStepTolerance >= kPhysicsStep) {
    // With the tolerance this can leave the accumulator below zero by at most 1e-9, which the next
    // frame's time makes up.
    physicsAccumulator_ -= kPhysicsStep;
    runSteps(
        physicsSteppers_, [](Component& c) { c.onPhysicsStep(); },
        [](const Component& c) { return c.noPhysicsStep_; });
    // Runs after each single step, not once per frame, so the systems keep pace with the
    // components when a frame holds several steps.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterPhysicsStep(kPhysicsStep);
  }
  deltaTime_ = frameDelta;
}

void Runtime::runFrameSteps() {
  runSteps(
      frameSteppers_, [](Component& c) { c.onFrame(); },
      [](const Component& c) { return c.noFrameStep_; });
  // Systems follow once all components have had their frame step, and get the scaled delta time.
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterFrameSteps(deltaTime_);
}

// The owners of calls about to fire are spread over memory: their slots
// are fetched some calls ahead, and the components, read from the slots
// fetched before, half as far ahead, so that the misses overlap.
void Runtime::prefetchUpcomingOwners() const {
  constexpr std::size_t kSlotsAhead = 16;
  // Hides the file's constant of the same name: 8 here, not 16. A call 16 places ahead gets its
  // slot fetched, and after eight more pops it is 8 ahead, when that slot is read for the
  // component's address.
  constexpr std::size_t kComponentsAhead = kSlotsAhead / 2;
  auto slotOf = [this](const ScheduledCall* call) -> const ComponentSlot* {
    // The scheduler may have fewer calls than asked for, giving null. Calls of the other kinds are
    // passed over.
    if (!call || call->kind != ScheduledCall::Kind::Operation) return nullptr;
    const std::uint32_t index = call->owner.index();
    // Only the range is checked, not the generation: a stale owner costs one useless fetch, while
    // fireDueCalls() does the real check.
    return index < components_.size() ? &components_[index] : nullptr;
  };
  if (const ComponentSlot* slot = slotOf(scheduler_.upcoming(kSlotsAhead))) prefetchLine(slot);
  if (const ComponentSlot* slot = slotOf(scheduler_.upcoming(kComponentsAhead))) {
    if (slot->component) prefetchLine(slot->component.get());
  }
}

// Runs scheduled operations, sequence wake-ups and delayed removals, all measured in game time, so
// none of them happens while the time scale is 0.
void Runtime::fireDueCalls() {
  if (timeScale_ <= 0.0f) return;
  scheduler_.beginPhase();
  ScheduledCall call;
  // The scale is tested before each call because the one just run may have paused the game; the
  // calls still waiting then stay in the scheduler.
  while (timeScale_ > 0.0f && scheduler_.popDue(gameTime_, call)) {
    prefetchUpcomingOwners();
    switch (call.kind) {
      case ScheduledCall::Kind::Operation: {
        Component* target = call.owner.get();
        if (!target) {
          scheduler_.cancel(call.owner,
                            call.operation);  // drops a repeating call of a removed owner
          break;
        }
        // The owner resolved, so the slot still belongs to it. The kind is not null either:
        // scheduleOperation() accepts a call only after finding the operation in that kind.
        const KindInfo* kind = components_[call.owner.index()].kind;
        // An empty argument fits, since scheduleOperation() turns away operations that take one.
        kind->operations[call.operation].call(*target, OpArg{});
        break;
      }
      case ScheduledCall::Kind::Resume:
        // The owner is checked before the coroutine handle is touched: once the owner is removed,
        // reclaim() destroys the coroutine and the handle stored in this call would dangle.
        if (call.owner.get()) resume(call.sequence);
        break;
      case ScheduledCall::Kind::RemoveObject:
        removeObjectNow(call.object);
        break;
      case ScheduledCall::Kind::RemoveComponent:
        removeComponentNow(call.owner);
        break;
    }
  }
}

void Runtime::runEndOfFrame() {
  std::vector<std::coroutine_handle<>> waiting;
  // Taken out of the member first, so a sequence that waits for the end of the frame again lands
  // in the fresh list and runs next frame, not endlessly in this one.
  waiting.swap(endOfFrame_);
  for (std::coroutine_handle<> handle : waiting) {
    // Looked up afresh for every handle, as resuming one sequence may start others, moving the
    // records, or remove the owner of a later one. Comparing handles does not read the coroutine,
    // which may be gone.
    auto it = std::find_if(sequences_.begin(), sequences_.end(),
                           [&](const SequenceRecord& r) { return r.handle == handle; });
    if (it != sequences_.end() && !it->finished && it->owner.get()) resume(handle);
  }
}

// Carries out what removal put off. The order matters: raw pointers leave the step and start lists
// first, then coroutines are destroyed, then components, then objects, and only then are the slots
// offered for reuse.
void Runtime::reclaim() {
  if (!removedComponents_.empty()) {
    // Found by address among the few removed, so that the lists' components
    // themselves are not read.
    removedScratch_.clear();
    for (const auto& c : removedComponents_) removedScratch_.push_back(c.get());
    std::sort(removedScratch_.begin(), removedScratch_.end(), std::less<>{});
    auto removed = [this](const Component* c) {
      return std::binary_search(removedScratch_.begin(), removedScratch_.end(), c, std::less<>{});
    };
    std::erase_if(frameSteppers_, removed);
    std::erase_if(physicsSteppers_, removed);
    std::erase_if(pendingStart_, removed);
  }
  // Sequences of removed components end here, outside any coroutine.
  for (std::size_t i = 0; i < sequences_.size();) {
    if (sequences_[i].finished) {
      sequences_[i].handle.destroy();
      // The last record fills the gap and `i` stays put, so the moved record is examined next. The
      // order of the sequences is not kept.
      sequences_[i] = sequences_.back();
      sequences_.pop_back();
    } else {
      ++i;
    }
  }
  // Components are released ahead of the objects because each holds a plain owner_ pointer to its
  // object.
  removedComponents_.clear();
  removedObjects_.clear();
  // Free only from here on. The generation already rose at removal, so handles to the former
  // occupant stay empty once the slot is filled again.
  for (std::uint32_t index : reclaimComponentSlots_) freeComponents_.push_back(index);
  for (std::uint32_t index : reclaimObjectSlots_) freeObjects_.push_back(index);
  reclaimComponentSlots_.clear();
  reclaimObjectSlots_.clear();
  if (dirtyOrder_) {
    // Between a removal and this point the list may hold handles that no longer resolve, which
    // forEachLiveObject() skips. Erasing keeps the others in creation order.
    std::erase_if(sceneOrder_, [](const ObjectHandle& h) { return !h; });
    dirtyOrder_ = false;
  }
}

// --- objects and components ------------------------------------------------------

ObjectHandle Runtime::newObject(std::string name, ObjectHandle parent, bool active) {
  // Reuses a freed slot when there is one, otherwise grows the table. Growth moves the slots but
  // not the objects, which live behind unique pointers, so a SceneObject pointer outlasts it while
  // an ObjectSlot reference does not.
  std::uint32_t index;
  if (!freeObjects_.empty()) {
    index = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(objects_.size());
    objects_.emplace_back();
  }
  ObjectSlot& slot = objects_[index];
  ObjectHandle handle(this, index, slot.generation);
  slot.object = std::make_unique<SceneObject>(*this, handle, std::move(name));
  SceneObject& object = *slot.object;
  object.activeSelf_ = active;
  object.order_ = nextOrder_++;
  // A parent handle that no longer resolves makes the new object a root, without an error.
  SceneObject* parentObject = parent.get();
  if (parentObject) {
    object.parent_ = parent;
    parentObject->children_.push_back(handle);
  }
  // Written directly, not through refreshActive(): the object has no components yet, so there is
  // nothing to bring up.
  object.activeInHierarchy_ = active && (!parentObject || parentObject->activeInHierarchy_);
  sceneOrder_.push_back(handle);
  return handle;
}

ObjectHandle Runtime::createObject(std::string name, ObjectHandle parent) {
  return newObject(std::move(name), parent, true);
}

ComponentHandle Runtime::attach(ObjectHandle objectHandle, std::unique_ptr<Component> component,
                                const KindInfo* kind) {
  SceneObject* owner = objectHandle.get();
  // The component was passed by unique pointer, so on this path it is destroyed with the argument.
  if (!owner || !component) return {};
  std::uint32_t index;
  if (!freeComponents_.empty()) {
    index = freeComponents_.back();
    freeComponents_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(components_.size());
    components_.emplace_back();
  }
  ComponentSlot& slot = components_[index];
  slot.kind = kind;
  slot.component = std::move(component);
  Component& c = *slot.component;
  c.kind_ = kind;
  c.owner_ = owner;
  c.object_ = objectHandle;
  c.self_ = ComponentHandle(this, index, slot.generation);
  owner->components_.push_back(c.self_);
  // A component left down here is brought up later: by the last pass of instantiate() when
  // batching, or by refreshActive() when its object becomes active.
  if (!batching_ && owner->activeInHierarchy_) bringUp(c);
  // `c` is still valid even if onLoad() removed the component, since its memory waits for
  // reclaim(). `slot` is not to be used after bringUp(), as a component added there may have moved
  // the table.
  return c.self_;
}

ComponentHandle Runtime::addComponent(ObjectHandle object, std::unique_ptr<Component> component) {
  if (!component) return {};
  const Component& instance = *component;
  // typeid on a reference to the base gives the instance's actual class. An unregistered class
  // yields a null kind: it is attached and stepped all the same, but invoke() and
  // scheduleOperation() find no operations on it.
  const KindInfo* kind = registry_.find(typeid(instance));
  return attach(object, std::move(component), kind);
}

// Takes a component as far up as its state allows: loaded once in its life, even while disabled,
// then enabled, then queued for its start. Either hook may remove the component, hence the test
// after each.
void Runtime::bringUp(Component& c) {
  if (c.removed_) return;
  if (!c.loaded_) {
    // Set ahead of the call, so that an onLoad() which enables its own component re-enters here
    // without loading twice.
    c.loaded_ = true;
    c.onLoad();
    if (c.removed_) return;
  }
  // Read after onLoad(), which may have disabled the component or deactivated its object.
  if (c.enabled_ && !c.live_ && c.owner_->activeInHierarchy_) {
    c.live_ = true;
    c.onEnable();
    if (c.removed_) return;
  }
  if (c.live_ && !c.started_) queueStart(c);
}

void Runtime::bringDown(Component& c) {
  if (!c.live_) return;
  // Cleared before onDisable(), so disabling or removing the component from inside that call does
  // not run it a second time.
  c.live_ = false;
  c.onDisable();
}

void Runtime::queueStart(Component& c) {
  // One entry is enough however often the component goes down and up before the next frame; the
  // queue holds raw pointers, which reclaim() purges.
  if (c.queuedForStart_) return;
  c.queuedForStart_ = true;
  pendingStart_.push_back(&c);
}

// Brings an object and its subtree in line with its own flag and its parent's state. When the
// result is unchanged nothing below can change either, so switching a child's own flag under an
// inactive parent calls no hooks.
void Runtime::refreshActive(SceneObject& object, bool parentActive) {
  const bool active = object.activeSelf_ && parentActive;
  if (active == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = active;
  const ObjectHandle self = object.self_;
  // Copied, as the children are below, because the hooks may add or remove components while the
  // loop runs. Handles rather than pointers show which of them are gone.
  const std::vector<ComponentHandle> components = object.components_;
  for (const ComponentHandle& handle : components) {
    Component* c = handle.get();
    if (!c) continue;
    if (active)
      bringUp(*c);
    else
      bringDown(*c);
    if (!self) return;  // a step removed the object
  }
  const std::vector<ObjectHandle> children = object.children_;
  for (const ObjectHandle& child : children) {
    SceneObject* c = child.get();
    // Re-read: a step may have changed this object's state in the meantime.
    if (c && self) refreshActive(*c, self->activeInHierarchy_);
  }
}

void Runtime::setObjectActive(ObjectHandle handle, bool active) {
  SceneObject* object = handle.get();
  if (!object) return;
  object->activeSelf_ = active;
  SceneObject* parent = object->parent_.get();
  // While instantiate() is building, only the state is recorded; its last pass brings up the
  // objects that are active by then.
  if (batching_) {
    object->activeInHierarchy_ = active && (!parent || parent->activeInHierarchy_);
    return;
  }
  refreshActive(*object, !parent || parent->activeInHierarchy_);
}

void Runtime::setComponentEnabled(ComponentHandle handle, bool enabled) {
  Component* c = handle.get();
  if (!c || c->enabled_ == enabled) return;
  c->enabled_ = enabled;
  if (enabled) {
    // A component not loaded yet belongs to an object still being built or never active so far.
    // The stored flag is enough, as bringUp() reads it when the time comes.
    if (c->loaded_ && c->owner_->activeInHierarchy_) bringUp(*c);
  } else {
    bringDown(*c);
  }
}

void Runtime::setObjectParent(ObjectHandle handle, ObjectHandle parent) {
  SceneObject* object = handle.get();
  if (!object) return;
  // Climbs from the new parent to its root, looking for the object itself. With A above B above C,
  // giving A the parent C visits C, B and A and is refused, which keeps the tree free of loops.
  for (SceneObject* p = parent.get(); p; p = p->parent_.get()) {
    assert(p != object && "an object cannot become its own descendant");
    if (p == object) return;
  }
  // Unlinked before being linked, so setting the same parent again moves the object to the end of
  // the children instead of listing it twice.
  if (SceneObject* old = object->parent_.get()) std::erase(old->children_, handle);
  SceneObject* newParent = parent.get();
  object->parent_ = newParent ? parent : ObjectHandle{};
  if (newParent) newParent->children_.push_back(handle);
  refreshActive(*object, !newParent || newParent->activeInHierarchy_);
}

void Runtime::keepAcrossScenes(ObjectHandle handle) {
  SceneObject* object = handle.get();
  if (!object) return;
  if (object->parent_) setObjectParent(handle, {});  // only whole root objects survive
  object->keptAcrossScenes_ = true;
}

void Runtime::removeObject(ObjectHandle handle, float delay) {
  if (!handle) return;
  // A delayed removal is a scheduled call in game time, so a paused game holds it back. Zero,
  // negative and NaN delays remove at once.
  if (delay > 0.0f) {
    ScheduledCall call;
    call.kind = ScheduledCall::Kind::RemoveObject;
    call.object = handle;
    scheduler_.schedule(gameTime_ + delay, 0.0, call);
    return;
  }
  removeObjectNow(handle);
}

void Runtime::removeComponent(ComponentHandle handle, float delay) {
  if (!handle) return;
  if (delay > 0.0f) {
    ScheduledCall call;
    call.kind = ScheduledCall::Kind::RemoveComponent;
    call.owner = handle;
    scheduler_.schedule(gameTime_ + delay, 0.0, call);
    return;
  }
  removeComponentNow(handle);
}

// Takes out a whole subtree in passes: collect it, empty the object handles, bring every component
// down, then retire the components. No memory is freed here, so the raw pointers in `subtree` hold
// throughout.
void Runtime::removeObjectNow(ObjectHandle handle) {
  SceneObject* root = handle.get();
  if (!root) return;
  // The subtree, parents first.
  std::vector<SceneObject*> subtree{root};
  // The list grows while it is walked, hence the index: a root with children A and B, where A has
  // a child C, gives root, A, B, C.
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    for (const ObjectHandle& child : subtree[i]->children_) {
      if (SceneObject* c = child.get()) subtree.push_back(c);
    }
  }
  // Only the root is unlinked from its parent; the links inside the subtree go away with the
  // objects.
  if (SceneObject* parent = root->parent_.get()) std::erase(parent->children_, handle);
  // Every handle to the subtree reads empty from here on.
  for (SceneObject* object : subtree) {
    ObjectSlot& slot = objects_[object->self_.index()];
    ++slot.generation;
    removedObjects_.push_back(std::move(slot.object));
    reclaimObjectSlots_.push_back(object->self_.index());
  }
  dirtyOrder_ = true;
  for (SceneObject* object : subtree) {
    for (const ComponentHandle& component : object->components_) {
      if (Component* c = component.get()) {
        // Set before onDisable() runs, so nothing done there can bring the component up again. The
        // component handles still resolve during this pass, so one component can still reach
        // another of the subtree while shutting down.
        c->removed_ = true;
        bringDown(*c);
      }
    }
  }
  for (SceneObject* object : subtree) {
    for (const ComponentHandle& component : object->components_) {
      ComponentSlot& slot = components_[component.index()];
      // Passes over a slot that was already retired, which would otherwise be entered in the
      // reclaim list twice and later be handed to two components.
      if (slot.generation != component.generation() || !slot.component) continue;
      destroySequencesOf(component);
      ++slot.generation;
      // Without a kind, operations are no longer found by name, so a removed component cannot
      // schedule new calls.
      slot.component->kind_ = nullptr;
      removedComponents_.push_back(std::move(slot.component));
      slot.kind = nullptr;
      reclaimComponentSlots_.push_back(component.index());
    }
  }
}

// Unlike removal of a whole object, the handle is emptied before onDisable(), so that call no
// longer finds the component through its own handle.
void Runtime::removeComponentNow(ComponentHandle handle) {
  Component* c = handle.get();
  if (!c) return;
  ComponentSlot& slot = components_[handle.index()];
  c->removed_ = true;
  ++slot.generation;
  c->kind_ = nullptr;
  std::erase(c->owner_->components_, handle);
  destroySequencesOf(handle);
  removedComponents_.push_back(std::move(slot.component));
  slot.kind = nullptr;
  reclaimComponentSlots_.push_back(handle.index());
  // Comes last, once all bookkeeping is done: onDisable() may add components and move the table
  // under `slot`. `c` stays good, as removedComponents_ owns it until reclaim().
  if (c->live_) {
    c->live_ = false;
    c->onDisable();
  }
}

std::size_t Runtime::liveObjectCount() const {
  std::size_t count = 0;
  for (const ObjectSlot& slot : objects_) count += slot.object ? 1 : 0;
  return count;
}

// A handle resolves only while its generation matches. One to slot 5, generation 3, reads null
// once removal has made the slot generation 4, even after a new object has moved in.
SceneObject* Runtime::resolveObject(std::uint32_t index, std::uint32_t generation) const {
  if (index == 0 || index >= objects_.size()) return nullptr;
  const ObjectSlot& slot = objects_[index];
  return slot.generation == generation ? slot.object.get() : nullptr;
}

Component* Runtime::resolveComponent(std::uint32_t index, std::uint32_t generation) const {
  if (index == 0 || index >= components_.size()) return nullptr;
  const ComponentSlot& slot = components_[index];
  return slot.generation == generation ? slot.component.get() : nullptr;
}

// --- searches --------------------------------------------------------------------

void Runtime::forEachLiveObject(const std::function<bool(SceneObject&)>& visit) const {
  // Visits in creation order and stops when `visit` returns false. `visit` must not create
  // objects, as that appends to the list being walked.
  for (const ObjectHandle& handle : sceneOrder_) {
    SceneObject* object = resolveObject(handle.index(), handle.generation());
    if (object && !visit(*object)) return;
  }
}

// Finds an active object by name or path. "Room/Door/Handle" splits at the first slash: any active
// object named Room will do, at any depth, and "Door/Handle" is sought below it.
ObjectHandle Runtime::findActiveObject(std::string_view nameOrPath) const {
  const std::size_t slash = nameOrPath.find('/');
  const std::string_view first = nameOrPath.substr(0, slash);
  ObjectHandle found;
  forEachLiveObject([&](SceneObject& object) {
    if (!object.activeInHierarchy_ || object.name_ != first) return true;
    if (slash == std::string_view::npos) {
      found = object.self_;
      return false;
    }
    ObjectHandle target = object.findPath(nameOrPath.substr(slash + 1));
    if (target && target->activeInHierarchy()) {
      found = target;
      return false;
    }
    // A Room without the wanted path, or whose target is inactive, does not end the search; a
    // later object of the same name may have it.
    return true;
  });
  return found;
}

std::vector<ObjectHandle> Runtime::findActiveObjectsWithTag(std::string_view tag) const {
  std::vector<ObjectHandle> result;
  forEachLiveObject([&](SceneObject& object) {
    if (object.activeInHierarchy_ && object.tag_ == tag) result.push_back(object.self_);
    return true;
  });
  return result;
}

ObjectHandle Runtime::findObjectAnywhere(std::string_view nameOrPath) const {
  const std::size_t slash = nameOrPath.find('/');
  const std::string_view first = nameOrPath.substr(0, slash);
  ObjectHandle found;
  forEachLiveObject([&](SceneObject& object) {
    if (object.name_ != first) return true;
    found = slash == std::string_view::npos ? object.self_
                                            : object.findPath(nameOrPath.substr(slash + 1));
    // An empty result keeps the walk going, so a path that fails under one object is tried under
    // the next of that name, active or not.
    return !found;
  });
  return found;
}

float Runtime::randomRange(float min, float max) {
  // The engine's own mapping keeps runs identical across standard libraries.
  const double unit = static_cast<double>(random_()) / static_cast<double>(std::mt19937::max());
  // Both ends can come up, as the unit value runs from 0 to 1 inclusive. For 2 to 6, a unit of 0.5
  // gives 4.
  return static_cast<float>(min + (max - min) * unit);
}

int Runtime::randomInt(int min, int maxExclusive) {
  // An empty or reversed range gives `min` and draws no random number, so the sequence of draws
  // does not move.
  if (maxExclusive <= min) return min;
  // Computed in 64 bits because the width of a range from a large negative to a large positive int
  // does not fit in an int. For -3 to 4 the span is 7, and a draw of 10 leaves 3, giving 0.
  const std::uint64_t span =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(random_() % span));
}

ComponentHandle Runtime::findFirstComponent(const std::type_info& kind) const {
  ComponentHandle found;
  forEachLiveObject([&](SceneObject& object) {
    if (!object.activeInHierarchy_) return true;
    found = object.findComponent(kind);
    return !found;
  });
  return found;
}

ComponentHandle Runtime::findFirstComponentAnywhere(const std::type_info& kind) const {
  ComponentHandle found;
  forEachLiveObject([&](SceneObject& object) {
    found = object.findComponent(kind);
    return !found;
  });
  return found;
}

ComponentHandle Runtime::findFirstComponentByKindName(std::string_view kindName,
                                                      bool includeInactive) const {
  // An unregistered name gives an empty handle without a log line.
  const KindInfo* kind = registry_.find(kindName);
  if (!kind) return {};
  ComponentHandle found;
  forEachLiveObject([&](SceneObject& object) {
    if (!includeInactive && !object.activeInHierarchy_) return true;
    for (const ComponentHandle& handle : object.components_) {
      // Compares the registry entry itself, so only components of exactly this kind match.
      if (components_[handle.index()].kind == kind && handle.get()) {
        found = handle;
        return false;
      }
    }
    return true;
  });
  return found;
}

// --- operations, schedules and sequences ---------------------------------------------

namespace {
// Most names of a kind's operations differ from the wanted one in length or
// first letter, so this mostly stops at once; written out rather than a
// library comparison, whose call would cost more than the few letters.
bool sameName(const std::string& name, std::string_view wanted) {
  if (name.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    if (name[i] != wanted[i]) return false;
  }
  return true;
}

// Out of the way of the calls that succeed.
[[gnu::cold, gnu::noinline]] void logCannotSchedule(Log& log, std::string_view operation) {
  log.error("Cannot schedule " + quotedName(operation) +
            ": the component has no such operation without arguments.");
}
}  // namespace

// Searches in registration order, the first match winning, and returns null for a null kind.
// `index` may be null; when given, it receives the position that scheduled calls store in place of
// the name.
const OperationInfo* Runtime::operationOf(const KindInfo* kind, std::string_view operation,
                                          std::uint32_t* index) {
  if (!kind) return nullptr;
  const OperationInfo* const first = kind->operations.data();
  const OperationInfo* const end = first + kind->operations.size();
  for (const OperationInfo* op = first; op != end; ++op) {
    if (sameName(op->name, operation)) {
      if (index) *index = static_cast<std::uint32_t>(op - first);
      return op;
    }
  }
  return nullptr;
}

// Calls an operation by name and tells whether it ran. A target that is gone returns false
// silently; an unknown operation or a wrong argument type is also logged.
bool Runtime::invoke(ComponentHandle target, std::string_view operation, const OpArg& arg) {
  Component* c = target.get();
  if (!c) return false;
  const KindInfo* kind = components_[target.index()].kind;
  const OperationInfo* op = operationOf(kind, operation, nullptr);
  if (!op) {
    log_.error("No operation " + quotedName(operation) + " on " +
               (kind ? kind->name : std::string("an unregistered component")) + ".");
    return false;
  }
  OpArg value = arg;
  // The one conversion made: an int 3 given to an operation taking a float arrives as 3.0.
  // Everything else must match exactly below.
  if (op->argType == ArgType::Float && argTypeOf(arg) == ArgType::Int) {
    value = static_cast<float>(std::get<int>(arg));
  }
  if (argTypeOf(value) != op->argType) {
    log_.error(kind->name + "." + op->name + " takes " + std::string(argTypeName(op->argType)) +
               ", not " + argTypeName(argTypeOf(value)) + ".");
    return false;
  }
  // Nothing of the component is read after this call, as the operation may remove it.
  op->call(*c, value);
  return true;
}

// Looks the name up once, now, and stores the index, so firing needs no search. A negative delay
// counts as zero.
void Runtime::scheduleOperation(const Component& owner, std::string_view operation, float delay,
                                float period) {
  std::uint32_t index = 0;
  const OperationInfo* op = operationOf(owner.kind_, operation, &index);
  if (!op || op->argType != ArgType::None) [[unlikely]] {
    logCannotSchedule(log_, operation);
    return;
  }
  ScheduledCall call;
  call.kind = ScheduledCall::Kind::Operation;
  call.owner = owner.self_;
  call.operation = index;
  scheduler_.schedule(gameTime_ + std::max(0.0f, delay), period, call);
}

void Runtime::cancelSchedules(const Component& owner, std::string_view operation) {
  std::uint32_t index = 0;
  // An unknown name has nothing scheduled under it and is ignored.
  if (operationOf(owner.kind_, operation, &index)) scheduler_.cancel(owner.self_, index);
}

bool Runtime::isScheduled(const Component& owner, std::string_view operation) const {
  std::uint32_t index = 0;
  return operationOf(owner.kind_, operation, &index) && scheduler_.isScheduled(owner.self_, index);
}

// Takes over the coroutine, which must be suspended at its beginning, and runs it to its first
// wait before returning. If the owner is already gone the coroutine is destroyed unrun.
void Runtime::startSequence(ComponentHandle owner, std::coroutine_handle<> sequence) {
  if (!owner.get()) {
    sequence.destroy();
    return;
  }
  // Recorded before the first run, since resume() looks for the record when the coroutine ends
  // without waiting at all.
  sequences_.push_back(SequenceRecord{owner, sequence, false});
  resume(sequence);
}

void Runtime::resume(std::coroutine_handle<> handle) {
  handle.resume();
  // The coroutine must stay suspended at its end rather than destroy itself, because done() reads
  // its frame. It is only marked here, and reclaim() destroys it.
  if (!handle.done()) return;
  // Searched after resuming, because the coroutine may have started others and moved the records.
  auto it = std::find_if(sequences_.begin(), sequences_.end(),
                         [&](const SequenceRecord& r) { return r.handle == handle; });
  if (it != sequences_.end()) it->finished = true;
}

void Runtime::resumeAfter(ComponentHandle owner, std::coroutine_handle<> sequence, float seconds) {
  ScheduledCall call;
  call.kind = ScheduledCall::Kind::Resume;
  // The owner travels with the call so that fireDueCalls() can tell whether the coroutine may
  // still be resumed.
  call.owner = owner;
  call.sequence = sequence;
  scheduler_.schedule(gameTime_ + std::max(0.0f, seconds), 0.0, call);
}

void Runtime::resumeAtEndOfFrame(ComponentHandle, std::coroutine_handle<> sequence) {
  endOfFrame_.push_back(sequence);
}

void Runtime::destroySequencesOf(const ComponentHandle& owner) {
  for (SequenceRecord& record : sequences_) {
    // Marked, not destroyed: the sequence may be the very one now running, having removed its own
    // component, and a running coroutine must not be destroyed.
    if (record.owner == owner) record.finished = true;
  }
}

void* Runtime::sharedValue(const std::type_info& type, std::shared_ptr<void> (*make)()) {
  auto& slot = shared_[std::type_index(type)];
  // Made on first request and shared by all later callers asking for the same type. The pointer is
  // untyped, so the caller has to cast it back to that type.
  if (!slot) slot = make();
  return slot.get();
}

SettingsStore& Runtime::settings() {
  assert(services_.settings && "the runtime has no plain store");
  return *services_.settings;
}

ProtectedSettingsStore& Runtime::protectedSettings() {
  assert(services_.protectedSettings && "the runtime has no protected store");
  return *services_.protectedSettings;
}

Device& Runtime::device() {
  return *services_.device;
}

AdService& Runtime::ads() {
  return *services_.ads;
}

AnalyticsService& Runtime::analytics() {
  return *services_.analytics;
}

VirtualInput& Runtime::input() {
  return *services_.input;
}

std::optional<std::string> Runtime::contentData(std::string_view name) const {
  std::string why;
  auto source = content_.data(name, &why);
  // Logged whenever a reason was given, even if data came back too. Missing data without a reason
  // is left for the caller to judge.
  if (!why.empty()) log_.error(why);
  if (!source) return std::nullopt;
  return std::move(source->text);
}

int Runtime::layerFromName(std::string_view name) {
  if (!layers_) {
    // Filled in before the table is read, so the file is read once at most: if it is missing or
    // faulty, the fault is logged on the first lookup and not again.
    layers_.emplace();
    const auto text = contentData("layers");
    std::vector<std::string> faults;
    if (text) {
      // A faulty entry is logged and left out; the others still serve.
      for (const NamedLayer& layer : readLayerTable("layers.json", *text, faults).layers) {
        layers_->emplace(layer.name, layer.number);
      }
    } else {
      faults.push_back("layers.json: /layers: expected an object of layer names and numbers");
    }
    for (const std::string& fault : faults) log_.error(fault);
  }
  auto it = layers_->find(std::string(name));
  if (it != layers_->end()) return it->second;
  log_.error("No layer named " + quotedName(name) + " in the project's settings.");
  return -1;
}

void Runtime::report(std::string_view line) {
  if (reportListener_) reportListener_(std::string(line));
}

void Runtime::postAfterRealTime(double seconds, std::function<void()> task) {
  // Counted from the real time at the last completed frame, unaffected by the time scale. The
  // running number lets tasks due at the same moment keep the order they were posted in.
  realTimeTasks_.push_back(
      RealTimeTask{realTime_ + std::max(0.0, seconds), nextTaskOrder_++, std::move(task)});
}

// Moves the due tasks out before running any, so a task may post another without disturbing the
// walk; the new one waits for the next frame even with a delay of 0.
void Runtime::runRealTimeTasks() {
  if (realTimeTasks_.empty()) return;
  std::vector<RealTimeTask> due;
  for (std::size_t i = 0; i < realTimeTasks_.size();) {
    if (realTimeTasks_[i].due <= realTime_ + 1e-9) {
      due.push_back(std::move(realTimeTasks_[i]));
      realTimeTasks_.erase(realTimeTasks_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  // std::sort may reorder equals, hence the posting number: tasks due at 2.0 (number 4), 1.5
  // (number 7) and 2.0 (number 1) run as 7, 1, 4.
  std::sort(due.begin(), due.end(), [](const RealTimeTask& a, const RealTimeTask& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (RealTimeTask& task : due) task.task();
}

// --- scenes and templates ---------------------------------------------------------

std::shared_ptr<SceneDescription> Runtime::prepare(std::string_view what, std::string_view name,
                                                   bool isTemplate) {
  // Fetches and parses a scene or template, and logs every failure itself, so callers only need to
  // test for null. An empty `why` means the content simply has no such name.
  std::string why;
  auto source = isTemplate ? content_.objectTemplate(name, &why) : content_.scene(name, &why);
  if (!source) {
    log_.error(std::string(what) + " " + quotedName(name) +
               (why.empty() ? " not found: the game has none of that name." : ": " + why));
    return nullptr;
  }
  std::vector<std::string> errors;
  auto description = parseSceneFile(source->origin, source->text, registry_, errors);
  if (!description) {
    for (const std::string& e : errors) log_.error(e);
    log_.error(std::string(what) + " " + quotedName(name) + " could not be loaded.");
    return nullptr;
  }
  return std::make_shared<SceneDescription>(std::move(*description));
}

// The file is read and parsed at once either way. Inside a frame only the replacement waits, as it
// would otherwise remove the objects whose steps are running; a failed load leaves the present
// scene alone.
void Runtime::loadScene(std::string_view name) {
  auto description = prepare("Scene", name, false);
  if (!description) return;
  if (!inFrame_) {
    replaceScenes(std::string(name), std::move(description));
    return;
  }
  auto state = std::make_shared<SceneLoadState>();
  state->sceneName = std::string(name);
  state->activationAllowed = true;
  pendingLoads_.push_back(PendingLoad{state, description});
}

// Reading and parsing are finished before this returns; what waits is the activation, until
// activationAllowed is set. A failure comes back through the handle's `failed` flag.
SceneLoadHandle Runtime::loadSceneInBackground(std::string_view name) {
  auto state = std::make_shared<SceneLoadState>();
  state->sceneName = std::string(name);
  auto description = prepare("Scene", name, false);
  if (!description) {
    state->failed = true;
    return SceneLoadHandle(state);
  }
  pendingLoads_.push_back(PendingLoad{state, description});
  return SceneLoadHandle(state);
}

void Runtime::applySceneChanges() {
  for (std::size_t i = 0; i < pendingLoads_.size();) {
    if (!pendingLoads_[i].state->activationAllowed) {
      ++i;
      continue;
    }
    // Moved out and erased before the scene is replaced, because load steps may queue further
    // loads into this list. Those already allowed are applied in this same pass, and the last one
    // applied remains.
    PendingLoad load = std::move(pendingLoads_[i]);
    pendingLoads_.erase(pendingLoads_.begin() + static_cast<std::ptrdiff_t>(i));
    replaceScenes(load.state->sceneName, std::move(load.description));
    load.state->done = true;
  }
}

void Runtime::activateScene(const std::string& name, const SceneDescription& description) {
  // The caller keeps the description: a pointer that owns nothing.
  replaceScenes(name, std::shared_ptr<const SceneDescription>(std::shared_ptr<void>(), &description));
}

void Runtime::replaceScenes(const std::string& name,
                            std::shared_ptr<const SceneDescription> description) {
  std::vector<ObjectHandle> roots;
  forEachLiveObject([&](SceneObject& object) {
    // Only roots are tested, so a kept root brings its whole subtree along. Handles are gathered
    // first because removing one root may, through its hooks, remove or create others.
    if (!object.parent_ && !object.keptAcrossScenes_) roots.push_back(object.self_);
    return true;
  });
  for (const ObjectHandle& root : roots) removeObjectNow(root);
  // Changed between the two halves: the old scene's onDisable() calls still see the old name, the
  // new scene's load steps the new one.
  activeScene_ = name;
  activeSceneOrigin_ = description->origin;
  if (sceneListener_) sceneListener_(name);
  instantiate(*description);
  // Let go of the parsed scene before the systems' scene steps: the
  // navigation build's grids are the load's largest memory, and the
  // description need not be held beside them.
  description.reset();
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterSceneActivated(name);
}

// Builds in three passes: all objects and components, then the fields, then the load steps. A
// field can thus refer to an object listed later, and onLoad() finds every reference in place.
// Returns the root objects.
std::vector<ObjectHandle> Runtime::instantiate(const SceneDescription& description) {
  const bool wasBatching = batching_;
  // Keeps attach() from bringing components up before their fields are set.
  batching_ = true;
  std::vector<ObjectHandle> created;
  std::vector<ObjectHandle> roots;
  created.reserve(description.objects.size());
  for (const AuthoredObject& authored : description.objects) {
    // Parents must be listed before their children: `created` holds only the objects made so far,
    // and a negative index means a root.
    const ObjectHandle parent = authored.parent >= 0 ? created[authored.parent] : ObjectHandle{};
    ObjectHandle handle = newObject(authored.name, parent, authored.active);
    SceneObject& object = *handle;
    object.tag_ = authored.tag;
    object.model_ = authored.model;
    object.layer_ = authored.layer;
    object.transform_ = authored.transform;
    // Dropped for children, as replaceScenes() looks at the flag on roots only.
    object.keptAcrossScenes_ = authored.keepAcrossScenes && authored.parent < 0;
    for (const AuthoredComponent& component : authored.components) {
      std::unique_ptr<Component> instance = component.kind->create();
      instance->enabled_ = component.enabled;
      attach(handle, std::move(instance), component.kind);
    }
    created.push_back(handle);
    if (authored.parent < 0) roots.push_back(handle);
  }
  auto componentOn = [&](int objectIndex, std::type_index kind) -> ComponentHandle {
    // A negative index stands for no reference and gives an empty handle, as in objectAt() below.
    // Otherwise the first matching component on the object is taken.
    if (objectIndex < 0) return {};
    SceneObject* target = created[static_cast<std::size_t>(objectIndex)].get();
    if (!target) return {};
    for (const ComponentHandle& h : target->components_) {
      const KindInfo* k = components_[h.index()].kind;
      if (k && k->is(kind)) return h;
    }
    return {};
  };
  auto objectAt = [&](int objectIndex) -> ObjectHandle {
    return objectIndex < 0 ? ObjectHandle{} : created[static_cast<std::size_t>(objectIndex)];
  };
  for (std::size_t o = 0; o < description.objects.size(); ++o) {
    const AuthoredObject& authored = description.objects[o];
    for (std::size_t c = 0; c < authored.components.size(); ++c) {
      // Positions agree with the description because attach() appends in order and no hook has yet
      // run that could remove one.
      Component* target = created[o]->components_[c].get();
      for (const AuthoredField& field : authored.components[c].fields) {
        // Copied, since a template's description is used again for the next instance. References
        // are then replaced by handles to this instance's own objects.
        FieldValue value = field.value;
        switch (field.field->type) {
          case FieldType::Object:
            value.emplace<ObjectHandle>(objectAt(field.objects[0]));
            break;
          case FieldType::ObjectList: {
            std::vector<ObjectHandle> list;
            for (int index : field.objects) list.push_back(objectAt(index));
            value.emplace<std::vector<ObjectHandle>>(std::move(list));
            break;
          }
          case FieldType::ComponentRef:
            value.emplace<ComponentHandle>(
                componentOn(field.objects[0], field.field->referencedKind));
            break;
          case FieldType::ComponentRefList: {
            std::vector<ComponentHandle> list;
            for (int index : field.objects)
              list.push_back(componentOn(index, field.field->referencedKind));
            value.emplace<std::vector<ComponentHandle>>(std::move(list));
            break;
          }
          case FieldType::Event: {
            SceneEvent event;
            for (const AuthoredBinding& binding : field.bindings) {
              event.bindings.push_back(EventBinding{componentOn(binding.object, binding.kind->type),
                                                    binding.operation, binding.argument,
                                                    binding.passValue});
            }
            value.emplace<SceneEvent>(std::move(event));
            break;
          }
          // Plain values need no translation and are assigned as they were parsed.
          default:
            break;
        }
        field.field->assign(*target, std::move(value));
      }
    }
  }
  batching_ = wasBatching;
  if (!batching_) {
    // Load steps run once every field of the new objects is set, in scene order.
    for (const ObjectHandle& handle : created) {
      SceneObject* object = handle.get();
      // Objects inactive from the start, or removed by an earlier load step, are skipped; the
      // inactive ones load when first activated.
      if (!object || !object->activeInHierarchy_) continue;
      const std::vector<ComponentHandle> components = object->components_;
      for (const ComponentHandle& c : components) {
        // The object's handle is tested again for each component, because the previous one's load
        // step may have removed the object.
        if (Component* component = c.get(); component && handle) bringUp(*component);
      }
    }
  }
  return roots;
}

// Parses a template on first use and keeps the description for later instances. Only the first
// root is returned, though the others are created as well.
ObjectHandle Runtime::instantiateTemplate(std::string_view name) {
  auto it = templates_.find(std::string(name));
  std::shared_ptr<SceneDescription> description;
  if (it != templates_.end()) {
    description = it->second;
  } else {
    description = prepare("Object template", name, true);
    // A failure is not remembered, so the next request tries, and logs, again.
    if (!description) return {};
    templates_.emplace(std::string(name), description);
  }
  // The local shared pointer keeps the description alive while load steps run, whatever they do to
  // templates_.
  std::vector<ObjectHandle> roots = instantiate(*description);
  return roots.empty() ? ObjectHandle{} : roots.front();
}

}  // namespace tervanel
