// Scheduler costs with many calls pending: straight through the Scheduler,
// and through the Runtime, where calls are made by operation name.
//
// Inputs are what a game gives: due times spread as bench::GameDelays (most
// within seconds to a minute, some hours out), and the names cancelled,
// checked or scheduled are drawn from the whole set of pending names, so the
// cost includes finding them in memory. Each benchmark keeps the number of
// pending calls steady: what a batch adds or takes away is put right with
// the timer paused (or, for repeating calls, the calls re-arm themselves).
//
// The Scheduler applies name changes in batches; each timed part ends with
// pending(), which applies what is left, so that the work of the timed calls
// is timed and the work of the paused ones is not. BM_SchedulerChurn times
// schedule and cancel together, with nothing paused, as a check. Where
// calls are cancelled, the scheduler is first run to its steady state (see
// runUntilSwept), so that the sweeps that cancelling needs are paid in the
// timed part at their steady rate, by whichever part cancels.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <queue>
#include <random>
#include <vector>

#include "bench/bench_world.h"
#include "engine/core/runtime/scheduler.h"

namespace tervanel {
namespace {

using bench::GameDelays;
using bench::ShuffledRing;
using bench::timePerItem;
using bench::timePerItemTotal;

constexpr int kBatch = 1000;
// Calls cancelled per iteration in the cancel benchmarks, whatever their k.
constexpr int kCancelledPerIteration = 500;
constexpr double kFrame = 1.0 / 60.0;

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

// Runs `cycle`, untimed, until the Scheduler has swept its cancelled calls
// away once. Until then memory for the cancelled calls still comes from the
// system (page faults, new blocks); afterwards it is reused, as in a game
// that has been running a while. The timed part then sees that steady state.
template <class Cycle>
void runUntilSwept(const Scheduler& scheduler, Cycle&& cycle) {
  for (std::size_t before = scheduler.stored();;) {
    cycle();
    const std::size_t now = scheduler.stored();
    if (now < before) return;
    before = now;
  }
}

// n pending one-shot calls at time 0, name (i, 0) for component i in [1, n],
// each somewhere inside its delay.
void fillOneShot(Scheduler& scheduler, std::int64_t n, GameDelays& delays) {
  for (std::int64_t i = 1; i <= n; ++i) {
    scheduler.schedule(delays.nextRemaining(), 0.0, operationCall(static_cast<std::uint32_t>(i)));
  }
  scheduler.beginPhase();
}

// Scheduling a call under a name of its own (component drawn from all n,
// operation 1) at a random due time; cancelled again with the timer paused.
void BM_SchedulerSchedule(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  Scheduler scheduler;
  GameDelays delays(1);
  fillOneShot(scheduler, n, delays);
  ShuffledRing components(static_cast<std::size_t>(n), 11);
  std::vector<std::uint32_t> batch(kBatch);
  auto draw = [&] {
    for (std::uint32_t& c : batch) c = components.next() + 1;
  };
  auto scheduleBatch = [&] {
    for (const std::uint32_t c : batch) scheduler.schedule(delays.next(), 0.0, operationCall(c, 1));
    benchmark::DoNotOptimize(scheduler.pending());  // finishes the batch's deferred work
  };
  auto cancelBatch = [&] {
    for (const std::uint32_t c : batch) scheduler.cancel(ownerOf(c), 1);
    benchmark::DoNotOptimize(scheduler.pending());
  };
  runUntilSwept(scheduler, [&] {
    draw();
    scheduleBatch();
    cancelBatch();
  });
  for (auto _ : state) {
    state.PauseTiming();
    draw();
    state.ResumeTiming();
    scheduleBatch();
    state.PauseTiming();
    cancelBatch();
    state.ResumeTiming();
  }
  if (scheduler.pending() != static_cast<std::size_t>(n)) state.SkipWithError("pending drifted");
  state.counters["pending"] = static_cast<double>(n);
  state.counters["per_call"] = timePerItem(kBatch);
}

// The due times of the pending calls, kept by the benchmark to know how far
// to move time so that a batch comes due.
class DueTimes {
 public:
  void add(double due) { heap_.push(due); }
  // Takes the `count` earliest; returns the last of them.
  double takeEarliest(int count) {
    double last = 0;
    for (int i = 0; i < count && !heap_.empty(); ++i) {
      last = heap_.top();
      heap_.pop();
    }
    return last;
  }

