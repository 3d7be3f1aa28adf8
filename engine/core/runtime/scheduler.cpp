#include "engine/core/runtime/scheduler.h"

#include "engine/core/runtime/scheduler_internals.h"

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
constexpr double kTicksPerSecond = 1024.0;
constexpr std::int64_t kTickLimit = std::int64_t{1} << 62;
// Calls looked ahead of the one being fired, so that their names are in cache.
constexpr std::size_t kPrefetchDistance = 16;
// Name changes looked up ahead of the one being applied.
constexpr std::size_t kApplyDistance = 64;
// Ticks a frame with nothing due may run ahead of the wheel's base.
constexpr std::int64_t kIdleSteps = 256;
// Stale calls are swept away once there are twice as many as live ones (and
// a few thousand more): each sweep looks at every call held, so the fewer
// sweeps the less each cancelled call costs, while memory stays within three
// times what the live calls need.
constexpr std::size_t kStalePerLive = 2;
constexpr std::size_t kSweepSlack = 4096;
// Schedules between looks at whether uncancelled growth calls for a sweep:
// far below the slack, so the bound holds all the same.
constexpr std::uint32_t kHeldCheckEvery = 64;

// Positive doubles already order as their bits; negative ones reversed.
std::uint64_t dueKey(double due) {
  const auto bits = std::bit_cast<std::uint64_t>(due);
  return (bits >> 63) ? ~bits : bits | (1ull << 63);
}
double dueOf(std::uint64_t key) {
  return std::bit_cast<double>((key >> 63) ? key & ~(1ull << 63) : ~key);
}

// Monotonic in the due time, so a later call never lands in an earlier tick.
std::int64_t tickOf(double due) {
  const double scaled = due * kTicksPerSecond;
  if (!(scaled < 0x1p62)) return kTickLimit;  // also NaN
  if (scaled < -0x1p62) return -kTickLimit;
  const auto truncated = static_cast<std::int64_t>(scaled);  // toward zero: one down below it
  return truncated - (scaled < static_cast<double>(truncated) ? 1 : 0);
}
std::int64_t tickOf(const scheduling::PendingCall& call) {
  return tickOf(dueOf(call.key));
}

}  // namespace

namespace scheduling {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;

__extension__ typedef unsigned __int128 Order;
Order order(std::uint64_t due, std::uint64_t sequence) {
  return (Order(due) << 64) | sequence;
}
}  // namespace

void* allocateLarge(std::size_t bytes) {
  if (bytes < kHugePage) return ::operator new(bytes);
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* block = std::aligned_alloc(kHugePage, rounded);
  if (!block) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
  madvise(block, rounded, MADV_HUGEPAGE);  // a hint: without huge pages it still works
#endif
  return block;
}

void freeLarge(void* block, std::size_t bytes) {
  if (bytes < kHugePage) {
    ::operator delete(block);
  } else {
    std::free(block);
  }
}

// --- names ---------------------------------------------------------------------

std::size_t CallNames::lookUp(std::uint32_t component, std::uint32_t generation,
                              std::uint32_t operation) const {
  if (slots_.empty()) return kMissing;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = home(component, generation, operation); slots_[slot].used();
       slot = (slot + 1) & mask) {
    const Slot& s = slots_[slot];
    if (s.component == component && s.generation == generation && s.operation == operation) {
      return slot;
    }
  }
  return kMissing;
}

std::size_t CallNames::apply() {
  const std::size_t count = logged_;
  if (2 * (used_ + count) > slots_.size()) rebuild(count);
  for (std::size_t i = 0; i < count && i < kApplyDistance; ++i) {
    prefetch(log_[i].component, log_[i].generation, log_[i].operation);
  }
  std::size_t cancelled = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kApplyDistance < count) {
      const Change& later = log_[i + kApplyDistance];
      prefetch(later.component, later.generation, later.operation);
    }
    if (log_[i].from == kAdded) {
      add(log_[i]);
    } else {
      cancelled += cancel(log_[i]);
    }
  }
  logged_ = 0;
  return cancelled;
}

