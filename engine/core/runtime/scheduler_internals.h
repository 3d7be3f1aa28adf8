#pragma once
// The scheduler's insides; included only by engine/core/runtime/scheduler.cpp.
//
// Calls wait in a hierarchical timing wheel: four levels of 256 buckets,
// 1/1024 s wide at the lowest level and 256 times wider at each level above
// (to 48 days), then an overflow list. A bucket is a chain of blocks of 64
// calls each, so that moving it down a level when time reaches it streams
// through memory; blocks come from one pool and go back to it, so memory
// follows the number of calls held. Occupancy bitmaps skip empty buckets.
// The lowest bucket whose time has come is sorted into a small ready set,
// which gives the exact order.
//
// A name (owner and operation) is one slot of an open-addressing table,
// holding how many live calls it has and the sequence number its calls count
// from: cancelling moves that on, which makes every earlier call of the name
// stale at once. A stale call is dropped when it is met, and all of them are
// swept away once there are twice as many as live calls. Changes to names are
// logged and applied in batches whose look-ups are fetched ahead, so that their
// cache misses overlap; everything that reads names applies the log first.
// In steady state nothing allocates.

#include <algorithm>
#include <array>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/runtime/prefetch.h"
#include "engine/core/runtime/scheduler.h"
#include "game/platform/handles.h"

namespace tervanel {

namespace scheduling {

struct PendingCall {
  static constexpr std::uint64_t kRearmed = std::uint64_t{1} << 63;

  std::uint64_t key = 0;    // due time as order-preserving bits
  std::uint64_t stamp = 0;  // sequence number, plus kRearmed once it has re-armed
  double period = 0;        // > 0: re-arms after firing
  ScheduledCall call;

  // Order made (a re-armed call counts as made anew), for ties.
  std::uint64_t sequence() const { return stamp & ~kRearmed; }
  // Re-armed at least once: made before any phase still open.
  bool rearmed() const { return (stamp & kRearmed) != 0; }
  bool named() const { return call.kind == ScheduledCall::Kind::Operation; }
};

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

inline constexpr std::size_t kBlockCalls = 64;

struct CallBlock {
  CallBlock* next = nullptr;
  std::size_t count = 0;  // set once the block is full; the list knows its last block's
  std::array<PendingCall, kBlockCalls> calls;
};

// Blocks for the call lists of one wheel. A block once made is kept, so
// that in steady state nothing allocates.
class BlockPool {
 public:
  CallBlock* take();
  void give(CallBlock* block) {
    block->next = free_;
    free_ = block;
  }

 private:
  std::vector<std::unique_ptr<CallBlock>> owned_;
  CallBlock* free_ = nullptr;
};

// Calls in the order added, in a chain of blocks from a pool.
class CallList {
 public:
  CallList() = default;
  CallList(const CallList&) = delete;
  CallList& operator=(const CallList&) = delete;

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  void push(const PendingCall& call, BlockPool& pool) {
    // The count of the last block lives here, not in the block, so that
    // adding touches only the lines the call goes to.
    if (!tail_ || tailCount_ == kBlockCalls) grow(pool);
    tail_->calls[tailCount_++] = call;
    ++size_;
    // Buckets fill in turns, too many at once for the hardware to follow:
    // fetch where the next call of this one goes while it is far off.
    if (tailCount_ < kBlockCalls) {
      const auto* next = reinterpret_cast<const char*>(&tail_->calls[tailCount_]);
      prefetchLine(next);
      prefetchLine(next + sizeof(PendingCall) - 1);
    }
  }
  // Fetches where the next call added will go.
  void prefetchEnd() const {
    if (tail_ && tailCount_ < kBlockCalls) prefetchLine(&tail_->calls[tailCount_]);
  }
  template <class Use>
  void forEach(Use&& use) const {
    for (const CallBlock* block = head_; block; block = block->next) {
      const std::size_t count = countIn(block);
      for (std::size_t i = 0; i < count; ++i) use(block->calls[i]);
    }
  }
  // Hands each call to `use` in order, giving each block back once read.
  template <class Use>
  void drain(BlockPool& pool, Use&& use) {
    for (CallBlock* block = head_; block;) {
      const std::size_t count = countIn(block);
      for (std::size_t i = 0; i < count; ++i) use(block->calls[i]);
      CallBlock* next = block->next;
      pool.give(block);
      block = next;
    }
    head_ = tail_ = nullptr;
    tailCount_ = 0;
    size_ = 0;
  }
  // Keeps the calls `keep` accepts, in order; returns how many were dropped.
  // `look` sees each call some places before `keep` does.
  template <class Look, class Keep>
  std::size_t keepIf(BlockPool& pool, Look&& look, Keep&& keep);
  void clear(BlockPool& pool) {
    drain(pool, [](const PendingCall&) {});
  }
  void swap(CallList& other) {
    std::swap(head_, other.head_);
    std::swap(tail_, other.tail_);
    std::swap(tailCount_, other.tailCount_);
    std::swap(size_, other.size_);
  }

