#pragma once
// A runtime with physics, animation, lights, renderers and the trigger,
// ambience and movement helpers, for scenes written as JSON text. A Recorder
// ("probe.Ping") stands in for whatever an authored event would call.

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/device/system/headless_input.h"
#include "engine/world/physics/physics_fixture.h"
#include "engine/register_kits.h"
#include "game/platform/animation.h"
#include "game/platform/light.h"
#include "game/platform/renderer.h"
#include "game/platform/scene_object.h"
#include "game/world/door.h"
#include "game/world/fire_light.h"
#include "game/world/lock_axis.h"
#include "game/world/player_trigger.h"
#include "game/world/pull_wagons.h"
#include "game/world/run_on_start.h"
#include "game/world/tag_trigger.h"
#include "game/world/torch_glow.h"

namespace tervanel::testing {

class AmbienceFixture : public PhysicsFixture {
 public:
  AmbienceFixture() {
    registerAnimation(registry);
    registerLights(registry);
    registerRenderers(registry);
    registerDoor(registry);
    registerPlayerTrigger(registry);
    registerTagTrigger(registry);
    registerRunOnStart(registry);
    registerTorchGlow(registry);
    registerFireLight(registry);
    registerLockAxis(registry);
    registerPullWagons(registry);
  }

  // Loads the scene; its objects exist at once, their components start with the next frame.
  void load(const std::string& json) {
    content.addScene("Test", json);
    runtime().scenes().loadScene("Test");
  }

  // An object of the scene by name or path, active or not; empty when gone.
  ObjectHandle at(std::string_view path) { return runtime().findObjectAnywhere(path); }

  // The first component of kind T at the path; a missing one fails the test.
  template <class T>
  T& component(std::string_view path) {
    ObjectHandle object = at(path);
    Ref<T> found = object ? object->getComponent<T>() : Ref<T>();
    if (!found) throw std::runtime_error("no such component at " + std::string(path));
    return *found;
  }

  // Points the scene's "probe" Recorder at the journal; its Ping shows an event ran.
  void listenToProbe(std::string_view path = "probe") {
    component<Recorder>(path).journal = &journal;
  }
  int pings() const {
    int n = 0;
    for (const std::string& entry : journal) n += entry.ends_with(".Ping") ? 1 : 0;
    return n;
  }

  HeadlessInput& input() { return static_cast<HeadlessInput&>(runtime().input()); }
};

}  // namespace tervanel::testing