void CallNames::add(const Change& change) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t idle = kMissing;
  std::size_t slot = home(change.component, change.generation, change.operation);
  for (; slots_[slot].used(); slot = (slot + 1) & mask) {
    Slot& s = slots_[slot];
    if (s.component == change.component && s.generation == change.generation &&
        s.operation == change.operation) {
      ++s.count;
      return;
    }
    if (idle == kMissing && s.count == 0) idle = slot;
  }
  if (idle != kMissing) {
    slot = idle;
    absentFrom_ = std::max(absentFrom_, slots_[slot].from);  // that name leaves the table
  } else {
    ++used_;
  }
  slots_[slot] = Slot{change.component, change.generation, change.operation, 1, absentFrom_};
}

std::size_t CallNames::cancel(const Change& change) {
  const std::size_t slot = lookUp(change.component, change.generation, change.operation);
  if (slot == kMissing) return 0;  // no live calls
  Slot& s = slots_[slot];
  const std::uint32_t count = s.count;
  s.count = 0;
  s.from = change.from;
  release(slot);
  return count;
}

// An idle slot can be emptied when no look-up runs past it, that is when the
// slot after it is empty; the same then holds for idle slots before it.
// Inside a run of names it stays idle, for a new name to take or a rebuild
// to drop: moving names back instead would cost a look at every name after it.
void CallNames::release(std::size_t slot) {
  const std::size_t mask = slots_.size() - 1;
  if (slots_[(slot + 1) & mask].used()) return;
  while (slots_[slot].used() && slots_[slot].count == 0) {
    absentFrom_ = std::max(absentFrom_, slots_[slot].from);  // the name leaves the table
    slots_[slot] = Slot{};
    --used_;
    slot = (slot - 1) & mask;
  }
}

void CallNames::rebuild(std::size_t more) {
  std::size_t live = 0;
  for (const Slot& s : slots_) {
    if (s.count > 0) {
      ++live;
    } else if (s.used()) {
      absentFrom_ = std::max(absentFrom_, s.from);  // the name leaves the table
    }
  }
  std::size_t size = 64;
  while (size < 4 * (live + more + 1)) size *= 2;
  used_ = live;
  if (size <= slots_.size() && slots_.size() <= 2 * size) {
    dropIdle();
    return;
  }
  std::vector<Slot, HugePageAllocator<Slot>> old(size);
  old.swap(slots_);
  const std::size_t mask = size - 1;
  for (const Slot& s : old) {
    if (s.count == 0) continue;
    std::size_t slot = home(s.component, s.generation, s.operation);
    while (slots_[slot].used()) slot = (slot + 1) & mask;
    slots_[slot] = s;
  }
}

// In place, one run of names at a time: a run's names only ever sit within
// it, so its live ones are taken out and put back without the idle ones.
// A single pass through the table, and nothing allocated.
void CallNames::dropIdle() {
  const std::size_t mask = slots_.size() - 1;
  std::size_t start = 0;  // an empty slot, so that no run wraps past the start
  while (slots_[start].used()) ++start;
  run_.clear();
  for (std::size_t step = 1; step <= slots_.size(); ++step) {
    const std::size_t at = (start + step) & mask;
    if (slots_[at].used()) {
      if (slots_[at].count > 0) run_.push_back(slots_[at]);
      slots_[at] = Slot{};
      continue;
    }
    for (const Slot& s : run_) {
      std::size_t slot = home(s.component, s.generation, s.operation);
      while (slots_[slot].used()) slot = (slot + 1) & mask;
      slots_[slot] = s;
    }
    run_.clear();
  }
}

void CallNames::clear() {
  slots_.clear();
  used_ = 0;
  logged_ = 0;
}

// --- call lists ------------------------------------------------------------------

CallBlock* BlockPool::take() {
  if (!free_) {
    owned_.push_back(std::make_unique<CallBlock>());
    return owned_.back().get();
  }
  CallBlock* block = free_;
  free_ = block->next;
  block->next = nullptr;
  return block;
}

void CallList::grow(BlockPool& pool) {
  CallBlock* block = pool.take();
  if (tail_) {
    tail_->count = kBlockCalls;
    tail_->next = block;
  } else {
    head_ = block;
  }
  tail_ = block;
  tailCount_ = 0;
}

// --- timing wheel ----------------------------------------------------------------