 private:
  std::size_t countIn(const CallBlock* block) const {
    return block == tail_ ? tailCount_ : block->count;
  }
  void grow(BlockPool& pool);

  CallBlock* head_ = nullptr;
  CallBlock* tail_ = nullptr;
  std::size_t tailCount_ = 0;
  std::size_t size_ = 0;
};

template <class Look, class Keep>
std::size_t CallList::keepIf(BlockPool& pool, Look&& look, Keep&& keep) {
  // Three cursors over the calls: the first fetches them into cache, the
  // second hands them to `look` (which may fetch what they refer to), the
  // last to `keep`; each runs this many calls ahead of the next.
  constexpr std::size_t kAhead = 16;
  struct Cursor {
    const CallList& list;
    const CallBlock* block;
    std::size_t index = 0;
    const PendingCall* next() {
      while (block && index == list.countIn(block)) {
        block = block->next;
        index = 0;
      }
      return block ? &block->calls[index++] : nullptr;
    }
  };
  Cursor fetch{*this, head_};
  Cursor looked{*this, head_};
  auto lookOne = [&] {
    if (const PendingCall* call = fetch.next()) prefetchLine(call);
    if (const PendingCall* call = looked.next()) look(*call);
  };
  for (std::size_t i = 0; i < kAhead; ++i) {
    if (const PendingCall* call = fetch.next()) prefetchLine(call);
  }
  for (std::size_t i = 0; i < kAhead; ++i) lookOne();

  CallBlock* write = head_;
  std::size_t written = 0;  // in `write`
  std::size_t kept = 0;
  for (CallBlock* read = head_; read; read = read->next) {
    const std::size_t count = countIn(read);
    for (std::size_t i = 0; i < count; ++i) {
      lookOne();
      if (!keep(read->calls[i])) continue;
      if (written == kBlockCalls) {  // the writer never passes the reader
        write->count = kBlockCalls;
        write = write->next;
        written = 0;
      }
      if (&write->calls[written] != &read->calls[i]) write->calls[written] = read->calls[i];
      ++written;
      ++kept;
    }
  }
  const std::size_t dropped = size_ - kept;
  CallBlock* unused = head_;
  if (kept > 0) {
    unused = write->next;
    write->next = nullptr;
    tail_ = write;
    tailCount_ = written;
  } else {
    head_ = tail_ = nullptr;
    tailCount_ = 0;
  }
  while (unused) {
    CallBlock* next = unused->next;
    pool.give(unused);
    unused = next;
  }
  size_ = kept;
  return dropped;
}

// The names calls can be cancelled by: (component, generation, operation).
// A name holds how many live calls it has and from which sequence number on
// its calls count: cancelling moves that on to now, which makes all its
// earlier calls stale at once.
//
// Adding a call to a name and cancelling one are logged and applied a batch
// at a time, in order, before anything reads the table: the batch's names
// are looked up ahead of use, so their cache misses overlap instead of
// following one another.
//
// A name without live calls (all fired, or cancelled) keeps its slot, idle,
// so that scheduling it again finds it; an idle slot is emptied when nothing
// depends on it, taken by a new name, or dropped when the table is rebuilt.
// A name not in the table counts its calls from the latest start of any name
// that left it, so that stale calls stay stale.
class CallNames {
 public:
  static constexpr std::size_t kMissing = ~std::size_t{0};

