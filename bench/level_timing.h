#pragma once
// Pieces the level benchmarks share: a benchmark level's text, and the time
// the engine's systems (navigation, physics) take inside each step.

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/runtime.h"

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

}  // namespace tervanel::bench
