#pragma once
// Shared set-up for the engine benchmarks: a registry with the game's kinds
// plus two benchmark kinds, a runtime over in-memory stores, per-item time
// counters and deterministic random numbers.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/register_all.h"
#include "engine/core/runtime/runtime.h"
#include "engine/core/scenes/content.h"
#include "engine/device/services/stand_ins.h"
#include "engine/core/store/memory_stores.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel::bench {

// A component whose steps do nothing: the engine's own cost per component.
class Idle : public Component {
 protected:
  void onFrame() override {}
  void onPhysicsStep() override {}
};

// A component without frame or physics steps of its own, as most of the
// game's kinds are (enemies, triggers, interface pieces).
class Stepless : public Component {};

// A component with a few operations, so scheduling by name has a real
// lookup; the counting ones show that the calls really fired.
class Ticker : public Component {
 public:
  static inline const OperationName<Ticker> kPing{"Ping"};

  void Open() {}
  void Close() {}
  void Tick() { ++ticks; }
  void Ping() { ++pings; }

  std::uint64_t ticks = 0;
  std::uint64_t pings = 0;
};

inline const Registry& benchRegistry() {
  static const Registry registry = [] {
    Registry r;
    registerAllComponents(r);
    r.kind<Idle>("BenchIdle");
    r.kind<Stepless>("BenchStepless");
    r.kind<Ticker>("BenchTicker")
        .operation("Open", &Ticker::Open)
        .operation("Close", &Ticker::Close)
        .operation("Tick", &Ticker::Tick)
        .operation(Ticker::kPing, &Ticker::Ping);
    return r;
  }();
  return registry;
}

// A runtime as the game runs it, with in-memory stores.
struct BenchWorld {
  explicit BenchWorld(const ContentLibrary& library) : content(library) {
    runtime = std::make_unique<Runtime>(
        benchRegistry(), content,
        standIns.fill(RuntimeServices{&stores.plain(), &stores.secure()}));
    standIns.attach(*runtime);
  }

  // Adds `count` objects with one component of type T each; a zero-length
  // frame then runs their start steps, so the next frames are steady state.
  template <class T>
  std::vector<T*> addComponents(std::size_t count) {
    std::vector<T*> added;
    added.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      ObjectHandle object = runtime->createObject("Object" + std::to_string(i));
      ComponentHandle handle = runtime->addComponent(object, std::make_unique<T>());
      added.push_back(static_cast<T*>(handle.get()));
    }
    runtime->frame(0.0f);
    return added;
  }

  const ContentLibrary& content;
  MemoryStores stores;
  StandIns standIns;
  std::unique_ptr<Runtime> runtime;
};

// Stops the benchmark when the runtime has logged an error: a scene that did
// not load, or loaded only in part, would be measured doing less than the
// benchmark's name says. True when it stopped.
inline bool skipOnLoggedError(benchmark::State& state, const Runtime& runtime) {
  for (const LogLine& line : runtime.log().lines()) {
    if (line.level == LogLevel::Error) {
      state.SkipWithError(("error logged: " + line.text).c_str());
      return true;
    }
  }
  return false;
}

// Runs two measured sides once per iteration of the benchmark's loop, in an
// order swapped every iteration, so that a ratio of their times sees the same
// machine on both sides. Each side returns false when it failed; the loop
// then stops with `failure`.
template <class First, class Second>
void alternate(benchmark::State& state, First first, Second second, const char* failure) {
  std::uint64_t round = 0;
  for (auto _ : state) {
    const bool done = round++ % 2 == 0 ? first() && second() : second() && first();
    if (!done) {
      state.SkipWithError(failure);
      return;
    }
  }
}

// A total time over the benchmark's iterations, in microseconds per iteration.
inline double microsPerIteration(const benchmark::State& state,
                                 std::chrono::steady_clock::duration total) {
  return std::chrono::duration<double, std::micro>(total).count() /
         static_cast<double>(state.iterations());
}

inline const ContentLibrary& emptyContent() {
  static const ContentLibrary library;
  return library;
}

// Time per item, printed in seconds with an SI prefix: `items` per iteration.
inline benchmark::Counter timePerItem(double items) {
  return benchmark::Counter(
      items, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Time per item when the item count is only known at the end (a total).
inline benchmark::Counter timePerItemTotal(double totalItems) {
  return benchmark::Counter(totalItems, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Delays as a game makes them: most calls are due within seconds to a
// minute, some far out. 70 % between 0.05 s and 5 s (log-uniform), 25 %
// between 5 s and 60 s (uniform), 5 % between a minute and four hours
// (log-uniform). A fixed ring of values, the same on every run.
class GameDelays {
 public:
  explicit GameDelays(std::uint32_t seed) : values_(kSize), random_(seed) {
    for (double& v : values_) {
      const double pick = unit();
      v = pick < 0.70   ? logUniform(0.05, 5.0)
          : pick < 0.95 ? 5.0 + 55.0 * unit()
                        : logUniform(60.0, 4.0 * 3600.0);
    }
  }
  double next() { return values_[cursor_++ & (kSize - 1)]; }
  // What is left of a delay made some time ago: a uniform part of it. Fills
  // a scheduler as if its calls had been made over the past, not all now.
  double nextRemaining() { return next() * fraction(); }
  // A uniform number in [0, 1).
  double fraction() { return unit(); }

 private:
  double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(random_); }
  double logUniform(double low, double high) { return low * std::pow(high / low, unit()); }

  static constexpr std::size_t kSize = 1 << 20;
  std::vector<double> values_;
  std::size_t cursor_ = 0;
  std::mt19937_64 random_;
};

// The numbers [0, count) in a random order, walked as a ring: any `count`
// consecutive picks are distinct, and every number comes up equally often.
class ShuffledRing {
 public:
  ShuffledRing(std::size_t count, std::uint32_t seed) : values_(count) {
    for (std::size_t i = 0; i < count; ++i) values_[i] = static_cast<std::uint32_t>(i);
    std::shuffle(values_.begin(), values_.end(), std::mt19937_64(seed));
  }
  std::uint32_t next() {
    const std::uint32_t v = values_[cursor_];
    cursor_ = cursor_ + 1 == values_.size() ? 0 : cursor_ + 1;
    return v;
  }

 private:
  std::vector<std::uint32_t> values_;
  std::size_t cursor_ = 0;
};

}  // namespace tervanel::bench
