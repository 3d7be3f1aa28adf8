#pragma once
// Pieces the level benchmarks share: a benchmark level's text, the time the
// engine's systems (navigation, physics) take inside each step, and a level
// loaded with those systems timed.

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/bench_world.h"
#include "engine/core/runtime/runtime.h"
#include "engine/world/navigation/navigation_system.h"
#include "engine/world/physics/physics_system.h"

namespace tervanel::bench {

using Clock = std::chrono::steady_clock;

// Starts the clock before the engine's systems run their part of a step.
struct SystemsStart final : EngineSystem {
  Clock::time_point started;
  void afterPhysicsStep(double) override { started = Clock::now(); }
  void afterFrameSteps(float) override { started = Clock::now(); }
};

// Stops it after them, adding up the time the systems took.
struct SystemsStop final : EngineSystem {
  explicit SystemsStop(const SystemsStart& start) : start(start) {}
  const SystemsStart& start;
  Clock::duration total{};
  void afterPhysicsStep(double) override { total += Clock::now() - start.started; }
  void afterFrameSteps(float) override { total += Clock::now() - start.started; }
};

// bench/data/NAME.json.
inline std::string readLevel(const std::string& name) {
  std::ifstream in(std::string(TERVANEL_BENCH_DATA_DIR) + "/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// bench/data/NAME.json loaded into a runtime of its own, with the stopwatch
// around its navigation and physics: start, navigation, physics, stop.
class TimedLevel {
 public:
  explicit TimedLevel(const std::string& name) : content_(TERVANEL_CONTENT_DIR) {
    content_.addScene(name, readLevel(name));
    world_ = std::make_unique<BenchWorld>(content_);
    Runtime& runtime = *world_->runtime;
    SystemsStart& start = runtime.system<SystemsStart>();
    NavigationSystem::of(runtime);
    PhysicsSystem::of(runtime);
    stop_ = &runtime.system<SystemsStop>(start);
    runtime.scenes().loadScene(name);
  }

  Runtime& runtime() { return *world_->runtime; }
  // The systems' time since the last reset.
  SystemsStop& systems() { return *stop_; }

 private:
  ContentLibrary content_;
  std::unique_ptr<BenchWorld> world_;
  SystemsStop* stop_ = nullptr;
};

}  // namespace tervanel::bench