 private:
  std::priority_queue<double, std::vector<double>, std::greater<>> heap_;
};

// Firing one-shot calls: time moves on to where the next 1000 calls are due
// and they are fired (beginPhase, popDue until it says no). With the timer
// paused, each fired name gets a new call at a random delay from then.
void BM_SchedulerFire(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  Scheduler scheduler;
  GameDelays delays(2);
  DueTimes dues;
  for (std::int64_t i = 1; i <= n; ++i) {
    const double due = delays.nextRemaining();
    dues.add(due);
    scheduler.schedule(due, 0.0, operationCall(static_cast<std::uint32_t>(i)));
  }
  std::vector<std::uint32_t> fired;
  fired.reserve(4 * kBatch);
  ScheduledCall out;
  double now = dues.takeEarliest(kBatch);
  std::int64_t total = 0;
  for (auto _ : state) {
    scheduler.beginPhase();
    while (scheduler.popDue(now, out)) fired.push_back(out.owner.index());
    benchmark::DoNotOptimize(scheduler.pending());  // finishes the firing's deferred work
    state.PauseTiming();
    if (fired.size() < kBatch) {
      state.SkipWithError("fewer calls fired than came due");
      break;
    }
    total += static_cast<std::int64_t>(fired.size());
    for (const std::uint32_t c : fired) {
      const double due = now + delays.next();
      dues.add(due);
      scheduler.schedule(due, 0.0, operationCall(c));
    }
    benchmark::DoNotOptimize(scheduler.pending());
    dues.takeEarliest(static_cast<int>(fired.size()) - kBatch);  // ties fired early
    fired.clear();
    now = dues.takeEarliest(kBatch);
    state.ResumeTiming();
  }
  if (scheduler.pending() != static_cast<std::size_t>(n)) state.SkipWithError("pending drifted");
  state.counters["pending"] = static_cast<double>(n);
  state.counters["per_call"] = timePerItemTotal(static_cast<double>(total));
}

// Firing one-shot calls whose due times are spread evenly over the next S
// seconds (state.range(0)), 10^6 of them: the wider the spread, the fewer
// calls share a lowest-level bucket, so the fewer come into the ready set
// together to have their names fetched ahead there. Each iteration moves time
// on by the span in which 1000 calls fall due and fires what is due; with the
// timer paused, each fired call is made again S seconds after its due time,
// which keeps the spread even.
void BM_SchedulerFireSpread(benchmark::State& state) {
  constexpr std::uint32_t kPending = 1'000'000;
  const auto spread = static_cast<double>(state.range(0));
  Scheduler scheduler;
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> within(0.0, spread);
  std::vector<double> due(kPending + 1);
  for (std::uint32_t c = 1; c <= kPending; ++c) {
    due[c] = within(random);
    scheduler.schedule(due[c], 0.0, operationCall(c));
  }
  benchmark::DoNotOptimize(scheduler.pending());
  const double step = spread * kBatch / kPending;
  std::vector<std::uint32_t> fired;
  fired.reserve(4 * kBatch);
  ScheduledCall out;
  double now = 0;
  std::int64_t total = 0;
  for (auto _ : state) {
    now += step;
    scheduler.beginPhase();
    while (scheduler.popDue(now, out)) fired.push_back(out.owner.index());
    benchmark::DoNotOptimize(scheduler.pending());  // finishes the firing's deferred work
    state.PauseTiming();
    total += static_cast<std::int64_t>(fired.size());
    for (const std::uint32_t c : fired) {
      due[c] += spread;
      scheduler.schedule(due[c], 0.0, operationCall(c));
    }
    benchmark::DoNotOptimize(scheduler.pending());
    fired.clear();
    state.ResumeTiming();
  }
  if (scheduler.pending() != kPending) state.SkipWithError("pending drifted");
  state.counters["pending"] = kPending;
  state.counters["fired_per_iteration"] =
      static_cast<double>(total) / static_cast<double>(state.iterations());
  state.counters["per_call"] = timePerItemTotal(static_cast<double>(total));
}

// Firing repeating calls, which re-arm themselves, in frames of 1/60 s.
// Periods are spread as the delays (0.05 s to hours), first calls anywhere
// inside their period; no paused work at all.
void BM_SchedulerFireRepeating(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  Scheduler scheduler;
  GameDelays delays(3);
  for (std::int64_t i = 1; i <= n; ++i) {
    const double period = delays.next();
    scheduler.schedule(delays.fraction() * period, period,
                       operationCall(static_cast<std::uint32_t>(i)));
  }
  double now = 0;
  ScheduledCall out;
  std::int64_t fired = 0;
  for (auto _ : state) {
    now += kFrame;
    scheduler.beginPhase();
    while (scheduler.popDue(now, out)) {
      benchmark::DoNotOptimize(out);
      ++fired;
    }
    benchmark::DoNotOptimize(scheduler.pending());
  }
  if (scheduler.pending() != static_cast<std::size_t>(n)) state.SkipWithError("pending drifted");
  state.counters["pending"] = static_cast<double>(n);
  state.counters["fired_per_frame"] =
      static_cast<double>(fired) / static_cast<double>(state.iterations());
  state.counters["per_call"] = timePerItemTotal(static_cast<double>(fired));
}

// Cancelling names that hold k calls each, n calls in all (n / k names);
// 500 / k names drawn from all of them are cancelled per iteration and
// scheduled again, at random delays, with the timer paused.
void BM_SchedulerCancel(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const int k = static_cast<int>(state.range(1));
  const int perIteration = kCancelledPerIteration / k;
  const auto names = static_cast<std::size_t>(n / k);
  Scheduler scheduler;
  GameDelays delays(4);
  for (std::int64_t i = 0; i < n; ++i) {
    scheduler.schedule(
        delays.nextRemaining(), 0.0,
        operationCall(static_cast<std::uint32_t>(i % static_cast<std::int64_t>(names)) + 1));
  }
  scheduler.beginPhase();
  ShuffledRing pick(names, 12);
  std::vector<std::uint32_t> batch(static_cast<std::size_t>(perIteration));
  auto draw = [&] {
    for (std::uint32_t& c : batch) c = pick.next() + 1;
  };
  auto cancelBatch = [&] {
    for (const std::uint32_t c : batch) scheduler.cancel(ownerOf(c), 0);
    benchmark::DoNotOptimize(scheduler.pending());  // finishes the batch's deferred work
  };
  auto putBack = [&] {
    for (const std::uint32_t c : batch) {
      for (int j = 0; j < k; ++j) scheduler.schedule(delays.next(), 0.0, operationCall(c));
    }
    benchmark::DoNotOptimize(scheduler.pending());
  };
  runUntilSwept(scheduler, [&] {
    draw();
    cancelBatch();
    putBack();
  });
  for (auto _ : state) {
    state.PauseTiming();
    draw();
    state.ResumeTiming();
    cancelBatch();
    state.PauseTiming();
    putBack();
    state.ResumeTiming();
  }
  if (scheduler.pending() != static_cast<std::size_t>(n)) state.SkipWithError("pending drifted");
  state.counters["pending"] = static_cast<double>(n);
  state.counters["k"] = k;
  state.counters["per_cancel"] = timePerItem(perIteration);
  state.counters["per_cancelled_call"] = timePerItem(perIteration * k);
}

// Re-arming a timer, as a game does all the time: cancel a name drawn from
// all of them and schedule it again at a random delay. Nothing is paused;
// the time is per pair.
void BM_SchedulerChurn(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  Scheduler scheduler;
  GameDelays delays(6);
  fillOneShot(scheduler, n, delays);
  ShuffledRing pick(static_cast<std::size_t>(n), 13);
  auto churn = [&] {
    for (int j = 0; j < kCancelledPerIteration; ++j) {
      const std::uint32_t c = pick.next() + 1;
      scheduler.cancel(ownerOf(c), 0);
      scheduler.schedule(delays.next(), 0.0, operationCall(c));
    }
    benchmark::DoNotOptimize(scheduler.pending());
  };
  runUntilSwept(scheduler, churn);
  for (auto _ : state) churn();
  if (scheduler.pending() != static_cast<std::size_t>(n)) state.SkipWithError("pending drifted");
  state.counters["pending"] = static_cast<double>(n);
  state.counters["per_pair"] = timePerItem(kCancelledPerIteration);
}

// Frames of 1/60 s in which nothing is due: one phase start and one popDue
// that finds nothing. The n calls are due a day and more from now, spread as
// the delays; the run is 2^22 frames (19.4 h), so none comes due.
constexpr std::int64_t kIdleFrames = 1 << 22;
constexpr double kIdleHorizon = 24.0 * 3600.0;

void BM_SchedulerIdleFrame(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  Scheduler scheduler;
  GameDelays delays(5);
  for (std::int64_t i = 1; i <= n; ++i) {
    scheduler.schedule(kIdleHorizon + delays.next(), 0.0,
                       operationCall(static_cast<std::uint32_t>(i)));
  }
  ScheduledCall out;
  double now = 0;
  bool any = false;
  for (auto _ : state) {
    now += kFrame;
    scheduler.beginPhase();
    any |= scheduler.popDue(now, out);
  }
  if (any) state.SkipWithError("a call came due");
  state.counters["pending"] = static_cast<double>(n);
  state.counters["per_frame"] = timePerItem(1);
}

BENCHMARK(BM_SchedulerSchedule)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_SchedulerFire)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_SchedulerFireSpread)->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_SchedulerFireRepeating)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_SchedulerCancel)
    ->ArgNames({"n", "k"})
    ->Args({1000, 1})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Args({1000, 100})
    ->Args({100000, 100})
    ->Args({1000000, 100});
