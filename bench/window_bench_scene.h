#pragma once
// Shared set-up for the window benchmarks: a shipped scene, or a level of
// bench/data added to the shipped content, played for a while with the
// engine's systems so that the frames measured are steady, and a picture of
// the window's size to draw it on.

#include <benchmark/benchmark.h>

#include <chrono>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

#include "bench/bench_world.h"
#include "bench/level_timing.h"
#include "engine/world/navigation/navigation_system.h"
#include "engine/world/physics/physics_system.h"
#include "engine/window/desktop/paint_target.h"

namespace tervanel::bench {

inline double micros(Clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

class WindowBenchScene {
 public:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

  // `benchLevel`: the scene is a level of bench/data. Marks the benchmark
  // skipped when no picture can be made (ready() is then false).
  WindowBenchScene(benchmark::State& state, const std::string& scene, bool benchLevel,
                   int warmUpSeconds)
      : content_(contentWith(scene, benchLevel)), world_(content_) {
    NavigationSystem::of(runtime());
    PhysicsSystem::of(runtime());
    runtime().scenes().loadScene(scene);
    for (int i = 0; i < 60 * warmUpSeconds; ++i) runtime().frame(1.0f / 60.0f);
    std::string error;
    target_ = PaintTarget::picture(kWidth, kHeight, error);
    if (!target_) state.SkipWithError(error.c_str());
  }

  static glm::vec2 pictureSize() { return {kWidth, kHeight}; }
  bool ready() const { return target_ != nullptr; }
  Runtime& runtime() { return *world_.runtime; }
  PaintTarget& target() { return *target_; }

 private:
  static ContentLibrary contentWith(const std::string& scene, bool benchLevel) {
    ContentLibrary content(TERVANEL_CONTENT_DIR);
    if (benchLevel) content.addScene(scene, readLevel(scene));
    return content;
  }

  ContentLibrary content_;
  BenchWorld world_;
  std::unique_ptr<PaintTarget> target_;
};

}  // namespace tervanel::bench
