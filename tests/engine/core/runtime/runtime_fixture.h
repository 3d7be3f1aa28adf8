#pragma once
// A runtime with a small recording component, for tests of engine semantics.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime/runtime.h"
#include "engine/register_kits.h"
#include "engine/core/scenes/content.h"
#include "engine/core/store/memory_stores.h"
#include "engine/core/runtime/runtime.h"
#include "engine/device/services/stand_ins.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel::testing {

// Appends "<name>.<step>" to a journal for every step it gets.
class Recorder : public Component {
 public:
  std::string label = "r";
  // Not owned. While it is null note() writes nothing; once set, the vector must outlive the
  // component.
  std::vector<std::string>* journal = nullptr;
  // Runs after the frame entry is written, so whatever it causes appears later in the journal.
  std::function<void(Recorder&)> onFrameAction;

  void Ping() { note("Ping"); }
  void Pong() { note("Pong"); }
  void Count(int n) { note("Count " + std::to_string(n)); }
  void note(const std::string& what) {
    if (journal) journal->push_back(label + "." + what);
  }

 protected:
  void onLoad() override { note("load"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onFrame() override {
    note("frame");
    if (onFrameAction) onFrameAction(*this);
  }
  // Counted and not journaled, so expected journals do not depend on how many fixed steps a frame
  // carries.
  void onPhysicsStep() override { ++physicsSteps; }
  void onDisable() override { note("disable"); }

 public:
  int physicsSteps = 0;
};

inline void registerRecorder(Registry& registry) {
  registry.kind<Recorder>("Recorder")
      .field("label", &Recorder::label)
      .operation("Ping", &Recorder::Ping)
      .operation("Pong", &Recorder::Pong)
      .operation("Count", &Recorder::Count);
}

class RuntimeFixture {
 public:
  RuntimeFixture() {
    registerWidgets(registry);
    registerRecorder(registry);
  }

  Runtime& runtime() {
    // Built on the first call, which lets a test add kinds, scenes or stored data beforehand.
    // Later calls return the same runtime.
    if (!runtime_) {
      runtime_ = std::make_unique<Runtime>(
          registry, content, standIns.fill(RuntimeServices{&stores.plain(), &stores.secure()}));
      standIns.attach(*runtime_);
    }
    return *runtime_;
  }

  Ref<Recorder> addRecorder(const std::string& label, ObjectHandle on = {}) {
    // Without a target the recorder gets a new object named after its label.
    if (!on) on = runtime().createObject(label);
    auto recorder = std::make_unique<Recorder>();
    recorder->label = label;
    // Label and journal must be set before the component is added, because load and enable are
    // noted during that call.
    recorder->journal = &journal;
    return Ref<Recorder>(on->addComponent(std::move(recorder)));
  }

  void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) runtime().frame(dt);
  }

  // Journal entries that are not per-frame noise.
  std::vector<std::string> events() const {
    std::vector<std::string> result;
    for (const auto& e : journal) {
      if (!e.ends_with(".frame")) result.push_back(e);
    }
    return result;
  }

  Registry registry;
  ContentLibrary content;
  MemoryStores stores;
  StandIns standIns;
  std::vector<std::string> journal;

 private:
  // Declared last so that it is destroyed first, while the registry, content, stores and journal
  // it works with still exist.
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace tervanel::testing