std::size_t TimingWheel::keepLive(CallList& calls, const CallNames& names) {
  return calls.keepIf(
      pool_,
      [&](const PendingCall& call) {
        if (call.named()) names.prefetch(call.call);
      },
      [&](const PendingCall& call) {
        return !call.named() || names.holding(call) != CallNames::kMissing;
      });
}

CallList& TimingWheel::listFor(std::int64_t tick) {
  assert(tick >= base_);
  const auto differing = static_cast<std::uint64_t>(tick) ^ static_cast<std::uint64_t>(base_);
  if (differing >> (kLevels * kSlotBits)) {
    overflowFirst_ = std::min(overflowFirst_, tick);
    return overflow_;
  }
  // The lowest level whose bucket span holds both the tick and base().
  const int level = differing < kSlots ? 0 : (63 - std::countl_zero(differing)) / kSlotBits;
  const auto slot = static_cast<std::size_t>(tick >> (kSlotBits * level)) & (kSlots - 1);
  mark(level, slot);
  return bucket(level, slot);
}

PendingCall& TimingWheel::stage(std::int64_t tick) {
  if (stagedCount_ == kStaged) putStaged();
  CallList& list = listFor(tick);
  list.prefetchEnd();
  Staged& staged = staged_[stagedCount_++];
  staged.list = &list;
  ++size_;
  earliest_ = std::min(earliest_, tick);
  return staged.call;
}

void TimingWheel::putStaged() {
  for (std::size_t i = 0; i < stagedCount_; ++i) staged_[i].list->push(staged_[i].call, pool_);
  stagedCount_ = 0;
}

std::size_t TimingWheel::firstOccupied(int level, std::size_t from) const {
  for (std::size_t word = from / 64; word < kWords; ++word) {
    std::uint64_t bits = occupied_[level][word];
    if (word == from / 64) bits &= ~0ull << (from % 64);
    if (bits) return word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
  }
  return kSlots;
}

std::int64_t TimingWheel::nextTick() {
  earliest_ = nextOccupiedTick();
  return earliest_;
}

std::int64_t TimingWheel::nextOccupiedTick() const {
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
      return ((base_ >> span) << span) | (static_cast<std::int64_t>(slot) << shift);
    }
  }
  return overflowFirst_;
}

const CallList* TimingWheel::dueBucket(std::int64_t tick) {
  putStaged();
  const auto slot = static_cast<std::size_t>(tick) & (kSlots - 1);
  if (tick < base_ || (tick >> kSlotBits) != (base_ >> kSlotBits) || !marked(0, slot)) {
    return nullptr;
  }
  return &bucket(0, slot);
}

void TimingWheel::dropDue(std::int64_t tick) {
  putStaged();
  const auto slot = static_cast<std::size_t>(tick) & (kSlots - 1);
  CallList& due = bucket(0, slot);
  size_ -= due.size();
  due.clear(pool_);
  unmark(0, slot);
  advance(tick + 1);
}

void TimingWheel::advance(std::int64_t tick) {
  if (tick <= base_) return;
  putStaged();
  const std::int64_t before = base_;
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
  CallList& from = bucket(level, slot);
  // Always to a lower level, never back into `from`.
  from.drain(pool_, [this](const PendingCall& call) {
    const std::int64_t tick = tickOf(call);
    const bool near = (static_cast<std::uint64_t>(tick) ^ static_cast<std::uint64_t>(base_)) < kSlots;
    if (near && call.named()) names_.prefetch(call.call);
    listFor(tick).push(call, pool_);
  });
}

void TimingWheel::pullFromOverflow() {
  constexpr int kReach = kLevels * kSlotBits;
  CallList beyond;
  overflowFirst_ = kNever;
  overflow_.drain(pool_, [&](const PendingCall& call) {
    const std::int64_t tick = tickOf(call);
    if ((tick >> kReach) == (base_ >> kReach)) {
      listFor(tick).push(call, pool_);  // within reach now, so never back into the overflow
    } else {
      beyond.push(call, pool_);
      overflowFirst_ = std::min(overflowFirst_, tick);
    }
  });
  overflow_.swap(beyond);
}

