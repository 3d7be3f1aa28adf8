// Scheduler costs with many calls pending: straight through the Scheduler,
// and through the Runtime, where calls are made by operation name.
//
// Each benchmark keeps the number of pending calls steady: what one batch
// adds is taken away again with the timer paused (or, for repeating calls,
// the calls re-arm themselves).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/bench_world.h"
#include "engine/core/scheduler.h"

namespace tervanel {
namespace {

using bench::DueRing;
using bench::timePerItem;
using bench::timePerItemTotal;

constexpr int kBatch = 1000;
// Calls cancelled per iteration in the cancel benchmarks, whatever their k.
constexpr int kCancelledPerIteration = 500;

// A handle the Scheduler only uses as a name; it never resolves.
ComponentHandle ownerOf(std::uint32_t component) {
  return ComponentHandle(nullptr, component, 1);
}

ScheduledCall operationCall(std::uint32_t component, std::uint32_t operation = 0) {
  ScheduledCall call;
  call.kind = ScheduledCall::Kind::Operation;
  call.owner = ownerOf(component);
  call.operation = operation;
  return call;
}

// --- straight through the Scheduler -------------------------------------------

// n pending calls, each its own (component, operation) name, due at random.
void fillRandom(Scheduler& scheduler, std::int64_t n, DueRing& due) {
  for (std::int64_t i = 0; i < n; ++i) {
    scheduler.schedule(due.next(), 0.0, operationCall(static_cast<std::uint32_t>(i + 1)));
  }
  scheduler.beginPhase();
}

// Scheduling a call with a name of its own, at a random due time.
void BM_SchedulerSchedule(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  Scheduler scheduler;
  DueRing due(1);
  fillRandom(scheduler, n, due);
  const auto first = static_cast<std::uint32_t>(n + 1);
  for (auto _ : state) {
    for (int j = 0; j < kBatch; ++j) scheduler.schedule(due.next(), 0.0, operationCall(first + j));
    state.PauseTiming();
    for (int j = 0; j < kBatch; ++j) scheduler.cancel(ownerOf(first + j), 0);
    state.ResumeTiming();
  }
  if (scheduler.pending() != static_cast<std::size_t>(n)) state.SkipWithError("pending drifted");
  state.counters["pending"] = static_cast<double>(n);
  state.counters["per_call"] = timePerItem(kBatch);
}

// Firing one-shot calls: a batch of the earliest calls comes due each
// iteration; as many later ones are added with the timer paused.
void BM_SchedulerFire(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  Scheduler scheduler;
  // Call t is due at t seconds; its name is (t mod n) + 1, so names are unique.
  auto callAt = [n](std::int64_t t) {
    return operationCall(static_cast<std::uint32_t>(t % n + 1));
  };
  for (std::int64_t t = 0; t < n; ++t) scheduler.schedule(static_cast<double>(t), 0.0, callAt(t));
  std::int64_t next = 0;  // the earliest pending due time
  ScheduledCall out;
  for (auto _ : state) {
    scheduler.beginPhase();
    const double now = static_cast<double>(next + kBatch - 1);
    int fired = 0;
    while (scheduler.popDue(now, out)) {
      benchmark::DoNotOptimize(out);
      ++fired;
    }
    state.PauseTiming();
    if (fired != kBatch) {
      state.SkipWithError("wrong number of calls fired");
      break;
    }
    for (int j = 0; j < kBatch; ++j) {
      const std::int64_t t = next + n + j;
      scheduler.schedule(static_cast<double>(t), 0.0, callAt(t));
    }
    next += kBatch;
    state.ResumeTiming();
  }
  state.counters["pending"] = static_cast<double>(n);
  state.counters["per_call"] = timePerItem(kBatch);
}

// Firing repeating calls, which re-arm themselves: no paused work at all.
void BM_SchedulerFireRepeating(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  Scheduler scheduler;
  for (std::int64_t t = 0; t < n; ++t) {
    scheduler.schedule(static_cast<double>(t), static_cast<double>(n),
                       operationCall(static_cast<std::uint32_t>(t + 1)));
  }
  std::int64_t next = 0;
  ScheduledCall out;
  std::int64_t fired = 0;
  for (auto _ : state) {
    scheduler.beginPhase();
    const double now = static_cast<double>(next + kBatch - 1);
    while (scheduler.popDue(now, out)) {
      benchmark::DoNotOptimize(out);
      ++fired;
    }
    next += kBatch;
  }
  if (fired != static_cast<std::int64_t>(state.iterations()) * kBatch) {
    state.SkipWithError("wrong number of calls fired");
  }
  state.counters["pending"] = static_cast<double>(n);
  state.counters["per_call"] = timePerItem(kBatch);
}

// Cancelling names that hold k calls each among n pending calls; 500 calls
// are cancelled per iteration and scheduled again with the timer paused.
void BM_SchedulerCancel(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const int k = static_cast<int>(state.range(1));
  const int names = kCancelledPerIteration / k;
  Scheduler scheduler;
  DueRing due(2);
  auto refill = [&] {
    for (int m = 0; m < names; ++m) {
      for (int c = 0; c < k; ++c) {
        scheduler.schedule(due.next(), 0.0, operationCall(static_cast<std::uint32_t>(m + 1)));
      }
    }
  };
  refill();
  const std::int64_t filler = n - static_cast<std::int64_t>(names) * k;
  for (std::int64_t i = 0; i < filler; ++i) {
    scheduler.schedule(due.next(), 0.0, operationCall(static_cast<std::uint32_t>(names + 1 + i)));
  }
  scheduler.beginPhase();
  for (auto _ : state) {
    for (int m = 0; m < names; ++m) scheduler.cancel(ownerOf(static_cast<std::uint32_t>(m + 1)), 0);
    state.PauseTiming();
    refill();
    state.ResumeTiming();
  }
  if (scheduler.pending() != static_cast<std::size_t>(n)) state.SkipWithError("pending drifted");
  state.counters["pending"] = static_cast<double>(n);
  state.counters["k"] = k;
  state.counters["per_cancel"] = timePerItem(names);
  state.counters["per_cancelled_call"] = timePerItem(names * k);
}

// A frame in which nothing is due: one phase start and one empty pop.
void BM_SchedulerIdleFrame(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  Scheduler scheduler;
  DueRing due(3);
  fillRandom(scheduler, n, due);
  ScheduledCall out;
  for (auto _ : state) {
    scheduler.beginPhase();
    const bool fired = scheduler.popDue(0.5, out);
    benchmark::DoNotOptimize(fired);
  }
  state.counters["pending"] = static_cast<double>(n);
  state.counters["per_frame"] = timePerItem(1);
}

BENCHMARK(BM_SchedulerSchedule)->Arg(1000)->Arg(100000);
BENCHMARK(BM_SchedulerFire)->Arg(1000)->Arg(100000);
BENCHMARK(BM_SchedulerFireRepeating)->Arg(1000)->Arg(100000);
BENCHMARK(BM_SchedulerCancel)
    ->ArgNames({"n", "k"})
    ->Args({1000, 1})
    ->Args({100000, 1})
    ->Args({1000, 100})
    ->Args({100000, 100});
BENCHMARK(BM_SchedulerIdleFrame)->Arg(0)->Arg(100000);

// --- through the Runtime, by operation name -------------------------------------

constexpr std::size_t kTickers = 1000;

// 1000 components, each with n / 1000 one-shot "Tick" calls at random times.
struct TickerWorld {
  explicit TickerWorld(std::int64_t n) : world(bench::emptyContent()), due(4) {
    tickers = world.addComponents<bench::Ticker>(kTickers);
    for (std::int64_t i = 0; i < n; ++i) {
      tickers[static_cast<std::size_t>(i) % kTickers]->schedule("Tick", dueDelay());
    }
  }
  float dueDelay() { return static_cast<float>(due.next()); }