BENCHMARK(BM_SchedulerChurn)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_SchedulerIdleFrame)->Arg(0)->Arg(100000)->Arg(1000000)->Iterations(kIdleFrames);

// --- through the Runtime, by operation name -------------------------------------

// Components with pending calls: as many as calls, up to 100,000 (more would
// measure the object store, not the scheduler).
constexpr std::int64_t kMaxTickers = 100000;

std::size_t tickerCount(std::int64_t calls) {
  return static_cast<std::size_t>(std::min(calls, kMaxTickers));
}

// n one-shot "Tick" calls at random times, spread over the components.
struct TickerWorld {
  TickerWorld(std::int64_t n, std::size_t components, std::uint32_t seed)
      : world(bench::emptyContent()), delays(seed), pick(components, seed + 100) {
    tickers = world.addComponents<bench::Ticker>(components);
    for (std::int64_t i = 0; i < n; ++i) {
      tickers[static_cast<std::size_t>(i) % components]->schedule(
          "Tick", static_cast<float>(delays.nextRemaining()));
    }
  }
  float delay() { return static_cast<float>(delays.next()); }
  // `count` distinct components drawn from all of them.
  void draw(std::vector<bench::Ticker*>& out, std::size_t count) {
    out.clear();
    for (std::size_t i = 0; i < count; ++i) out.push_back(tickers[pick.next()]);
  }