std::size_t TimingWheel::sweep(const CallNames& names) {
  putStaged();
  std::size_t dropped = 0;
  for (int level = 0; level < kLevels; ++level) {
    for (std::size_t slot = firstOccupied(level, 0); slot < kSlots;
         slot = firstOccupied(level, slot + 1)) {
      CallList& calls = bucket(level, slot);
      dropped += keepLive(calls, names);
      if (calls.empty()) unmark(level, slot);
    }
  }
  dropped += keepLive(overflow_, names);
  overflowFirst_ = kNever;
  overflow_.forEach(
      [this](const PendingCall& call) { overflowFirst_ = std::min(overflowFirst_, tickOf(call)); });
  size_ -= dropped;
  return dropped;
}

void TimingWheel::clear() {
  stagedCount_ = 0;
  for (CallList& b : buckets_) b.clear(pool_);
  for (auto& level : occupied_) level.fill(0);
  overflow_.clear(pool_);
  overflowFirst_ = kNever;
  earliest_ = kNever;
  size_ = 0;
}

// --- ready set -------------------------------------------------------------------

namespace {
constexpr std::size_t kSmallRun = 32;
constexpr std::size_t kFewestParts = 256;
constexpr std::size_t kMostParts = 4096;

template <class Key>
bool earlier(const Key& a, const Key& b) {
  return order(a.due, a.index) < order(b.due, b.index);
}
struct LaterKey {
  template <class K>
  bool operator()(const K& a, const K& b) const {
    return order(b.due, b.sequence) < order(a.due, a.sequence);
  }
};
// Sorts keys that are already grouped in order, by moving each back within its group.
template <class Key>
void insertionSort(std::vector<Key>& keys) {
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Key key = keys[i];
    std::size_t j = i;
    for (; j > 0 && earlier(key, keys[j - 1]); --j) keys[j] = keys[j - 1];
    keys[j] = key;
  }
}
}  // namespace

// The calls of a bucket are in the order made: each bucket first takes the
// calls moved down from above, in their order, then the calls made into it.
// So ties need no sequence (the position breaks them), and a counting pass
// by where in the tick each call is due leaves only small groups to sort.
void ReadyCalls::sortPositions(std::int64_t tick) {
  const std::size_t count = loaded_.size();
  positions_.resize(count);
  if (count <= kSmallRun) {
    for (std::size_t i = 0; i < count; ++i) positions_[i] = Position{loaded_[i]->key, i};
    insertionSort(positions_);
    return;
  }
  const std::size_t parts = std::clamp(std::bit_ceil(count), kFewestParts, kMostParts);
  const auto scale = static_cast<double>(parts);
  const auto first = static_cast<double>(tick);
  partStarts_.assign(parts + 1, 0);
  parts_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Monotonic in the due time, and clamped for the ticks at the limits.
    const double within = (dueOf(loaded_[i]->key) * kTicksPerSecond - first) * scale;
    const std::size_t part = within < 0            ? 0
                             : within >= scale - 1 ? parts - 1
                                                   : static_cast<std::size_t>(within);
    parts_[i] = static_cast<std::uint16_t>(part);
    ++partStarts_[part + 1];
  }
  for (std::size_t p = 1; p <= parts; ++p) partStarts_[p] += partStarts_[p - 1];
  for (std::size_t i = 0; i < count; ++i) {
    positions_[partStarts_[parts_[i]]++] = Position{loaded_[i]->key, i};
  }
  insertionSort(positions_);
}

void ReadyCalls::load(const CallList& bucket, std::int64_t tick) {
  assert(empty());
  loaded_.clear();
  bucket.forEach([this](const PendingCall& call) { loaded_.push_back(&call); });
  assert(std::is_sorted(
      loaded_.begin(), loaded_.end(),
      [](const PendingCall* a, const PendingCall* b) { return a->sequence() < b->sequence(); }));
  sortPositions(tick);
  run_.clear();
  next_ = 0;
  lateCalls_.clear();
  freeLate_.clear();
  late_.clear();
  const std::size_t count = positions_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kPrefetchDistance < count)
      prefetchLine(loaded_[positions_[i + kPrefetchDistance].index]);
    run_.push_back(*loaded_[positions_[i].index]);
  }
}