  // Whether the log is full and must be applied first.
  bool logFull() const { return logged_ == kLogSize; }
  void logAdd(const ScheduledCall& call) {
    log_[logged_++] = Change{call.owner.index(), call.owner.generation(), call.operation, kAdded};
  }
  // Calls of the name made before sequence number `from` become stale.
  void logCancel(std::uint32_t component, std::uint32_t generation, std::uint32_t operation,
                 std::uint64_t from) {
    log_[logged_++] = Change{component, generation, operation, from};
  }
  // Applies the log; returns how many live calls it cancelled.
  std::size_t apply();
  bool settled() const { return logged_ == 0; }

  // Where the name is held with live calls, or kMissing. The log must be applied.
  std::size_t find(std::uint32_t component, std::uint32_t generation,
                   std::uint32_t operation) const {
    const std::size_t slot = lookUp(component, generation, operation);
    return slot != kMissing && slots_[slot].count > 0 ? slot : kMissing;
  }
  // Where the name of a live call is held, or kMissing if the call is stale.
  std::size_t holding(const PendingCall& call) const {
    const std::size_t slot =
        lookUp(call.call.owner.index(), call.call.owner.generation(), call.call.operation);
    return slot != kMissing && call.sequence() >= slots_[slot].from ? slot : kMissing;
  }
  // One live call of the name is done for good.
  void fired(std::size_t slot) { --slots_[slot].count; }

  void prefetch(const ScheduledCall& call) const {
    prefetch(call.owner.index(), call.owner.generation(), call.operation);
  }
  void clear();

 private:
  static constexpr std::size_t kLogSize = 256;
  static constexpr std::uint64_t kAdded = ~std::uint64_t{0};
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};  // sequence numbers stay below

  struct Change {
    std::uint32_t component;
    std::uint32_t generation;
    std::uint32_t operation;
    std::uint64_t from;  // kAdded: one more call
  };
  struct Slot {
    std::uint32_t component = 0;
    std::uint32_t generation = 0;
    std::uint32_t operation = 0;
    std::uint32_t count = 0;      // live calls; 0: idle, another name may take the slot
    std::uint64_t from = kEmpty;  // calls made before this sequence number are stale

    bool used() const { return from != kEmpty; }
  };

  static std::uint64_t mix(std::uint32_t component, std::uint32_t generation,
                           std::uint32_t operation) {
    std::uint64_t h = (std::uint64_t{component} << 32 | generation) ^
                      (std::uint64_t{operation} * 0x9E3779B97F4A7C15ull);
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
  }
  std::size_t home(std::uint32_t component, std::uint32_t generation,
                   std::uint32_t operation) const {
    return static_cast<std::size_t>(mix(component, generation, operation)) & (slots_.size() - 1);
  }
  // The line of the name's first slot and the next: a slot may straddle
  // two, and adding or releasing a name looks at the slots after it.
  void prefetch(std::uint32_t component, std::uint32_t generation, std::uint32_t operation) const {
    if (slots_.empty()) return;
    const std::size_t slot = home(component, generation, operation);
    prefetchLine(&slots_[slot]);
    prefetchLine(&slots_[std::min(slot + 64 / sizeof(Slot) + 1, slots_.size() - 1)]);
  }
  // The slot holding the name, idle or not, or kMissing.
  std::size_t lookUp(std::uint32_t component, std::uint32_t generation,
                     std::uint32_t operation) const;
  void add(const Change& change);
  std::size_t cancel(const Change& change);
  void release(std::size_t slot);
  // Drops the idle names, into a table with room for `more` names besides the rest.
  void rebuild(std::size_t more);
  void dropIdle();

  std::vector<Slot, HugePageAllocator<Slot>> slots_;  // power-of-two size, at most half used
  std::size_t used_ = 0;                              // slots not empty
  std::uint64_t absentFrom_ = 0;  // where the calls of a name not in the table count from
  std::vector<Slot> run_;         // for dropIdle()
  std::array<Change, kLogSize> log_{};
  std::size_t logged_ = 0;
};

// Calls by due tick (1/1024 s), all at or after base().
class TimingWheel {
 public:
  static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();