  bench::BenchWorld world;
  GameDelays delays;
  ShuffledRing pick;
  std::vector<bench::Ticker*> tickers;
};

// Component::schedule("Ping", delay) on 1000 components drawn from all of
// them: operation name lookup plus the Scheduler's work. Cancelled again
// with the timer paused. The name is given as text or as the operation's
// constant, Ticker::kPing.
template <class Name>
void runtimeSchedule(benchmark::State& state, const Name& operation) {
  const std::int64_t n = state.range(0);
  TickerWorld w(n, tickerCount(n), 6);
  std::vector<bench::Ticker*> batch;
  const std::size_t perIteration = std::min<std::size_t>(kBatch, w.tickers.size());
  for (auto _ : state) {
    state.PauseTiming();
    w.draw(batch, perIteration);
    state.ResumeTiming();
    for (bench::Ticker* t : batch) t->schedule(operation, w.delay());
    benchmark::DoNotOptimize(w.world.runtime->pendingSchedules());  // finishes the deferred work
    state.PauseTiming();
    for (bench::Ticker* t : batch) t->cancelSchedules(operation);
    benchmark::DoNotOptimize(w.world.runtime->pendingSchedules());
    state.ResumeTiming();
  }
  if (w.world.runtime->pendingSchedules() != static_cast<std::size_t>(n)) {
    state.SkipWithError("pending drifted");
  }
  state.counters["pending"] = static_cast<double>(n);
  state.counters["per_call"] = timePerItem(static_cast<double>(perIteration));
}

void BM_RuntimeSchedule(benchmark::State& state) {
  runtimeSchedule(state, "Ping");
}

void BM_RuntimeScheduleByConstant(benchmark::State& state) {
  runtimeSchedule(state, bench::Ticker::kPing);
}

// Component::isScheduled("Tick") on components drawn from all of them, which
// all have calls: the by-name lookup alone.
void BM_RuntimeIsScheduled(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  TickerWorld w(n, tickerCount(n), 7);
  std::vector<bench::Ticker*> batch;
  const std::size_t perIteration = std::min<std::size_t>(kBatch, w.tickers.size());
  std::size_t found = 0;
  for (auto _ : state) {
    state.PauseTiming();
    w.draw(batch, perIteration);
    state.ResumeTiming();
    for (const bench::Ticker* t : batch) found += t->isScheduled("Tick") ? 1 : 0;
  }
  if (found != static_cast<std::size_t>(state.iterations()) * perIteration) {
    state.SkipWithError("a scheduled name was not found");
  }
  state.counters["pending"] = static_cast<double>(n);
  state.counters["per_call"] = timePerItem(static_cast<double>(perIteration));
}