void ReadyCalls::add(const PendingCall& call) {
  std::uint32_t slot;
  if (!freeLate_.empty()) {
    slot = freeLate_.back();
    freeLate_.pop_back();
    lateCalls_[slot] = call;
  } else {
    slot = static_cast<std::uint32_t>(lateCalls_.size());
    lateCalls_.push_back(call);
  }
  late_.push_back(LateKey{call.key, call.sequence(), slot});
  std::push_heap(late_.begin(), late_.end(), LaterKey{});
}

bool ReadyCalls::topIsLate() const {
  if (late_.empty()) return false;
  if (next_ == run_.size()) return true;
  const PendingCall& run = run_[next_];
  return order(late_.front().due, late_.front().sequence) < order(run.key, run.sequence());
}

void ReadyCalls::pop() {
  if (!topIsLate()) {
    ++next_;
    return;
  }
  freeLate_.push_back(late_.front().slot);
  std::pop_heap(late_.begin(), late_.end(), LaterKey{});
  late_.pop_back();
}

std::size_t ReadyCalls::sweep(const CallNames& names) {
  auto stale = [&](const PendingCall& call) {
    return call.named() && names.holding(call) == CallNames::kMissing;
  };
  const std::size_t before = size();
  std::size_t kept = 0;
  for (std::size_t i = next_; i < run_.size(); ++i) {
    if (!stale(run_[i])) run_[kept++] = run_[i];
  }
  run_.resize(kept);
  next_ = 0;
  std::erase_if(late_, [&](const LateKey& key) {
    if (!stale(lateCalls_[key.slot])) return false;
    freeLate_.push_back(key.slot);
    return true;
  });
  std::make_heap(late_.begin(), late_.end(), LaterKey{});
  return before - size();
}

void ReadyCalls::clear() {
  run_.clear();
  next_ = 0;
  lateCalls_.clear();
  freeLate_.clear();
  late_.clear();
}

}  // namespace scheduling

// --- scheduler -------------------------------------------------------------------

using scheduling::CallNames;

void Scheduler::Impl::schedule(double due, double period, const ScheduledCall& call) {
  Made& made = made_[madeCount_++];
  made.due = due;
  made.period = period;
  made.stamp = nextSequence_++;
  made.call = call;
  ++live_;
  if (madeCount_ == kMadeBatch) place();
  // Cancelling sweeps away the stale calls it leaves; this only bounds
  // memory should no cancel follow the ones already applied, so a look
  // every few schedules will do.
  if (--untilHeldCheck_ == 0) {
    untilHeldCheck_ = kHeldCheckEvery;
    if (stored() > (kStalePerLive + 2) * live_ + 2 * kSweepSlack) sweep();
  }
}

void Scheduler::Impl::place() const {
  for (std::size_t i = 0; i < madeCount_; ++i) {
    const Made& made = made_[i];
    // A NaN due time never comes due; -0 is the same time as +0.
    const double at = std::isnan(made.due) ? HUGE_VAL : made.due + 0.0;
    if (made.call.kind == ScheduledCall::Kind::Operation) {
      if (names_.logFull()) {
        const std::size_t cancelled = names_.apply();
        live_ -= cancelled;
        stale_ += cancelled;
      }
      names_.logAdd(made.call);
    }
    const std::int64_t tick = tickOf(at);
    if (tick >= wheel_.base()) [[likely]] {
      scheduling::PendingCall& pending = wheel_.stage(tick);
      pending.key = dueKey(at);
      pending.stamp = made.stamp;
      pending.period = made.period;
      pending.call = made.call;
    } else {
      ready_.add(scheduling::PendingCall{dueKey(at), made.stamp, made.period, made.call});
    }
  }
  madeCount_ = 0;
}

void Scheduler::Impl::add(const scheduling::PendingCall& call) const {
  const std::int64_t tick = tickOf(call);
  if (tick < wheel_.base()) {
    ready_.add(call);
  } else {
    wheel_.add(call, tick);
  }
}

void Scheduler::Impl::cancel(const ComponentHandle& owner, std::uint32_t operation) {
  if (madeCount_ > 0) place();  // their names are logged before the cancel
  if (names_.logFull() || sweepDue()) sweep();
  names_.logCancel(owner.index(), owner.generation(), operation, nextSequence_);
}

