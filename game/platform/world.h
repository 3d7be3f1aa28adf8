#pragma once
// The running game as its components see it: time, objects, searches, scenes,
// stores, device services, logs and class-wide values.

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "game/platform/handles.h"
#include "game/platform/values.h"

namespace tervanel {

class Log;
class SettingsStore;
class ProtectedSettingsStore;
class Device;
class AdService;
class AnalyticsService;
class VirtualInput;
class SceneManager;
class Registry;
class WorldHooks;
struct WorldHooksAccess;

class World {
 public:
  virtual ~World() = default;

  // Time. deltaTime is this frame's game time: real frame time x time scale.
  virtual float deltaTime() const = 0;
  virtual float unscaledDeltaTime() const = 0;
  virtual double gameTime() const = 0;
  virtual double realTime() const = 0;
  virtual float timeScale() const = 0;
  // The single freeze switch: 0 stops game time, 1 runs it.
  virtual void setTimeScale(float scale) = 0;

  // Services.
  virtual Log& log() = 0;
  virtual SettingsStore& settings() = 0;
  virtual ProtectedSettingsStore& protectedSettings() = 0;
  virtual Device& device() = 0;
  virtual AdService& ads() = 0;
  virtual AnalyticsService& analytics() = 0;
  virtual VirtualInput& input() = 0;
  // A data file of the game's content (content/NAME.json), or nothing.
  virtual std::optional<std::string> contentData(std::string_view name) const = 0;
  // The number of a named layer of the project's settings (content/layers.json),
  // or -1 (and an error-log line) when the project has no layer of that name.
  virtual int layerFromName(std::string_view name) = 0;
  // Adds a line to the run's timeline (what a stand-in of a platform piece did).
  virtual void report(std::string_view line) = 0;
  virtual SceneManager& scenes() = 0;
  virtual const Registry& registry() const = 0;

  // Objects.
  virtual ObjectHandle createObject(std::string name, ObjectHandle parent = {}) = 0;
  virtual ComponentHandle addComponent(ObjectHandle object,
                                       std::unique_ptr<Component> component) = 0;
  virtual void removeObject(ObjectHandle object, float delay = 0.0f) = 0;
  virtual void removeComponent(ComponentHandle component, float delay = 0.0f) = 0;
  // Instantiates an object template of the built-in resources; empty (and an
  // error-log line) when the game has no template of that name.
  virtual ObjectHandle instantiateTemplate(std::string_view name) = 0;

  // Searches over the loaded scenes, in scene order.
  // The active object with this name, or at this "Parent/Child" path.
  virtual ObjectHandle findActiveObject(std::string_view nameOrPath) const = 0;
  virtual std::vector<ObjectHandle> findActiveObjectsWithTag(std::string_view tag) const = 0;
  // Among the active objects with the tag, the one with the strictly smallest
  // squared distance to `from`; the first listed wins a tie; empty when none.
  ObjectHandle findNearestWithTag(std::string_view tag, glm::vec3 from) const;
  // The first component of a kind on an active object.
  virtual ComponentHandle findFirstComponent(const std::type_info& kind) const = 0;
  template <class T>
  Ref<T> findFirst() const {
    return Ref<T>(findFirstComponent(typeid(T)));
  }

  // Calls a class-wide operation of a kind by name ("Silah", "AllRemove"), as
  // platform kits do. False when the game registers none of that name.
  bool invokeStatic(std::string_view kind, std::string_view operation);

  // Seeded random numbers: the same seed gives the same sequence.
  // A float in [min, max] and an int in [min, maxExclusive).
  virtual float randomRange(float min, float max) = 0;
  virtual int randomInt(int min, int maxExclusive) = 0;

  // Calls a registered operation of a component by name. False (and an
  // error-log line) when the component is gone or has no such operation or
  // the argument does not fit it.
  virtual bool invoke(ComponentHandle target, std::string_view operation,
                      const OpArg& arg = {}) = 0;

  // Class-wide values: one T per run of the game, surviving scene changes.
  template <class T>
  T& shared() {
    return *static_cast<T*>(sharedValue(typeid(T), [] { return std::shared_ptr<void>(new T()); }));
  }

 protected:
  // Made only by the runtime, which answers the engine's own steps behind
  // handles, components and sequences.
  explicit World(WorldHooks& hooks) : hooks_(&hooks) {}
  World(const World&) = delete;
  World& operator=(const World&) = delete;

 private:
  friend struct WorldHooksAccess;
  void* sharedValue(const std::type_info& type, std::shared_ptr<void> (*make)());

  WorldHooks* hooks_;
};

}  // namespace tervanel
