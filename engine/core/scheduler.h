#pragma once
// Delayed and repeating calls in game time. Due calls come out in order of due
// time, ties in the order they were made (a repeating call counts as made again
// each time it re-arms); a call made in the current phase waits for the next.
// Scheduling, firing, cancelling a name and a frame in which nothing is due
// cost the same however many calls are pending.
//
// Calls wait in a hierarchical timing wheel: four levels of 256 buckets,
// 1/1024 s wide at the lowest level and 256 times wider at each level above
// (to 48 days), then an overflow list. Each bucket is one contiguous array,
// moved down a level when time reaches it, and occupancy bitmaps skip the
// empty ones. The lowest bucket whose time has come is sorted into a small
// ready set, which gives the exact order.
//
// A name is one slot of an open-addressing table holding how many calls it
// has and an epoch. Cancelling moves the epoch on, which makes every call of
// the name stale at once; a stale call is dropped when it is met, and all of
// them are swept away once they outnumber the live calls. In steady state
// nothing allocates.

#include <array>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <limits>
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

namespace scheduling {

// Calls that no name holds (sequence waits, removals): never cancelled.
inline constexpr std::uint32_t kNoName = 0xFFFFFFFFu;

struct PendingCall {
  std::uint64_t key = 0;       // due time as order-preserving bits
  std::uint64_t sequence = 0;  // order made, for ties
  double period = 0;           // > 0: re-arms after firing
  std::uint32_t name = kNoName;
  std::uint32_t epoch = 0;  // the name's epoch when made; live while they match
  std::uint32_t phase = 0;  // low bits of the phase it was made in
  ScheduledCall call;
};

using Bucket = std::vector<PendingCall>;

// Large blocks on transparent huge pages where the system offers them: the
// name table is read at random, and on small pages nearly every look-up in a
// big table would also miss the address translation cache.
void* allocateLarge(std::size_t bytes);
void freeLarge(void* block, std::size_t bytes);

template <class T>
struct HugePageAllocator {
  using value_type = T;
  HugePageAllocator() = default;
  template <class U>
  HugePageAllocator(const HugePageAllocator<U>&) {}  // NOLINT: rebinding converts implicitly
  T* allocate(std::size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) { freeLarge(block, n * sizeof(T)); }
  friend bool operator==(const HugePageAllocator&, const HugePageAllocator&) { return true; }
};

// The names calls can be cancelled by: (component, generation, operation).
class CallNames {
 public:
  // No room for another name: rebuild first.
  bool full() const { return 2 * (used_ + 1) > slots_.size(); }
  // The slot of the name, counting one more call under it.
  std::uint32_t add(std::uint32_t component, std::uint32_t generation, std::uint32_t operation);
  // The slot of the name if it has calls, else kNoName.
  std::uint32_t find(std::uint32_t component, std::uint32_t generation,
                     std::uint32_t operation) const;
  std::uint32_t epoch(std::uint32_t slot) const { return slots_[slot].epoch; }
  // Makes all calls of the name stale; returns how many there were.
  std::uint32_t cancel(std::uint32_t slot);
  void fired(std::uint32_t slot) { --slots_[slot].count; }
  bool live(const PendingCall& call) const {
    return call.name == kNoName ||
           (call.name < slots_.size() && slots_[call.name].epoch == call.epoch);
  }
  void prefetch(const PendingCall& call) const {
    if (call.name < slots_.size()) __builtin_prefetch(&slots_[call.name]);
  }
  // A table with the names that have calls, at least `minimumSize` slots;
  // `newSlotOf` maps each slot of this table to the new one (or kLostName).
  CallNames rebuilt(std::size_t minimumSize, std::vector<std::uint32_t>& newSlotOf) const;
  void clear();

 private:
  struct Slot {
    std::uint32_t component = 0;
    std::uint32_t generation = 0;
    std::uint32_t operation = 0;
    std::uint32_t count = 0;  // pending calls; 0: the slot may be taken by another name
    std::uint32_t epoch = 0;  // 0: never used since the last rebuild
  };

  std::vector<Slot, HugePageAllocator<Slot>> slots_;  // power-of-two size, at most half used
  std::size_t used_ = 0;
};

// Calls by due tick (1/1024 s), all at or after base().
class TimingWheel {
 public:
  static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

