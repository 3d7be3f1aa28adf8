// The engine's own cost per component per frame: N components, one per
// object, at 60 frames a second (so about five frames in six also run a
// fixed physics step). BM_FrameIdleComponents: components whose frame and
// physics steps do nothing, so each is called twice a frame;
// BM_FrameSteplessComponents: components of a kind with no steps at all.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_world.h"

namespace tervanel {
namespace {

template <class Kind>
void frameWithComponents(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  bench::BenchWorld world(bench::emptyContent());
  const std::vector<Kind*> added = world.addComponents<Kind>(count);
  if (!added.front()->started() || !added.back()->started()) {
    state.SkipWithError("components did not start");
    return;
  }
  Runtime& runtime = *world.runtime;
  for (auto _ : state) runtime.frame(1.0f / 60.0f);
  state.counters["components"] = static_cast<double>(count);
  state.counters["per_component"] = bench::timePerItem(static_cast<double>(count));
}

void BM_FrameIdleComponents(benchmark::State& state) {
  frameWithComponents<bench::Idle>(state);
}

void BM_FrameSteplessComponents(benchmark::State& state) {
  frameWithComponents<bench::Stepless>(state);
}

BENCHMARK(BM_FrameIdleComponents)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_FrameSteplessComponents)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
}  // namespace tervanel