bool Scheduler::Impl::isScheduled(const ComponentHandle& owner, std::uint32_t operation) const {
  settle();
  return names_.find(owner.index(), owner.generation(), operation) != CallNames::kMissing;
}

void Scheduler::Impl::settle() const {
  if (madeCount_ > 0) place();
  if (names_.settled()) return;
  const std::size_t cancelled = names_.apply();
  live_ -= cancelled;
  stale_ += cancelled;
}

bool Scheduler::Impl::sweepDue() const {
  return stale_ > kStalePerLive * live_ + kSweepSlack;
}

void Scheduler::Impl::sweep() {
  settle();
  if (sweepDue()) {  // else not worth a pass over every call
    stale_ -= wheel_.sweep(names_) + ready_.sweep(names_);
    assert(stale_ == 0);
  }
}

bool Scheduler::Impl::loadNext(double limit) {
  const std::int64_t last = tickOf(limit);
  // A frame with nothing due: answered from a bound, without moving time
  // on in the wheel; that is done at least every lowest-level turn, so
  // that calls keep being placed near where they will be due.
  if (last < wheel_.earliest() && last - wheel_.base() < kIdleSteps) return false;
  for (;;) {
    const std::int64_t next = wheel_.nextTick();
    if (next > last) {
      if (last >= wheel_.base()) wheel_.advance(last + 1);
      return false;
    }
    if (const scheduling::CallList* due = wheel_.dueBucket(next)) {
      ready_.load(*due, next);
      wheel_.dropDue(next);
      return true;
    }
    wheel_.advance(next);  // moves the bucket that begins there down a level
  }
}

bool Scheduler::Impl::popDue(double now, ScheduledCall& out) {
  settle();
  const double limit = now + kDueTolerance;
  for (;;) {
    if (ready_.empty() && !loadNext(limit)) return false;
    if (const scheduling::PendingCall* later = ready_.ahead(kPrefetchDistance)) {
      if (later->named()) names_.prefetch(later->call);
    }
    scheduling::PendingCall& top = ready_.top();
    std::size_t name = CallNames::kMissing;
    if (top.named()) {
      name = names_.holding(top);
      if (name == CallNames::kMissing) {
        ready_.pop();
        --stale_;
        continue;
      }
    }
    const bool madeThisPhase = !top.rearmed() && top.sequence() >= phaseStart_;
    if (dueOf(top.key) > limit || madeThisPhase) return false;
    out = top.call;
    if (top.period > 0) {
      scheduling::PendingCall again = top;
      ready_.pop();
      again.key = dueKey(dueOf(again.key) + again.period);
      again.stamp = nextSequence_++ | scheduling::PendingCall::kRearmed;
      add(again);
    } else {
      if (name != CallNames::kMissing) names_.fired(name);
      --live_;
      ready_.pop();
    }
    return true;
  }
}

void Scheduler::Impl::clear() {
  madeCount_ = 0;
  names_.clear();
  wheel_.clear();
  ready_.clear();
  live_ = 0;
  stale_ = 0;
}

// --- the face -------------------------------------------------------------------

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}
Scheduler::~Scheduler() = default;

void Scheduler::schedule(double due, double period, const ScheduledCall& call) {
  impl_->schedule(due, period, call);
}
void Scheduler::cancel(const ComponentHandle& owner, std::uint32_t operation) {
  impl_->cancel(owner, operation);
}
bool Scheduler::isScheduled(const ComponentHandle& owner, std::uint32_t operation) const {
  return impl_->isScheduled(owner, operation);
}
void Scheduler::beginPhase() { impl_->beginPhase(); }
bool Scheduler::popDue(double now, ScheduledCall& out) { return impl_->popDue(now, out); }
const ScheduledCall* Scheduler::upcoming(std::size_t distance) const {
  return impl_->upcoming(distance);
}
std::size_t Scheduler::pending() const { return impl_->pending(); }
std::size_t Scheduler::stored() const { return impl_->stored(); }
void Scheduler::clear() { impl_->clear(); }

}  // namespace tervanel
