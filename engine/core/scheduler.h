#pragma once
// Delayed and repeating calls in game time. Due calls come out in due-time
// order, ties in the order they were made. Cancelling by name costs O(k) in
// the calls of that name; a frame in which nothing is due costs O(1).
//
// The calls of one name are an intrusive list through the entries,
// names sit in an open-addressing table, and liveness stamps are a dense
// array, so steady-state scheduling, firing and cancelling never allocate.

#include <coroutine>
#include <cstdint>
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
  void schedule(double due, double period, const ScheduledCall& call);
  void cancel(const ComponentHandle& owner, std::uint32_t operation);
  bool isScheduled(const ComponentHandle& owner, std::uint32_t operation) const;

  void beginPhase() { ++phase_; }
  bool popDue(double now, ScheduledCall& out);
  bool anyDue(double now) const;

  std::size_t pending() const { return live_; }
  void clear();

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

  struct Entry {
    double due = 0;
    double period = 0;
    std::uint64_t phase = 0;
    std::uint32_t prev = kNone;  // neighbours among the calls of the same name
    std::uint32_t next = kNone;
    ScheduledCall call;
  };
  // Due time as order-preserving bits, then the order the call was made.
  struct HeapItem {
    std::uint64_t key;
    std::uint64_t sequence;
    std::uint32_t entry;
    std::uint32_t stamp;
  };
  // A name and the newest of its calls. The slot is only current while that
  // call is: once it is released (fired alone, or cancelled) the slot is stale
  // without being touched, and is reused or dropped later.
  struct Name {
    std::uint32_t component = 0;
    std::uint32_t componentGeneration = 0;
    std::uint32_t operation = 0;
    std::uint32_t head = kNone;  // kNone: never used since the last rebuild
    std::uint32_t headStamp = 0;
  };

  bool current(const Name& n) const { return n.head != kNone && stamps_[n.head] == n.headStamp; }
  // The slot holding this name, current or stale; else where to put it.
  std::size_t slotFor(std::uint32_t component, std::uint32_t generation, std::uint32_t operation);
  std::size_t findName(std::uint32_t component, std::uint32_t generation,
                       std::uint32_t operation) const;
  void rebuildNames();
  void unlink(std::uint32_t entry);
  void push(std::uint32_t entry);
  void siftUp(std::size_t i, HeapItem item);
  void siftDown(std::size_t i, HeapItem item);
  void popTop();
  void release(std::uint32_t entry);
  bool liveItem(const HeapItem& item) const { return stamps_[item.entry] == item.stamp; }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> stamps_;  // odd while the entry is live; changes on release
  std::vector<std::uint32_t> freeEntries_;
  std::vector<HeapItem> heap_;
  std::vector<Name> names_;    // power-of-two size, at most half full
  std::size_t usedSlots_ = 0;  // current or stale
  std::uint64_t nextSequence_ = 0;
  std::uint64_t phase_ = 1;
  std::size_t live_ = 0;
};

}  // namespace tervanel