  // `names` is only fetched from: when a call moves down into the lowest
  // level, it is due within a quarter second, and its name's slot is fetched
  // then, so that firing it finds the slot in cache. Calls due far apart in
  // time share no bucket of that level, so the ready set cannot fetch their
  // names ahead as it does for the calls of one bucket.
  explicit TimingWheel(const CallNames& names) : names_(names) {}

  // No call waits at an earlier tick.
  std::int64_t base() const { return base_; }
  // Added calls go to their buckets a batch at a time (see Staged).
  void add(const PendingCall& call, std::int64_t tick) { stage(tick) = call; }
  // The place to write a call due at `tick` into, before anything else
  // happens to the wheel: filled where it is made, it is copied once less.
  PendingCall& stage(std::int64_t tick);
  // A tick no waiting call is earlier than: exact when the earliest calls are
  // in the lowest level, else where the bucket holding them begins.
  std::int64_t nextTick();
  // No waiting call is earlier than this either; cheaper, and less exact.
  std::int64_t earliest() const { return earliest_; }
  // The lowest-level bucket of `tick` if it holds calls, else null.
  const CallList* dueBucket(std::int64_t tick);
  // Empties that bucket and moves base() past it.
  void dropDue(std::int64_t tick);
  // Moves base() on to `tick`; no call may wait before it. Buckets that time
  // reaches are moved down a level.
  void advance(std::int64_t tick);
  // Drops the calls that are no longer live; returns how many.
  std::size_t sweep(const CallNames& names);
  std::size_t size() const { return size_; }
  void clear();

 private:
  static constexpr int kLevels = 4;
  static constexpr int kSlotBits = 8;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  static constexpr std::size_t kWords = kSlots / 64;

  CallList& bucket(int level, std::size_t slot) { return buckets_[level * kSlots + slot]; }
  const CallList& bucket(int level, std::size_t slot) const {
    return buckets_[level * kSlots + slot];
  }
  void mark(int level, std::size_t slot) { occupied_[level][slot / 64] |= 1ull << (slot % 64); }
  void unmark(int level, std::size_t slot) {
    occupied_[level][slot / 64] &= ~(1ull << (slot % 64));
  }
  bool marked(int level, std::size_t slot) const {
    return (occupied_[level][slot / 64] >> (slot % 64)) & 1;
  }
  std::int64_t nextOccupiedTick() const;
  // First occupied slot at or after `from` in `level`, or kSlots.
  std::size_t firstOccupied(int level, std::size_t from) const;
  void cascade(int level, std::size_t slot);
  void pullFromOverflow();
  std::size_t keepLive(CallList& calls, const CallNames& names);
  CallList& listFor(std::int64_t tick);
  void putStaged();

  // A call on its way to its bucket. Calls land in buckets far apart, each
  // write a cache miss; the end of the bucket is fetched when the call is
  // added and written when the batch is put away, so the misses overlap.
  // Everything that reads buckets puts the batch away first.
  struct Staged {
    CallList* list;
    PendingCall call;
  };
  static constexpr std::size_t kStaged = 32;

  const CallNames& names_;
  BlockPool pool_;
  std::array<CallList, kLevels * kSlots> buckets_;
  std::array<std::array<std::uint64_t, kWords>, kLevels> occupied_{};
  CallList overflow_;  // calls beyond the top level's reach
  std::int64_t overflowFirst_ = kNever;
  std::int64_t base_ = 0;
  std::int64_t earliest_ = kNever;
  std::size_t size_ = 0;
  std::array<Staged, kStaged> staged_{};
  std::size_t stagedCount_ = 0;
};

// The calls whose bucket time has come, in exact (due, made) order: the
// bucket copied in sorted once, plus a small heap for calls made into its
// time afterwards.
class ReadyCalls {
 public:
  bool empty() const { return next_ == run_.size() && late_.empty(); }
  // Takes a copy of a bucket of calls due within `tick`, in order; the ready
  // set must be empty.
  void load(const CallList& bucket, std::int64_t tick);
  void add(const PendingCall& call);
  PendingCall& top() { return topIsLate() ? lateCalls_[late_.front().slot] : run_[next_]; }
  void pop();
  // The call `distance` places after the top among the loaded ones, if any.
  const PendingCall* ahead(std::size_t distance) const {
    return next_ + distance < run_.size() ? &run_[next_ + distance] : nullptr;
  }
  std::size_t sweep(const CallNames& names);
  std::size_t size() const { return run_.size() - next_ + late_.size(); }
  void clear();