  bench::BenchWorld world;
  DueRing due;
  std::vector<bench::Ticker*> tickers;
};

// Component::schedule("Ping", delay): name lookup plus the Scheduler's work.
void BM_RuntimeSchedule(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  TickerWorld w(n);
  for (auto _ : state) {
    for (bench::Ticker* t : w.tickers) t->schedule("Ping", w.dueDelay());
    state.PauseTiming();
    for (bench::Ticker* t : w.tickers) t->cancelSchedules("Ping");
    state.ResumeTiming();
  }
  if (w.world.runtime->pendingSchedules() != static_cast<std::size_t>(n)) {
    state.SkipWithError("pending drifted");
  }
  state.counters["pending"] = static_cast<double>(n);
  state.counters["per_call"] = timePerItem(static_cast<double>(w.tickers.size()));
}

// Component::isScheduled("Tick"): the by-name lookup alone (operation name to
// index, then the Scheduler's name table), on components that all have calls.
void BM_RuntimeIsScheduled(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  TickerWorld w(n);
  std::size_t found = 0;
  for (auto _ : state) {
    for (const bench::Ticker* t : w.tickers) found += t->isScheduled("Tick") ? 1 : 0;
  }
  if (found != static_cast<std::size_t>(state.iterations()) * w.tickers.size()) {
    state.SkipWithError("a scheduled name was not found");
  }
  state.counters["pending"] = static_cast<double>(n);
  state.counters["per_call"] = timePerItem(static_cast<double>(w.tickers.size()));
}

// Whole frames of 10 ms that fire about 1% of n repeating "Tick" calls (period
// 1 s, spread evenly). The time per fired call includes the rest of the frame.
void BM_RuntimeFire(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  bench::BenchWorld world(bench::emptyContent());
  std::vector<bench::Ticker*> tickers = world.addComponents<bench::Ticker>(kTickers);
  for (std::int64_t i = 0; i < n; ++i) {
    const float delay = static_cast<float>((static_cast<double>(i) + 0.5) / static_cast<double>(n));
    tickers[static_cast<std::size_t>(i) % kTickers]->scheduleRepeating("Tick", delay, 1.0f);
  }
  auto ticks = [&] {
    std::uint64_t sum = 0;
    for (const bench::Ticker* t : tickers) sum += t->ticks;
    return sum;
  };
  const std::uint64_t before = ticks();
  for (auto _ : state) world.runtime->frame(0.01f);
  const auto fired = static_cast<double>(ticks() - before);
  state.counters["pending"] = static_cast<double>(n);
  state.counters["fired_per_frame"] = fired / static_cast<double>(state.iterations());
  state.counters["per_call"] = timePerItemTotal(fired);
}

// Component::cancelSchedules("Tick") on components holding k calls each,
// among n pending calls; 500 calls cancelled per iteration.
void BM_RuntimeCancel(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const int k = static_cast<int>(state.range(1));
  const int names = kCancelledPerIteration / k;
  bench::BenchWorld world(bench::emptyContent());
  DueRing due(5);
  const std::int64_t filler = n - static_cast<std::int64_t>(names) * k;
  constexpr std::int64_t kFillerPerComponent = 100;
  const std::size_t fillerComponents =
      static_cast<std::size_t>((filler + kFillerPerComponent - 1) / kFillerPerComponent);
  std::vector<bench::Ticker*> all =
      world.addComponents<bench::Ticker>(static_cast<std::size_t>(names) + fillerComponents);
  auto refill = [&] {
    for (int m = 0; m < names; ++m) {
      for (int c = 0; c < k; ++c)
        all[static_cast<std::size_t>(m)]->schedule("Tick", static_cast<float>(due.next()));
    }
  };
  refill();
  for (std::int64_t i = 0; i < filler; ++i) {
    all[static_cast<std::size_t>(names + i / kFillerPerComponent)]->schedule(
        "Tick", static_cast<float>(due.next()));
  }
  for (auto _ : state) {
    for (int m = 0; m < names; ++m) all[static_cast<std::size_t>(m)]->cancelSchedules("Tick");
    state.PauseTiming();
    refill();
    state.ResumeTiming();
  }
  if (world.runtime->pendingSchedules() != static_cast<std::size_t>(n)) {
    state.SkipWithError("pending drifted");
  }
  state.counters["pending"] = static_cast<double>(n);
  state.counters["k"] = k;
  state.counters["per_cancel"] = timePerItem(names);
  state.counters["per_cancelled_call"] = timePerItem(names * k);
}

// A whole frame of an empty runtime; with n > 0, n object removals are
// pending far in the future, so the Scheduler is full but nothing is due.
void BM_RuntimeEmptyFrame(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  bench::BenchWorld world(bench::emptyContent());
  Runtime& runtime = *world.runtime;
  if (n > 0) {
    const ObjectHandle holder = runtime.createObject("Holder");
    for (std::int64_t i = 0; i < n; ++i) runtime.removeObject(holder, 1.0e9f);
  }
  runtime.frame(0.0f);
  for (auto _ : state) runtime.frame(1.0f / 60.0f);
  if (runtime.pendingSchedules() != static_cast<std::size_t>(n)) {
    state.SkipWithError("pending drifted");
  }
  state.counters["pending"] = static_cast<double>(n);
  state.counters["per_frame"] = timePerItem(1);
}

BENCHMARK(BM_RuntimeSchedule)->Arg(1000)->Arg(100000);
BENCHMARK(BM_RuntimeIsScheduled)->Arg(1000)->Arg(100000);
BENCHMARK(BM_RuntimeFire)->Arg(100000);
BENCHMARK(BM_RuntimeCancel)
    ->ArgNames({"n", "k"})
    ->Args({1000, 1})
    ->Args({100000, 1})
    ->Args({1000, 100})
    ->Args({100000, 100});
BENCHMARK(BM_RuntimeEmptyFrame)->Arg(0)->Arg(100000);

}  // namespace
}  // namespace tervanel
