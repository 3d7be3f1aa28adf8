#pragma once
// Shared set-up for the engine benchmarks: a registry with the game's kinds
// plus two benchmark kinds, a runtime over in-memory stores, per-item time
// counters and deterministic random numbers.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/scenes/content.h"
#include "engine/store/memory_stores.h"
#include "engine/core/runtime.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/register_components.h"

namespace tervanel::bench {

// A component whose steps do nothing: the engine's own cost per component.
class Idle : public Component {
 protected:
  void onFrame() override {}
  void onPhysicsStep() override {}
};

// A component with a few operations, so scheduling by name has a real
// lookup; the counting ones show that the calls really fired.
class Ticker : public Component {
 public:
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
    r.kind<Ticker>("BenchTicker")
        .operation("Open", &Ticker::Open)
        .operation("Close", &Ticker::Close)
        .operation("Tick", &Ticker::Tick)
        .operation("Ping", &Ticker::Ping);
    return r;
  }();
  return registry;
}

// A runtime as the game runs it, with in-memory stores.
struct BenchWorld {
  explicit BenchWorld(const ContentLibrary& library) : content(library) {
    runtime = std::make_unique<Runtime>(
        benchRegistry(), content,
        RuntimeServices{&stores.plain(), &stores.secure(), nullptr, nullptr});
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
  std::unique_ptr<Runtime> runtime;
};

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

// A fixed ring of due times in [1, 1001) s, the same on every run.
class DueRing {
 public:
  explicit DueRing(std::uint32_t seed) : values_(kSize) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> due(1.0, 1001.0);
    for (double& v : values_) v = due(random);
  }
  double next() { return values_[cursor_++ & (kSize - 1)]; }

 private:
  static constexpr std::size_t kSize = 1 << 16;
  std::vector<double> values_;
  std::size_t cursor_ = 0;
};

}  // namespace tervanel::bench