  // No call waits at an earlier tick.
  std::int64_t base() const { return base_; }
  void add(const PendingCall& call, std::int64_t tick);
  // A tick no waiting call is earlier than: exact when the earliest calls are
  // in the lowest level, else where the bucket holding them begins.
  std::int64_t nextTick() const;
  // When `tick` is a lowest-level bucket: swaps its calls into `into` (which
  // must be empty), moves base() past it and returns true.
  bool takeDue(std::int64_t tick, Bucket& into);
  // Moves base() on to `tick`; no call may wait before it. Buckets that time
  // reaches are moved down a level.
  void advance(std::int64_t tick);
  // Drops the calls that are no longer live, renaming the others through
  // `newSlotOf` if given; returns how many were dropped.
  std::size_t sweep(const CallNames& names, const std::vector<std::uint32_t>* newSlotOf);
  std::size_t size() const { return size_; }
  void clear();

 private:
  static constexpr int kLevels = 4;
  static constexpr int kSlotBits = 8;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  static constexpr std::size_t kWords = kSlots / 64;

  Bucket& bucket(int level, std::size_t slot) { return buckets_[level * kSlots + slot]; }
  void mark(int level, std::size_t slot) { occupied_[level][slot / 64] |= 1ull << (slot % 64); }
  void unmark(int level, std::size_t slot) {
    occupied_[level][slot / 64] &= ~(1ull << (slot % 64));
  }
  bool marked(int level, std::size_t slot) const {
    return (occupied_[level][slot / 64] >> (slot % 64)) & 1;
  }
  // First occupied slot at or after `from` in `level`, or kSlots.
  std::size_t firstOccupied(int level, std::size_t from) const;
  void cascade(int level, std::size_t slot);
  void pullFromOverflow();

  std::array<Bucket, kLevels * kSlots> buckets_;
  std::array<std::array<std::uint64_t, kWords>, kLevels> occupied_{};
  Bucket overflow_;  // calls beyond the top level's reach
  std::int64_t overflowFirst_ = kNever;
  std::int64_t base_ = 0;
  std::size_t size_ = 0;
};

// The calls whose bucket time has reached, in exact (due, made) order: the
// bucket sorted once, plus a small heap for calls made into it afterwards.
class ReadyCalls {
 public:
  bool empty() const { return next_ == run_.size() && late_.empty(); }
  // Empty storage to load a bucket into; the ready set must be empty.
  Bucket& reset();
  // Orders what was loaded into the storage.
  void sortLoaded();
  void add(const PendingCall& call);
  PendingCall& top() { return calls_[topKey().slot]; }
  void pop();
  // The call `distance` places after the top among the loaded ones, if any.
  const PendingCall* ahead(std::size_t distance) const {
    return next_ + distance < run_.size() ? &calls_[run_[next_ + distance].slot] : nullptr;
  }
  std::size_t sweep(const CallNames& names, const std::vector<std::uint32_t>* newSlotOf);
  std::size_t size() const { return run_.size() - next_ + late_.size(); }
  void clear();

 private:
  struct Key {
    std::uint64_t due;
    std::uint64_t sequence;
    std::uint32_t slot;
  };
  bool topIsLate() const;
  const Key& topKey() const { return topIsLate() ? late_.front() : run_[next_]; }

  Bucket calls_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<Key> run_;  // sorted; next_ is the first not yet taken
  std::size_t next_ = 0;
  std::vector<Key> late_;  // min-heap
};

}  // namespace scheduling

class Scheduler {
 public:
  // `due` in seconds of game time, past or future; period > 0 repeats.
  void schedule(double due, double period, const ScheduledCall& call);
  void cancel(const ComponentHandle& owner, std::uint32_t operation);
  bool isScheduled(const ComponentHandle& owner, std::uint32_t operation) const;

  void beginPhase() { ++phase_; }
  // The earliest call if it is due at `now` and was not made in this phase.
  bool popDue(double now, ScheduledCall& out);

  std::size_t pending() const { return live_; }
  // Calls held, counting cancelled ones not yet swept away.
  std::size_t stored() const { return wheel_.size() + ready_.size(); }
  void clear();

 private:
  void add(const scheduling::PendingCall& call);
  bool loadNext(double limit);
  void sweep();
  void rebuildNames();

  scheduling::CallNames names_;
  scheduling::TimingWheel wheel_;
  scheduling::ReadyCalls ready_;
  std::vector<std::uint32_t> newSlotOf_;
  std::uint64_t nextSequence_ = 0;
  std::uint64_t phase_ = 1;
  std::size_t live_ = 0;
  std::size_t stale_ = 0;  // stale calls still held
};

}  // namespace tervanel
