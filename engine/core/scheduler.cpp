#include "engine/core/scheduler.h"

#include <algorithm>
#include <bit>

namespace tervanel {

namespace {
constexpr double kDueTolerance = 1e-9;

// Positive doubles already order as their bits; negative ones reversed.
std::uint64_t dueKey(double due) {
  const auto bits = std::bit_cast<std::uint64_t>(due);
  return (bits >> 63) ? ~bits : bits | (1ull << 63);
}
double dueOf(std::uint64_t key) {
  return std::bit_cast<double>((key >> 63) ? key & ~(1ull << 63) : ~key);
}

__extension__ typedef unsigned __int128 Order;
// One 128-bit comparison (no data-dependent branch): due first, then sequence.
template <class T>
Order order(const T& item) {
  return (Order(item.key) << 64) | item.sequence;
}

std::uint64_t mix(std::uint32_t component, std::uint32_t generation, std::uint32_t operation) {
  std::uint64_t h = (std::uint64_t(component) << 32 | generation) ^
                    (std::uint64_t(operation) * 0x9E3779B97F4A7C15ull);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return h;
}
}  // namespace

std::size_t Scheduler::findName(std::uint32_t component, std::uint32_t generation,
                                std::uint32_t operation) const {
  if (names_.empty()) return kNone;
  const std::size_t mask = names_.size() - 1;
  for (std::size_t slot = mix(component, generation, operation) & mask; names_[slot].head != kNone;
       slot = (slot + 1) & mask) {
    const Name& n = names_[slot];
    if (n.component == component && n.componentGeneration == generation && n.operation == operation)
      return current(n) ? slot : kNone;
  }
  return kNone;
}

std::size_t Scheduler::slotFor(std::uint32_t component, std::uint32_t generation,
                               std::uint32_t operation) {
  if (2 * (usedSlots_ + 1) > names_.size()) rebuildNames();
  const std::size_t mask = names_.size() - 1;
  std::size_t reusable = kNone;
  std::size_t slot = mix(component, generation, operation) & mask;
  for (; names_[slot].head != kNone; slot = (slot + 1) & mask) {
    const Name& n = names_[slot];
    if (n.component == component && n.componentGeneration == generation && n.operation == operation)
      return slot;
    if (reusable == kNone && !current(n)) reusable = slot;
  }
  if (reusable != kNone) return reusable;
  ++usedSlots_;
  return slot;
}

void Scheduler::rebuildNames() {
  std::vector<Name> old = std::move(names_);
  std::size_t currentNames = 0;
  for (const Name& n : old) currentNames += current(n) ? 1 : 0;
  std::size_t size = old.empty() ? 64 : old.size();
  while (4 * (currentNames + 1) > size) size *= 2;
  names_.assign(size, Name{});
  usedSlots_ = 0;
  const std::size_t mask = size - 1;
  for (const Name& n : old) {
    if (!current(n)) continue;
    std::size_t slot = mix(n.component, n.componentGeneration, n.operation) & mask;
    while (names_[slot].head != kNone) slot = (slot + 1) & mask;
    names_[slot] = n;
    ++usedSlots_;
  }
}

void Scheduler::schedule(double due, double period, const ScheduledCall& call) {
  std::uint32_t index;
  if (!freeEntries_.empty()) {
    index = freeEntries_.back();
    freeEntries_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
    stamps_.push_back(0);
  }
  Entry& entry = entries_[index];
  entry.due = due;
  entry.period = period;
  entry.phase = phase_;
  entry.call = call;
  entry.prev = kNone;
  entry.next = kNone;
  stamps_[index] |= 1u;
  ++live_;
  if (call.kind == ScheduledCall::Kind::Operation) {
    const std::uint32_t c = call.owner.index(), g = call.owner.generation();
    Name& name = names_[slotFor(c, g, call.operation)];
    if (current(name) && name.component == c && name.componentGeneration == g &&
        name.operation == call.operation) {
      entry.next = name.head;
      entries_[name.head].prev = index;
    }
    name = Name{c, g, call.operation, index, stamps_[index]};
  }
  push(index);
}

// A 4-ary min-heap: half the depth of a binary one, and the four children
// of a node share one or two cache lines.
void Scheduler::siftUp(std::size_t i, HeapItem item) {
  while (i > 0) {
    const std::size_t parent = (i - 1) / 4;
    if (!(order(item) < order(heap_[parent]))) break;
    heap_[i] = heap_[parent];
    i = parent;
  }
  heap_[i] = item;
}

void Scheduler::siftDown(std::size_t i, HeapItem item) {
  const std::size_t size = heap_.size();
  for (;;) {
    const std::size_t first = 4 * i + 1;
    if (first >= size) break;
    std::size_t best = first;
    if (first + 3 < size) {
      const std::size_t a = order(heap_[first + 1]) < order(heap_[first]) ? first + 1 : first;
      const std::size_t b =
          order(heap_[first + 3]) < order(heap_[first + 2]) ? first + 3 : first + 2;
      best = order(heap_[b]) < order(heap_[a]) ? b : a;
    } else {
      for (std::size_t c = first + 1; c < size; ++c) {
        if (order(heap_[c]) < order(heap_[best])) best = c;
      }
    }
    if (!(order(heap_[best]) < order(item))) break;
    heap_[i] = heap_[best];
    i = best;
  }
  heap_[i] = item;
}

void Scheduler::popTop() {
  const HeapItem last = heap_.back();
  heap_.pop_back();
  if (!heap_.empty()) siftDown(0, last);
}

void Scheduler::push(std::uint32_t index) {
  const HeapItem item{dueKey(entries_[index].due), nextSequence_++, index, stamps_[index]};
  heap_.push_back(item);
  siftUp(heap_.size() - 1, item);
}

void Scheduler::unlink(std::uint32_t index) {
  Entry& entry = entries_[index];
  if (entry.prev != kNone) {
    entries_[entry.prev].next = entry.next;
    if (entry.next != kNone) entries_[entry.next].prev = entry.prev;
    return;
  }
  // The newest call of its name. Alone, its slot goes stale by itself.
  if (entry.next == kNone) return;
  const ComponentHandle& owner = entry.call.owner;
  const std::size_t slot = findName(owner.index(), owner.generation(), entry.call.operation);
  entries_[entry.next].prev = kNone;
  if (slot != kNone)
    names_[slot] = Name{owner.index(), owner.generation(), entry.call.operation, entry.next,
                        stamps_[entry.next]};
}

void Scheduler::release(std::uint32_t index) {
  stamps_[index] += 1;  // even: free, and every older heap item is stale
  entries_[index].call = {};
  freeEntries_.push_back(index);
  --live_;
}

void Scheduler::cancel(const ComponentHandle& owner, std::uint32_t operation) {
  const std::size_t slot = findName(owner.index(), owner.generation(), operation);
  if (slot == kNone) return;
  for (std::uint32_t i = names_[slot].head; i != kNone;) {
    const std::uint32_t next = entries_[i].next;
    release(i);
    i = next;
  }
  if (heap_.size() > 2 * live_ + 1024) {
    std::erase_if(heap_, [this](const HeapItem& item) { return !liveItem(item); });
    for (std::size_t i = heap_.size() / 4 + 1; i-- > 0;) {
      if (i < heap_.size()) siftDown(i, heap_[i]);
    }
  }
}

bool Scheduler::isScheduled(const ComponentHandle& owner, std::uint32_t operation) const {
  return findName(owner.index(), owner.generation(), operation) != kNone;
}

bool Scheduler::anyDue(double now) const {
  return !heap_.empty() && dueOf(heap_.front().key) <= now + kDueTolerance;
}

bool Scheduler::popDue(double now, ScheduledCall& out) {
  while (!heap_.empty()) {
    const HeapItem top = heap_.front();
    const bool stale = !liveItem(top);
    if (!stale) {
      if (dueOf(top.key) > now + kDueTolerance || entries_[top.entry].phase >= phase_) return false;
    }
    popTop();
    if (stale) continue;

    Entry& entry = entries_[top.entry];
    out = entry.call;
    if (entry.period > 0) {
      entry.due += entry.period;
      push(top.entry);
    } else {
      if (entry.call.kind == ScheduledCall::Kind::Operation) unlink(top.entry);
      release(top.entry);
    }
    return true;
  }
  return false;
}

void Scheduler::clear() {
  entries_.clear();
  stamps_.clear();
  freeEntries_.clear();
  heap_.clear();
  names_.clear();
  usedSlots_ = 0;
  live_ = 0;
}

}  // namespace tervanel
