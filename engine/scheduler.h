#pragma once
// Delayed and repeating calls in game time. Due calls come out in due-time
// order, ties in the order they were made. Cancelling by name costs O(k) in
// the calls of that name; a frame in which nothing is due costs O(1).

#include <coroutine>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "game/platform/handles.h"

namespace tervanel {

struct ScheduledCall {
  enum class Kind : std::uint8_t { Operation, Resume, RemoveObject, RemoveComponent };
  Kind kind = Kind::Operation;
  ComponentHandle owner;        // the component the call belongs to (empty for object removal)
  std::uint32_t operation = 0;  // index of the owner kind's operation
  std::coroutine_handle<> sequence;
  ObjectHandle object;
};

class Scheduler {
 public:
  // Adds a call due at `due`; period > 0 makes it repeat.
  void schedule(double due, double period, const ScheduledCall& call);
  // Cancels every pending operation call of `owner` with this operation index.
  void cancel(const ComponentHandle& owner, std::uint32_t operation);
  bool isScheduled(const ComponentHandle& owner, std::uint32_t operation) const;

  // Starts a firing phase: calls made from now on wait for the next phase.
  void beginPhase() { ++phase_; }
  // Pops the next call due at or before `now` that was made before this phase.
  // Repeating calls are re-armed before they are returned.
  bool popDue(double now, ScheduledCall& out);
  bool anyDue(double now) const;

  std::size_t pending() const { return live_; }
  void clear();

 private:
  struct Entry {
    double due = 0;
    double period = 0;
    std::uint64_t phase = 0;
    std::uint32_t generation = 0;
    bool active = false;
    ScheduledCall call;
  };
  struct HeapItem {
    double due;
    std::uint64_t sequence;
    std::uint32_t entry;
    std::uint32_t generation;
  };
  struct NameKey {
    std::uint32_t component;
    std::uint32_t componentGeneration;
    std::uint32_t operation;
    friend bool operator==(const NameKey&, const NameKey&) = default;
  };
  struct NameKeyHash {
    std::size_t operator()(const NameKey& k) const noexcept {
      std::uint64_t h = (std::uint64_t(k.component) << 32) ^ k.componentGeneration;
      h ^= std::uint64_t(k.operation) * 0x9E3779B97F4A7C15ull;
      return std::hash<std::uint64_t>{}(h);
    }
  };
  struct EntryRef {
    std::uint32_t entry;
    std::uint32_t generation;
  };

  static NameKey keyOf(const ComponentHandle& owner, std::uint32_t operation) {
    return NameKey{owner.index(), owner.generation(), operation};
  }
  void push(std::uint32_t entry);
  void release(std::uint32_t entry, bool unlinkName = true);
  bool isLive(const EntryRef& ref) const {
    return entries_[ref.entry].active && entries_[ref.entry].generation == ref.generation;
  }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> freeEntries_;
  std::vector<HeapItem> heap_;
  struct NamedCalls {
    std::vector<EntryRef> refs;
    std::size_t live = 0;
  };
  std::unordered_map<NameKey, NamedCalls, NameKeyHash> byName_;
  std::uint64_t nextSequence_ = 0;
  std::uint64_t phase_ = 1;
  std::size_t live_ = 0;
};

}  // namespace tervanel
