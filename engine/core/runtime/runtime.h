#pragma once
// The headless engine runtime: objects, components, frames, game time,
// schedules, timed sequences, scenes and templates. Deterministic: the same
// calls give the same timeline.

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/runtime/real_time_clock.h"
#include "engine/core/runtime/runtime_services.h"
#include "engine/core/runtime/scheduler.h"
#include "engine/core/runtime/world_hooks.h"
#include "engine/core/scenes/content.h"
#include "game/platform/component.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/scenes.h"
#include "game/platform/world.h"

namespace tervanel {

struct SceneDescription;

// A platform piece that runs with the frame (navigation, physics). Systems
// are called in the order they were added.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After the components' steps of one fixed physics step of `step` seconds.
  virtual void afterPhysicsStep(double step) { (void)step; }
  // After the components' frame steps; `dt` is this frame's game time.
  virtual void afterFrameSteps(float dt) { (void)dt; }
  // After a scene has replaced the previous ones and its objects exist.
  virtual void afterSceneActivated(const std::string& name) { (void)name; }
};

class Runtime final : public WorldHooks,
                      public World,
                      public RealTimeClock,
                      private SceneManager {
 public:
  static constexpr double kPhysicsStep = 0.02;

  // Every service must be given (engine/device/services/stand_ins.h has headless ones).
  Runtime(const Registry& registry, const ContentLibrary& content, RuntimeServices services);
  ~Runtime() override;

  // Runs one frame of `dt` seconds of real time.
  void frame(float dt);
  bool inFrame() const { return inFrame_; }
  std::uint64_t frameCount() const { return frameCount_; }

  // Called with the name of every scene that becomes active.
  void setSceneListener(std::function<void(const std::string&)> listener) {
    sceneListener_ = std::move(listener);
  }
  // Called on every change of the time scale.
  void setTimeScaleListener(std::function<void(float)> listener) {
    timeScaleListener_ = std::move(listener);
  }

  // Instantiates an already parsed description as the new active scene (used
  // by benchmarks and tools that parse once).
  void activateScene(const std::string& name, const SceneDescription& description);
  // Instantiates parsed objects into the current scene; returns the roots.
  std::vector<ObjectHandle> instantiate(const SceneDescription& description);

  // Adds a system; it lives as long as the runtime. The same T is added once:
  // later calls return the first one. A system added while the systems are
  // being called (from a component's load, say) is called from the next one on.
  template <class T, class... Args>
  T& system(Args&&... args) {
    auto it = systemsByType_.find(typeid(T));
    if (it != systemsByType_.end()) return *static_cast<T*>(it->second);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    systemsByType_.emplace(typeid(T), &ref);
    systems_.push_back(std::move(owned));
    return ref;
  }
  template <class T>
  T* findSystem() const {
    auto it = systemsByType_.find(typeid(T));
    return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
  }

  std::size_t liveObjectCount() const;
  // Visits every object of the loaded scenes in scene order, shown or not,
  // until `visit` returns false (a picture of the interface walks them).
  void forEachObject(const std::function<bool(SceneObject&)>& visit) const {
    forEachLiveObject(visit);
  }
  std::size_t pendingSchedules() const { return scheduler_.pending(); }
  const ContentLibrary& content() const { return content_; }
  // The file the active scene was read from, as its description names it
  // ("<memory>/scenes/NAME.json" for one held in memory); empty before any.
  const std::string& activeSceneOrigin() const { return activeSceneOrigin_; }

  // World
  float deltaTime() const override { return deltaTime_; }
  float unscaledDeltaTime() const override { return unscaledDeltaTime_; }
  double gameTime() const override { return gameTime_; }
  double realTime() const override { return realTime_; }
  float timeScale() const override { return timeScale_; }
  void setTimeScale(float scale) override;
  Log& log() override { return log_; }
  const Log& log() const { return log_; }
  SettingsStore& settings() override;
  ProtectedSettingsStore& protectedSettings() override;
  Device& device() override;
  AdService& ads() override;
  AnalyticsService& analytics() override;
  VirtualInput& input() override;
  std::optional<std::string> contentData(std::string_view name) const override;
  void report(std::string_view line) override;
  int layerFromName(std::string_view name) override;
  void setReportListener(std::function<void(const std::string&)> listener) {
    reportListener_ = std::move(listener);
  }
  // RealTimeClock (realTime() above)
  void postAfterRealTime(double seconds, std::function<void()> task) override;
  SceneManager& scenes() override { return *this; }
  const Registry& registry() const override { return registry_; }
  ObjectHandle createObject(std::string name, ObjectHandle parent = {}) override;
  ComponentHandle addComponent(ObjectHandle object, std::unique_ptr<Component> component) override;
  void removeObject(ObjectHandle object, float delay = 0.0f) override;
  void removeComponent(ComponentHandle component, float delay = 0.0f) override;
  ObjectHandle instantiateTemplate(std::string_view name) override;
  ObjectHandle findActiveObject(std::string_view nameOrPath) const override;
  std::vector<ObjectHandle> findActiveObjectsWithTag(std::string_view tag) const override;
  ComponentHandle findFirstComponent(const std::type_info& kind) const override;
  // Like findFirstComponent, also on inactive objects.
  ComponentHandle findFirstComponentAnywhere(const std::type_info& kind) const;
  ComponentHandle findFirstComponentByKindName(std::string_view kind, bool includeInactive) const;
  // An object by name or "Parent/Child" path, active or not; empty when none.
  ObjectHandle findObjectAnywhere(std::string_view nameOrPath) const;
  void setSeed(std::uint32_t seed) { random_.seed(seed); }
  float randomRange(float min, float max) override;
  int randomInt(int min, int maxExclusive) override;
  bool invoke(ComponentHandle target, std::string_view operation, const OpArg& arg = {}) override;

  // WorldHooks
  SceneObject* resolveObject(std::uint32_t index, std::uint32_t generation) const override;
  Component* resolveComponent(std::uint32_t index, std::uint32_t generation) const override;
  void scheduleOperation(const Component& owner, std::string_view operation, float delay,
                         float period) override;
  void cancelSchedules(const Component& owner, std::string_view operation) override;
  bool isScheduled(const Component& owner, std::string_view operation) const override;
  void startSequence(ComponentHandle owner, std::coroutine_handle<> sequence) override;
  void resumeAfter(ComponentHandle owner, std::coroutine_handle<> sequence, float seconds) override;
  void resumeAtEndOfFrame(ComponentHandle owner, std::coroutine_handle<> sequence) override;
  void setObjectActive(ObjectHandle object, bool active) override;
  void setComponentEnabled(ComponentHandle component, bool enabled) override;
  void setObjectParent(ObjectHandle object, ObjectHandle parent) override;
  void keepAcrossScenes(ObjectHandle object) override;
  void* sharedValue(const std::type_info& type, std::shared_ptr<void> (*make)()) override;

  // SceneManager
  std::string activeSceneName() const override { return activeScene_; }
  bool hasScene(std::string_view name) const override { return content_.hasScene(name); }
  void loadScene(std::string_view name) override;
  SceneLoadHandle loadSceneInBackground(std::string_view name) override;

 private:
  struct ObjectSlot {
    std::unique_ptr<SceneObject> object;
    std::uint32_t generation = 1;
  };
  struct ComponentSlot {
    std::unique_ptr<Component> component;
    const KindInfo* kind = nullptr;
    std::uint32_t generation = 1;
  };
  struct SequenceRecord {
    ComponentHandle owner;
    std::coroutine_handle<> handle;
    bool finished = false;
  };
  struct PendingLoad {
    std::shared_ptr<SceneLoadState> state;
    std::shared_ptr<SceneDescription> description;
  };

  SceneObject* object(ObjectHandle handle) const { return handle.get(); }
  ObjectHandle newObject(std::string name, ObjectHandle parent, bool active);
  ComponentHandle attach(ObjectHandle object, std::unique_ptr<Component> component,
                         const KindInfo* kind);
  void refreshActive(SceneObject& object, bool parentActive);
  void bringUp(Component& component);
  void bringDown(Component& component);
  void queueStart(Component& component);
  void removeObjectNow(ObjectHandle handle);
  void removeComponentNow(ComponentHandle handle);
  void destroySequencesOf(const ComponentHandle& owner);
  void runStarts();
  template <class Step, class Stepless>
  static void runSteps(std::vector<Component*>& steppers, Step&& step, Stepless&& stepless);
  void runPhysicsSteps(double scaledDt);
  void runFrameSteps();
  void fireDueCalls();
  void prefetchUpcomingOwners() const;
  void runEndOfFrame();
  void applySceneChanges();
  void replaceScenes(const std::string& name, std::shared_ptr<const SceneDescription> description);
  void reclaim();
  void resume(std::coroutine_handle<> handle);
  std::shared_ptr<SceneDescription> prepare(std::string_view kind, std::string_view name,
                                            bool isTemplate);
  static const OperationInfo* operationOf(const KindInfo* kind, std::string_view operation,
                                          std::uint32_t* index);
  void forEachLiveObject(const std::function<bool(SceneObject&)>& visit) const;

  const Registry& registry_;
  const ContentLibrary& content_;
  RuntimeServices services_;
  mutable Log log_;  // reading content data, a const look-up, may log why it failed
  // Declared before the objects so that components outlive no system.
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::unordered_map<std::type_index, EngineSystem*> systemsByType_;

  std::vector<ObjectSlot> objects_;
  std::vector<std::uint32_t> freeObjects_;
  std::vector<ObjectHandle> sceneOrder_;
  std::vector<ComponentSlot> components_;
  std::vector<std::uint32_t> freeComponents_;
  std::vector<Component*> pendingStart_;
  // Started components in the order they started, each in a list until it
  // shows that its kind has no such step.
  std::vector<Component*> frameSteppers_;
  std::vector<Component*> physicsSteppers_;
  std::vector<const Component*> removedScratch_;  // for reclaim()
  std::vector<std::unique_ptr<SceneObject>> removedObjects_;
  std::vector<std::unique_ptr<Component>> removedComponents_;
  std::vector<std::uint32_t> reclaimObjectSlots_;
  std::vector<std::uint32_t> reclaimComponentSlots_;

  Scheduler scheduler_;
  std::vector<SequenceRecord> sequences_;
  std::vector<std::coroutine_handle<>> endOfFrame_;
  std::vector<std::coroutine_handle<>> finishedSequences_;

  std::unordered_map<std::type_index, std::shared_ptr<void>> shared_;
  std::unordered_map<std::string, std::shared_ptr<SceneDescription>> templates_;
  std::optional<std::unordered_map<std::string, int>> layers_;  // read on first use

  std::string activeScene_;
  std::string activeSceneOrigin_;
  std::optional<std::string> pendingDirectLoad_;
  std::vector<PendingLoad> pendingLoads_;
  std::function<void(const std::string&)> sceneListener_;
  std::function<void(float)> timeScaleListener_;
  std::function<void(const std::string&)> reportListener_;
  struct RealTimeTask {
    double due;
    std::uint64_t order;
    std::function<void()> task;
  };
  std::vector<RealTimeTask> realTimeTasks_;
  std::uint64_t nextTaskOrder_ = 0;
  void runRealTimeTasks();

  std::mt19937 random_{0};
  double gameTime_ = 0.0;
  double realTime_ = 0.0;
  double physicsAccumulator_ = 0.0;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float timeScale_ = 1.0f;
  std::uint64_t frameCount_ = 0;
  std::uint64_t nextOrder_ = 0;
  bool inFrame_ = false;
  bool batching_ = false;
  bool dirtyOrder_ = false;
};

}  // namespace tervanel
