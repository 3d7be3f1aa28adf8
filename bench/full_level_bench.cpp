// A full level in play: 200 enemies, 50 soldiers, 100 deer, 100 villagers, 20
// guides, 50 torches, 20 campfires and 10 wagons on the largest field
// (bench/data/FullLevel*.json, written by tools/generate_scenes.py), at 60
// frames a second once the soldiers, villagers and guides are under way.
//
// The frame is split in two: the engine's navigation and physics (timed by
// two stopwatch systems around them) and everything else, the game's own
// logic with the runtime's frame work. The level is also run at a tenth, a
// quarter and half of its actors, to show how both grow.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/bench_world.h"
#include "bench/level_timing.h"

namespace tervanel::bench {
namespace {

// Arg: the share of the full level's actors, in percent.
void BM_FullLevelFrame(benchmark::State& state) {
  TimedLevel level("FullLevel" + std::to_string(state.range(0)));
  Runtime& runtime = level.runtime();
  SystemsStop& stop = level.systems();
  // Past the level start and the first decisions: the soldiers', villagers'
  // and guides' schedules begin after 1 to 10 s.
  for (int i = 0; i < 60 * 12; ++i) runtime.frame(1.0f / 60.0f);

  if (skipOnLoggedError(state, runtime)) return;
  stop.total = {};
  std::int64_t frames = 0;
  const auto began = Clock::now();
  for (auto _ : state) {
    runtime.frame(1.0f / 60.0f);
    ++frames;
  }
  const double wall = std::chrono::duration<double, std::micro>(Clock::now() - began).count();
  const double systems = std::chrono::duration<double, std::micro>(stop.total).count();
  state.counters["frame_us"] = wall / static_cast<double>(frames);
  state.counters["engine_systems_us"] = systems / static_cast<double>(frames);
  state.counters["logic_us"] = (wall - systems) / static_cast<double>(frames);
  state.counters["objects"] = static_cast<double>(runtime.liveObjectCount());
}
BENCHMARK(BM_FullLevelFrame)->Arg(10)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tervanel::bench