// Whole frames of 1/60 s with n repeating "Tick" calls, periods and first
// delays spread as in BM_SchedulerFireRepeating. The time per fired call
// includes the rest of the frame (the components' steps).
void BM_RuntimeFire(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  bench::BenchWorld world(bench::emptyContent());
  const std::size_t components = tickerCount(n);
  std::vector<bench::Ticker*> tickers = world.addComponents<bench::Ticker>(components);
  GameDelays delays(8);
  for (std::int64_t i = 0; i < n; ++i) {
    const double period = delays.next();
    tickers[static_cast<std::size_t>(i) % components]->scheduleRepeating(
        "Tick", static_cast<float>(delays.fraction() * period), static_cast<float>(period));
  }
  auto ticks = [&] {
    std::uint64_t sum = 0;
    for (const bench::Ticker* t : tickers) sum += t->ticks;
    return sum;
  };
  const std::uint64_t before = ticks();
  for (auto _ : state) world.runtime->frame(static_cast<float>(kFrame));
  const auto fired = static_cast<double>(ticks() - before);
  state.counters["pending"] = static_cast<double>(n);
  state.counters["fired_per_frame"] = fired / static_cast<double>(state.iterations());
  state.counters["per_call"] = timePerItemTotal(fired);
}

// Component::cancelSchedules("Tick") on components holding k calls each, n
// calls in all; 500 / k components drawn from all of them per iteration, their
// calls put back with the timer paused.
void BM_RuntimeCancel(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const int k = static_cast<int>(state.range(1));
  const int perIteration = kCancelledPerIteration / k;
  const auto components = static_cast<std::size_t>(n / k);
  TickerWorld w(n, components, 9);
  std::vector<bench::Ticker*> batch;
  for (auto _ : state) {
    state.PauseTiming();
    w.draw(batch, static_cast<std::size_t>(perIteration));
    state.ResumeTiming();
    for (bench::Ticker* t : batch) t->cancelSchedules("Tick");
    benchmark::DoNotOptimize(w.world.runtime->pendingSchedules());  // finishes the deferred work
    state.PauseTiming();
    for (bench::Ticker* t : batch) {
      for (int j = 0; j < k; ++j) t->schedule("Tick", w.delay());
    }
    benchmark::DoNotOptimize(w.world.runtime->pendingSchedules());
    state.ResumeTiming();
  }
  if (w.world.runtime->pendingSchedules() != static_cast<std::size_t>(n)) {
    state.SkipWithError("pending drifted");
  }
  state.counters["pending"] = static_cast<double>(n);
  state.counters["k"] = k;
  state.counters["per_cancel"] = timePerItem(perIteration);
  state.counters["per_cancelled_call"] = timePerItem(perIteration * k);
}

// A whole frame of a runtime with no components; with n > 0, n object
// removals are pending a day and more from now, so nothing comes due in
// the run (2^22 frames, 19.4 h).
void BM_RuntimeEmptyFrame(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  bench::BenchWorld world(bench::emptyContent());
  Runtime& runtime = *world.runtime;
  GameDelays delays(10);
  if (n > 0) {
    const ObjectHandle holder = runtime.createObject("Holder");
    for (std::int64_t i = 0; i < n; ++i) {
      runtime.removeObject(holder, static_cast<float>(kIdleHorizon + delays.next()));
    }
  }
  runtime.frame(0.0f);
  for (auto _ : state) runtime.frame(static_cast<float>(kFrame));
  if (runtime.pendingSchedules() != static_cast<std::size_t>(n)) {
    state.SkipWithError("pending drifted");
  }
  state.counters["pending"] = static_cast<double>(n);
  state.counters["per_frame"] = timePerItem(1);
}

BENCHMARK(BM_RuntimeSchedule)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_RuntimeScheduleByConstant)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_RuntimeIsScheduled)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_RuntimeFire)->Arg(1000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_RuntimeCancel)
    ->ArgNames({"n", "k"})
    ->Args({1000, 1})
    ->Args({100000, 1})
    ->Args({1000, 100})
    ->Args({100000, 100})
    ->Args({1000000, 10})
    ->Args({1000000, 100});
BENCHMARK(BM_RuntimeEmptyFrame)->Arg(0)->Arg(100000)->Arg(1000000)->Iterations(kIdleFrames);

}  // namespace
}  // namespace tervanel