 private:
  struct Position {
    std::uint64_t due;
    std::uint64_t index;  // in the bucket, whose calls are in the order made
  };
  struct LateKey {
    std::uint64_t due;
    std::uint64_t sequence;
    std::uint32_t slot;
  };
  bool topIsLate() const;
  void sortPositions(std::int64_t tick);

  std::vector<PendingCall> run_;  // sorted; next_ is the first not yet taken
  std::size_t next_ = 0;
  std::vector<PendingCall> lateCalls_;
  std::vector<std::uint32_t> freeLate_;
  std::vector<LateKey> late_;  // min-heap over lateCalls_
  // Sorting space, kept between loads.
  std::vector<const PendingCall*> loaded_;
  std::vector<Position> positions_;
  std::vector<std::uint16_t> parts_;
  std::vector<std::uint32_t> partStarts_;
};

}  // namespace scheduling

class Scheduler::Impl {
 public:
  // `due` in seconds of game time, past or future; period > 0 repeats.
  void schedule(double due, double period, const ScheduledCall& call);
  void cancel(const ComponentHandle& owner, std::uint32_t operation);
  bool isScheduled(const ComponentHandle& owner, std::uint32_t operation) const;

  void beginPhase() { phaseStart_ = nextSequence_; }
  // The earliest call if it is due at `now` and was not made in this phase.
  bool popDue(double now, ScheduledCall& out);
  // A call that comes out `distance` places after the next one, if it is
  // known yet (possibly one since cancelled): for fetching what it needs ahead.
  const ScheduledCall* upcoming(std::size_t distance) const {
    const scheduling::PendingCall* call = ready_.ahead(distance);
    return call ? &call->call : nullptr;
  }

  std::size_t pending() const {
    settle();
    return live_;
  }
  // Calls held, counting cancelled ones not yet swept away.
  std::size_t stored() const { return wheel_.size() + ready_.size() + madeCount_; }
  void clear();

 private:
  // A call as made, before it is put in its place.
  struct Made {
    double due;
    double period;
    std::uint64_t stamp;
    ScheduledCall call;
  };
  static constexpr std::size_t kMadeBatch = 64;

  void add(const scheduling::PendingCall& call) const;
  // Puts the calls made since the last time in their places, in the order
  // made, logging their names. Logically const, as settle().
  void place() const;
  bool loadNext(double limit);
  // Places the calls made and applies the logged name changes. Logically
  // const: what the scheduler answers does not change, only when the work
  // is done.
  void settle() const;
  bool sweepDue() const;
  // Drops the stale calls once sweepDue().
  void sweep();

  mutable scheduling::CallNames names_;
  mutable scheduling::TimingWheel wheel_{names_};
  mutable scheduling::ReadyCalls ready_;
  // Making a call only writes it down here; the calls are placed a batch at
  // a time, and before anything reads the calls or names. So a caller whose
  // own data is far off in memory (a component among many, say) does little
  // while it waits for it, and the waits of calls made one after another
  // overlap. Their sequence numbers are given when they are made.
  mutable std::array<Made, kMadeBatch> made_{};
  mutable std::size_t madeCount_ = 0;
  std::uint64_t nextSequence_ = 0;
  std::uint64_t phaseStart_ = 0;  // first sequence number made in the current phase
  mutable std::size_t live_ = 0;
  mutable std::size_t stale_ = 0;     // stale calls still held
  std::uint32_t untilHeldCheck_ = 1;  // schedules until the next look at how many are held
};

}  // namespace tervanel
