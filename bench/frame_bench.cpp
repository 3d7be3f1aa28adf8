// The engine's own cost per component per frame: N components whose steps
// do nothing, one per object, at 60 frames a second (so about five frames in
// six also run a fixed physics step over every component).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_world.h"

namespace tervanel {
namespace {

void BM_FrameIdleComponents(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  bench::BenchWorld world(bench::emptyContent());
  const std::vector<bench::Idle*> idle = world.addComponents<bench::Idle>(count);
  if (!idle.front()->started() || !idle.back()->started()) {
    state.SkipWithError("components did not start");
    return;
  }
  Runtime& runtime = *world.runtime;
  for (auto _ : state) runtime.frame(1.0f / 60.0f);
  state.counters["components"] = static_cast<double>(count);
  state.counters["per_component"] = bench::timePerItem(static_cast<double>(count));
}

BENCHMARK(BM_FrameIdleComponents)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace tervanel
