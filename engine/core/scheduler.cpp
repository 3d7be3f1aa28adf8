/*
 * Keeps calls to be made at a later time and hands them out in order of due time, then of
 * scheduling. A call enters through schedule() and waits in a timing wheel of coarse ticks;
 * popDue() has loadNext() move the earliest tick's bucket into a ready set, which sorts it
 * exactly. The wheel holds ticks from its base() on and the ready set those before it, so the
 * ready set's first call is the earliest of all. Cancelling only changes the epoch of a name in a
 * shared table: the calls stay where they are as stale ones until popped or swept.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace tervanel {

namespace {
constexpr double kDueTolerance = 1e-9;
// Ticks only choose buckets; the exact order comes from the key. A power of two makes the scaling
// exact: 1.5 s is tick 1536.
constexpr double kTicksPerSecond = 1024.0;
// Far enough below the integer's maximum that adding 1 to a clamped tick cannot overflow.
constexpr std::int64_t kTickLimit = std::int64_t{1} << 62;
// Calls looked ahead of the one being fired, so that their names are in cache.
constexpr std::size_t kPrefetchDistance = 8;
// Stale calls tolerated beyond the number of live ones before a sweep.
constexpr std::size_t kSweepSlack = 4096;

// Positive doubles already order as their bits; negative ones reversed.
std::uint64_t dueKey(double due) {
  // Turns a due time into an integer that compares the same way. 1.0 becomes 0xBFF0000000000000,
  // -1.0 becomes 0x400FFFFFFFFFFFFF and -2.0 becomes 0x3FFFFFFFFFFFFFFF, so -2 < -1 < 1 holds for
  // the keys as well.
  const auto bits = std::bit_cast<std::uint64_t>(due);
  return (bits >> 63) ? ~bits : bits | (1ull << 63);
}
double dueOf(std::uint64_t key) {
  // Undoes dueKey(): a set top bit means the time was not negative.
  return std::bit_cast<double>((key >> 63) ? key & ~(1ull << 63) : ~key);
}

// Monotonic in the due time, so a later call never lands in an earlier tick.
std::int64_t tickOf(double due) {
  const double scaled = due * kTicksPerSecond;
  if (!(scaled < 0x1p62)) return kTickLimit;  // also NaN
  if (scaled < -0x1p62) return -kTickLimit;
  // Rounds down rather than toward zero, so that tick -1 covers its own 1/1024 s instead of
  // sharing tick 0.
  return static_cast<std::int64_t>(std::floor(scaled));
}
std::int64_t tickOf(const scheduling::PendingCall& call) {
  return tickOf(dueOf(call.key));
}

std::uint64_t mix(std::uint32_t component, std::uint32_t generation, std::uint32_t operation) {
  std::uint64_t h = (std::uint64_t(component) << 32 | generation) ^
                    (std::uint64_t(operation) * 0x9E3779B97F4A7C15ull);
  // The table takes the low bits as the slot, while the component sits in the high half; the
  // shifts and the multiplication bring its bits down.
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return h;
}
}  // namespace

namespace scheduling {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// The name of a call whose name slot is gone: never live.
constexpr std::uint32_t kLostName = 0xFFFFFFFEu;
// A ready set's storage bigger than this is not kept once it is empty.
constexpr std::size_t kKeptReadyCapacity = std::size_t{1} << 14;

__extension__ typedef unsigned __int128 Order;
// The due key fills the upper half, so the sequence decides only between equal due times: the call
// scheduled first comes first.
Order order(std::uint64_t due, std::uint64_t sequence) {
  return (Order(due) << 64) | sequence;
}
}  // namespace

void* allocateLarge(std::size_t bytes) {
  if (bytes < kHugePage) return ::operator new(bytes);
  // aligned_alloc() wants a size that is a multiple of the alignment: 3 MiB becomes 4 MiB.
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* block = std::aligned_alloc(kHugePage, rounded);
  if (!block) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
  madvise(block, rounded, MADV_HUGEPAGE);  // a hint: without huge pages it still works
#endif
  return block;
}

// `bytes` must be the size given to allocateLarge(), as it alone tells which of the two allocators
// the block came from.
void freeLarge(void* block, std::size_t bytes) {
  if (bytes < kHugePage) {
    ::operator delete(block);
  } else {
    std::free(block);
  }
}

// --- names ---------------------------------------------------------------------

std::uint32_t CallNames::add(std::uint32_t component, std::uint32_t generation,
                             std::uint32_t operation) {
  // The probe below ends only at a slot never used, so the table must not be full; schedule()
  // rebuilds it beforehand.
  assert(!full());
  const std::size_t mask = slots_.size() - 1;
  std::size_t reusable = kNoName;
  std::size_t slot = mix(component, generation, operation) & mask;
  // The search goes on past a reusable slot, because the name itself may sit further along the
  // chain. Taking the free slot at once could enter the same name twice, and cancel() would then
  // miss some of its calls.
  for (; slots_[slot].epoch != 0; slot = (slot + 1) & mask) {
    Slot& s = slots_[slot];
    if (s.component == component && s.generation == generation && s.operation == operation) {
      ++s.count;
      return static_cast<std::uint32_t>(slot);
    }
    if (reusable == kNoName && s.count == 0) reusable = slot;
  }
  // A slot with no calls keeps its epoch when another name takes it: the
  // stale calls of the name before are all of older epochs.
  if (reusable != kNoName) {
    slot = reusable;
  } else {
    // Only a slot never used before counts here; a reused one was counted when first taken.
    ++used_;
    slots_[slot].epoch = 1;
  }
  Slot& s = slots_[slot];
  s.component = component;
  s.generation = generation;
  s.operation = operation;
  s.count = 1;
  return static_cast<std::uint32_t>(slot);
}

std::uint32_t CallNames::find(std::uint32_t component, std::uint32_t generation,
                              std::uint32_t operation) const {
  if (slots_.empty()) return kNoName;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = mix(component, generation, operation) & mask; slots_[slot].epoch != 0;
       slot = (slot + 1) & mask) {
    const Slot& s = slots_[slot];
    if (s.component == component && s.generation == generation && s.operation == operation) {
      // A name whose calls have all fired or been cancelled keeps its slot, so that chains through
      // it stay whole, but it counts as absent.
      return s.count > 0 ? static_cast<std::uint32_t>(slot) : kNoName;
    }
  }
  return kNoName;
}

// Takes the same time however many calls the name has. With 3 calls at epoch 5, the slot moves to
// epoch 6 and the 3 calls, still carrying 5, are stale wherever they wait. Returns that 3, for the
// scheduler to move from live to stale.
std::uint32_t CallNames::cancel(std::uint32_t slot) {
  Slot& s = slots_[slot];
  const std::uint32_t count = s.count;
  if (count > 0) {
    s.count = 0;
    s.epoch = s.epoch + 1 == 0 ? 1 : s.epoch + 1;  // 0 marks a slot never used
  }
  return count;
}

CallNames CallNames::rebuilt(std::size_t minimumSize, std::vector<std::uint32_t>& newSlotOf) const {
  std::size_t current = 0;
  for (const Slot& s : slots_) current += s.count > 0 ? 1 : 0;
  // Doubling from 64 keeps the size a power of two, as the masks need, and leaves at most a
  // quarter of the slots taken: 100 names need 404 slots and get 512.
  std::size_t size = 64;
  while (size < 4 * (current + 1) || size < minimumSize) size *= 2;

  CallNames table;
  table.slots_.assign(size, Slot{});
  newSlotOf.assign(slots_.size(), kLostName);
  const std::size_t mask = size - 1;
  for (std::size_t old = 0; old < slots_.size(); ++old) {
    const Slot& s = slots_[old];
    if (s.count == 0) continue;
    std::size_t slot = mix(s.component, s.generation, s.operation) & mask;
    while (table.slots_[slot].epoch != 0) slot = (slot + 1) & mask;
    // The epoch and count come along, so live calls stay live once their name index is translated.
    // This table is left as it is, since the sweeps still judge calls by it.
    table.slots_[slot] = s;
    ++table.used_;
    newSlotOf[old] = static_cast<std::uint32_t>(slot);
  }
  return table;
}

void CallNames::clear() {
  slots_.clear();
  used_ = 0;
}

// --- timing wheel ----------------------------------------------------------------

namespace {
// Keeps the live calls of `calls` in order, renamed through `newSlotOf` if
// given; returns how many were dropped.
std::size_t keepLive(Bucket& calls, const CallNames& names,
                     const std::vector<std::uint32_t>* newSlotOf) {
  const std::size_t count = calls.size();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kPrefetchDistance < count) names.prefetch(calls[i + kPrefetchDistance]);
    PendingCall& call = calls[i];
    // Checked before renaming, because `names` is still the old table and knows only old slots.
    if (!names.live(call)) continue;
    if (newSlotOf && call.name != kNoName) call.name = (*newSlotOf)[call.name];
    if (kept != i) calls[kept] = call;
    ++kept;
  }
  calls.resize(kept);
  return count - kept;
}
}  // namespace

void TimingWheel::add(const PendingCall& call, std::int64_t tick) {
  assert(tick >= base_);
  // The highest bit in which the tick and the base differ picks the level. If kSlotBits were 8,
  // base 0x1234 and tick 0x1301 would differ highest in bit 8: level 1, slot 0x13. Ticks that
  // differ above all levels go to the overflow.
  const auto differing = static_cast<std::uint64_t>(tick) ^ static_cast<std::uint64_t>(base_);
  ++size_;
  if (differing >> (kLevels * kSlotBits)) {
    overflow_.push_back(call);
    overflowFirst_ = std::min(overflowFirst_, tick);
    return;
  }
  // The lowest level whose bucket span holds both the tick and base().
  const int level = differing < kSlots ? 0 : (63 - std::countl_zero(differing)) / kSlotBits;
  const auto slot = static_cast<std::size_t>(tick >> (kSlotBits * level)) & (kSlots - 1);
  bucket(level, slot).push_back(call);
  mark(level, slot);
}

std::size_t TimingWheel::firstOccupied(int level, std::size_t from) const {
  for (std::size_t word = from / 64; word < kWords; ++word) {
    std::uint64_t bits = occupied_[level][word];
    // Hides the slots before `from` in its own word: for 70, that is the low 6 bits of word 1. A
    // `from` of 64 * kWords or more runs no loop, so callers may pass the last slot plus one.
    if (word == from / 64) bits &= ~0ull << (from % 64);
    if (bits) return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
  }
  return kSlots;
}

std::int64_t TimingWheel::nextTick() const {
  constexpr auto kMask = static_cast<std::int64_t>(kSlots - 1);
  std::size_t slot = firstOccupied(0, static_cast<std::size_t>(base_ & kMask));
  if (slot < kSlots) return (base_ & ~kMask) | static_cast<std::int64_t>(slot);
  // Above the lowest level the bucket at base() is always empty: its calls
  // were moved down when time reached it.
  for (int level = 1; level < kLevels; ++level) {
    const int shift = kSlotBits * level;
    slot = firstOccupied(level, static_cast<std::size_t>((base_ >> shift) & kMask) + 1);
    if (slot < kSlots) {
      const int span = shift + kSlotBits;
      // This is the tick at which the bucket's span begins, not that of a call in it: a lower
      // bound. loadNext() has to advance there and ask again before it can take calls.
      return ((base_ >> span) << span) | (static_cast<std::int64_t>(slot) << shift);
    }
  }
  return overflowFirst_;
}

bool TimingWheel::takeDue(std::int64_t tick, Bucket& into) {
  assert(into.empty());
  const auto slot = static_cast<std::size_t>(tick) & (kSlots - 1);
  // Only the lowest level holds single ticks, and only for the span base() is in. A false answer
  // tells loadNext() to advance first.
  if (tick < base_ || (tick >> kSlotBits) != (base_ >> kSlotBits) || !marked(0, slot)) {
    return false;
  }
  into.swap(bucket(0, slot));
  unmark(0, slot);
  size_ -= into.size();
  // From here on a call for this tick is before base(), so Scheduler::add() sends it to the ready
  // set and not to the bucket just emptied.
  advance(tick + 1);
  return true;
}

// Must not pass a tick that still holds calls, as they would be left behind; loadNext() goes no
// further than the next tick or, when nothing is due, just past the limit.
void TimingWheel::advance(std::int64_t tick) {
  if (tick <= base_) return;
  const std::int64_t before = base_;
  // Set before any calls are moved: add() measures from base_, and with the old base a cascaded
  // call would go back into the bucket being read.
  base_ = tick;
  constexpr int kReach = kLevels * kSlotBits;
  if ((before >> kReach) != (tick >> kReach) && overflowFirst_ != kNever &&
      (overflowFirst_ >> kReach) == (tick >> kReach)) {
    pullFromOverflow();
  }
  for (int level = kLevels - 1; level >= 1; --level) {
    const int shift = kSlotBits * level;
    if ((before >> shift) != (tick >> shift)) {
      cascade(level, static_cast<std::size_t>(tick >> shift) & (kSlots - 1));
    }
  }
}

void TimingWheel::cascade(int level, std::size_t slot) {
  if (!marked(level, slot)) return;
  unmark(level, slot);
  Bucket& from = bucket(level, slot);
  // add() counts each call again, so size_ ends up unchanged.
  size_ -= from.size();
  for (const PendingCall& call : from) add(call, tickOf(call));  // always to a lower level
  from.clear();
}

void TimingWheel::pullFromOverflow() {
  constexpr int kReach = kLevels * kSlotBits;
  const std::size_t count = overflow_.size();
  // All are taken off first, then counted again one by one, by add() or by the loop. Those still
  // out of reach are packed to the front in place, and the earliest tick is worked out anew from
  // them.
  size_ -= count;
  overflowFirst_ = kNever;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const PendingCall& call = overflow_[i];
    const std::int64_t tick = tickOf(call);
    if ((tick >> kReach) == (base_ >> kReach)) {
      add(call, tick);  // within reach now, so never back into the overflow
      continue;
    }
    overflowFirst_ = std::min(overflowFirst_, tick);
    if (kept != i) overflow_[kept] = call;
    ++kept;
    ++size_;
  }
  overflow_.resize(kept);
}

std::size_t TimingWheel::sweep(const CallNames& names,
                               const std::vector<std::uint32_t>* newSlotOf) {
  std::size_t dropped = 0;
  for (int level = 0; level < kLevels; ++level) {
    for (std::size_t slot = firstOccupied(level, 0); slot < kSlots;
         slot = firstOccupied(level, slot + 1)) {
      Bucket& calls = bucket(level, slot);
      dropped += keepLive(calls, names, newSlotOf);
      if (calls.empty()) unmark(level, slot);
    }
  }
  dropped += keepLive(overflow_, names, newSlotOf);
  // The earliest call may have been dropped, so the minimum is worked out again from those left.
  overflowFirst_ = kNever;
  for (const PendingCall& call : overflow_) overflowFirst_ = std::min(overflowFirst_, tickOf(call));
  size_ -= dropped;
  return dropped;
}

// base_ stays, so time does not go back for calls added later.
void TimingWheel::clear() {
  for (Bucket& b : buckets_) b.clear();
  for (auto& level : occupied_) level.fill(0);
  overflow_.clear();
  overflowFirst_ = kNever;
  size_ = 0;
}

// --- ready set -------------------------------------------------------------------

namespace {
struct EarlierKey {
  template <class K>
  bool operator()(const K& a, const K& b) const {
    return order(a.due, a.sequence) < order(b.due, b.sequence);
  }
};
// The standard heap functions put the greatest element in front; with the order reversed, that is
// the earliest call.
struct LaterKey {
  template <class K>
  bool operator()(const K& a, const K& b) const {
    return order(b.due, b.sequence) < order(a.due, a.sequence);
  }
};
}  // namespace

Bucket& ReadyCalls::reset() {
  assert(empty());
  calls_.clear();
  // clear() keeps the storage, so after an unusually large tick a swap with an empty bucket gives
  // it up.
  if (calls_.capacity() > kKeptReadyCapacity) Bucket().swap(calls_);
  freeSlots_.clear();
  run_.clear();
  next_ = 0;
  late_.clear();
  return calls_;
}

void ReadyCalls::sortLoaded() {
  // Sorts small keys that point to the calls, not the calls themselves. Sequences differ, so no
  // two keys are equal and an unstable sort gives a definite order.
  run_.resize(calls_.size());
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    run_[i] = Key{calls_[i].key, calls_[i].sequence, static_cast<std::uint32_t>(i)};
  }
  std::sort(run_.begin(), run_.end(), EarlierKey{});
  next_ = 0;
}

void ReadyCalls::add(const PendingCall& call) {
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
    calls_[slot] = call;
  } else {
    slot = static_cast<std::uint32_t>(calls_.size());
    calls_.push_back(call);
  }
  // Calls that arrive after sorting go to a heap, leaving the sorted run alone; top and pop choose
  // between the two fronts.
  late_.push_back(Key{call.key, call.sequence, slot});
  std::push_heap(late_.begin(), late_.end(), LaterKey{});
}

bool ReadyCalls::topIsLate() const {
  if (late_.empty()) return false;
  if (next_ == run_.size()) return true;
  return EarlierKey{}(late_.front(), run_[next_]);
}

void ReadyCalls::pop() {
  std::uint32_t slot;
  if (topIsLate()) {
    slot = late_.front().slot;
    std::pop_heap(late_.begin(), late_.end(), LaterKey{});
    late_.pop_back();
  } else {
    slot = run_[next_++].slot;
  }
  // The call itself stays in its slot until add() reuses it.
  freeSlots_.push_back(slot);
}

std::size_t ReadyCalls::sweep(const CallNames& names, const std::vector<std::uint32_t>* newSlotOf) {
  std::size_t dropped = 0;
  // Must run exactly once for each key: a second time would translate a name already translated,
  // or free a slot twice. std::erase_if() keeps to that.
  auto keep = [&](const Key& key) {
    PendingCall& call = calls_[key.slot];
    if (!names.live(call)) {
      freeSlots_.push_back(key.slot);
      ++dropped;
      return false;
    }
    if (newSlotOf && call.name != kNoName) call.name = (*newSlotOf)[call.name];
    return true;
  };
  std::size_t kept = 0;
  for (std::size_t i = next_; i < run_.size(); ++i) {
    if (keep(run_[i])) run_[kept++] = run_[i];
  }
  run_.resize(kept);
  next_ = 0;
  std::erase_if(late_, [&](const Key& key) { return !keep(key); });
  // Removing keys from the middle breaks the heap order.
  std::make_heap(late_.begin(), late_.end(), LaterKey{});
  return dropped;
}

void ReadyCalls::clear() {
  calls_.clear();
  freeSlots_.clear();
  run_.clear();
  next_ = 0;
  late_.clear();
}

}  // namespace scheduling

// --- scheduler -------------------------------------------------------------------

void Scheduler::schedule(double due, double period, const ScheduledCall& call) {
  scheduling::PendingCall pending;
  // A NaN due time never comes due; -0 is the same time as +0.
  pending.key = dueKey(std::isnan(due) ? HUGE_VAL : due + 0.0);
  pending.sequence = nextSequence_++;
  pending.period = period;
  pending.phase = static_cast<std::uint32_t>(phase_);
  pending.call = call;
  if (call.kind == ScheduledCall::Kind::Operation) {
    // Comes before the name is added, since a rebuild moves names to other slots. The epoch is
    // read after adding, when the slot is settled.
    if (names_.full()) rebuildNames();
    pending.name = names_.add(call.owner.index(), call.owner.generation(), call.operation);
    pending.epoch = names_.epoch(pending.name);
  }
  ++live_;
  add(pending);
}

void Scheduler::add(const scheduling::PendingCall& call) {
  const std::int64_t tick = tickOf(call);
  // The wheel has passed this tick already. With tick 1024 loaded, base() is 1025, and a new call
  // due at 1.0005 s is still of tick 1024: it joins the ready set and sorts in there.
  if (tick < wheel_.base()) {
    ready_.add(call);
  } else {
    wheel_.add(call, tick);
  }
}

void Scheduler::cancel(const ComponentHandle& owner, std::uint32_t operation) {
  const std::uint32_t slot = names_.find(owner.index(), owner.generation(), operation);
  if (slot == scheduling::kNoName) return;
  const std::uint32_t count = names_.cancel(slot);
  live_ -= count;
  stale_ += count;
  // Waiting until stale calls outnumber live ones by this margin spreads the cost of a full pass
  // over many cancellations: with 10 live calls, it takes more than 4106 stale ones.
  if (stale_ > live_ + kSweepSlack) sweep();
}

bool Scheduler::isScheduled(const ComponentHandle& owner, std::uint32_t operation) const {
  return names_.find(owner.index(), owner.generation(), operation) != scheduling::kNoName;
}

bool Scheduler::loadNext(double limit) {
  const std::int64_t last = tickOf(limit);
  for (;;) {
    const std::int64_t next = wheel_.nextTick();
    if (next > last) {
      // Nothing is left up to `last`, so the wheel may move past it; later calls for those ticks
      // go straight to the ready set.
      if (last >= wheel_.base()) wheel_.advance(last + 1);
      return false;
    }
    if (wheel_.takeDue(next, ready_.reset())) {
      ready_.sortLoaded();
      return true;
    }
    wheel_.advance(next);  // moves the bucket that begins there down a level
  }
}

bool Scheduler::popDue(double now, ScheduledCall& out) {
  const double limit = now + kDueTolerance;
  const auto phase = static_cast<std::uint32_t>(phase_);
  for (;;) {
    if (ready_.empty() && !loadNext(limit)) return false;
    if (const scheduling::PendingCall* later = ready_.ahead(kPrefetchDistance)) {
      names_.prefetch(*later);
    }
    scheduling::PendingCall& top = ready_.top();
    if (!names_.live(top)) {
      ready_.pop();
      --stale_;
      continue;
    }
    // The last tick loaded may reach beyond the limit, so the exact time is checked here. A call
    // scheduled in the present phase also ends the search; it stays in front until phase_ changes.
    if (dueOf(top.key) > limit || top.phase == phase) return false;
    out = top.call;
    if (top.period > 0) {
      // Copied before pop(), since add() may reuse the slot or move the storage that `top` refers
      // to.
      scheduling::PendingCall again = top;
      ready_.pop();
      // Counts from the due time, not from now, so a late frame shifts nothing: due 2.0 with
      // period 0.5 gives 2.5 even when fired at 2.2. The name, epoch and live count stay, so
      // cancel() still reaches the repeated call.
      again.key = dueKey(dueOf(again.key) + again.period);
      again.sequence = nextSequence_++;
      add(again);
    } else {
      if (top.name != scheduling::kNoName) names_.fired(top.name);
      --live_;
      ready_.pop();
    }
    return true;
  }
}

void Scheduler::sweep() {
  stale_ -= wheel_.sweep(names_, nullptr) + ready_.sweep(names_, nullptr);
  assert(stale_ == 0);
}

void Scheduler::rebuildNames() {
  // The order matters: the new table supplies the slot translation, both sweeps judge calls by the
  // old table while renaming them, and only then is it replaced. Stale calls have to go, as their
  // names may have no slot in the new one.
  scheduling::CallNames table = names_.rebuilt(live_ / 4, newSlotOf_);
  stale_ -= wheel_.sweep(names_, &newSlotOf_) + ready_.sweep(names_, &newSlotOf_);
  assert(stale_ == 0);
  names_ = std::move(table);
}

// Names and calls have to go together, since a call's name is an index into the table.
// nextSequence_ runs on.
void Scheduler::clear() {
  names_.clear();
  wheel_.clear();
  ready_.clear();
  live_ = 0;
  stale_ = 0;
}

}  // namespace tervanel
