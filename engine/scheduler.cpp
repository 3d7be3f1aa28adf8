/*
 * Keeps pending calls in reusable slots, ordered by a binary heap whose items hold a slot index
 * and generation. Freeing a slot raises its generation, so heap items and name references still
 * pointing at it are recognised as stale and dropped later. A firing round starts with beginPhase
 * and then repeats popDue until it returns false; calls scheduled during the round wait for the
 * next phase.
 */
#include "engine/scheduler.h"

#include <algorithm>

namespace tervanel {

namespace {
// Due times are sums of float frame times; a tiny tolerance keeps a call due
// at 5.85 from slipping to the next frame because of rounding.
constexpr double kDueTolerance = 1e-9;

// The standard heap functions keep the largest item in front, so the order is inverted to bring
// the earliest due time there.
bool later(const auto& a, const auto& b) {
  if (a.due != b.due) return a.due > b.due;
  return a.sequence > b.sequence;
}
}  // namespace

void Scheduler::schedule(double due, double period, const ScheduledCall& call) {
  std::uint32_t index;
  if (!freeEntries_.empty()) {
    index = freeEntries_.back();
    freeEntries_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& entry = entries_[index];
  entry.due = due;
  entry.period = period;
  entry.phase = phase_;
  entry.active = true;
  entry.call = call;
  ++live_;
  if (call.kind == ScheduledCall::Kind::Operation) {
    NamedCalls& named = byName_[keyOf(call.owner, call.operation)];
    // Drop references to calls that already fired so the list stays short.
    if (named.refs.size() >= 2 * named.live + 8) {
      std::erase_if(named.refs, [this](const EntryRef& r) { return !isLive(r); });
    }
    named.refs.push_back(EntryRef{index, entry.generation});
    ++named.live;
  }
  push(index);
}

void Scheduler::push(std::uint32_t index) {
  const Entry& entry = entries_[index];
  heap_.push_back(HeapItem{entry.due, nextSequence_++, index, entry.generation});
  std::push_heap(heap_.begin(), heap_.end(),
                 [](const HeapItem& a, const HeapItem& b) { return later(a, b); });
}

void Scheduler::release(std::uint32_t index, bool unlinkName) {
  Entry& entry = entries_[index];
  // The key is built from the stored call, so this must run before the call is reset below.
  if (unlinkName && entry.call.kind == ScheduledCall::Kind::Operation) {
    auto it = byName_.find(keyOf(entry.call.owner, entry.call.operation));
    if (it != byName_.end() && --it->second.live == 0) byName_.erase(it);
  }
  entry.active = false;
  ++entry.generation;
  entry.call = {};
  freeEntries_.push_back(index);
  --live_;
}

void Scheduler::cancel(const ComponentHandle& owner, std::uint32_t operation) {
  auto it = byName_.find(keyOf(owner, operation));
  if (it == byName_.end()) return;
  // The references are moved out because erasing the name destroys its list; release then has no
  // name left to unlink.
  std::vector<EntryRef> refs = std::move(it->second.refs);
  byName_.erase(it);
  for (const EntryRef& ref : refs) {
    if (isLive(ref)) release(ref.entry, /*unlinkName=*/false);
  }
  // Cancelled calls leave stale heap items behind; rebuild once they dominate.
  if (heap_.size() > 2 * live_ + 1024) {
    std::erase_if(heap_, [this](const HeapItem& item) {
      const Entry& e = entries_[item.entry];
      return !e.active || e.generation != item.generation;
    });
    std::make_heap(heap_.begin(), heap_.end(),
                   [](const HeapItem& a, const HeapItem& b) { return later(a, b); });
  }
}

bool Scheduler::isScheduled(const ComponentHandle& owner, std::uint32_t operation) const {
  return byName_.contains(keyOf(owner, operation));
}

bool Scheduler::anyDue(double now) const {
  return !heap_.empty() && heap_.front().due <= now + kDueTolerance;
}

bool Scheduler::popDue(double now, ScheduledCall& out) {
  auto cmp = [](const HeapItem& a, const HeapItem& b) { return later(a, b); };
  while (!heap_.empty()) {
    const HeapItem top = heap_.front();
    const Entry& entry = entries_[top.entry];
    const bool stale = !entry.active || entry.generation != top.generation;
    if (!stale) {
      if (top.due > now + kDueTolerance || entry.phase >= phase_) return false;
    }
    std::pop_heap(heap_.begin(), heap_.end(), cmp);
    heap_.pop_back();
    if (stale) continue;

    out = entry.call;
    if (entry.period > 0) {
      // The next due time counts from the previous one, not from now: a call due at 1.0 with
      // period 0.5, popped at 2.1, comes out for 1.0, 1.5 and 2.0 and then waits at 2.5. Its phase
      // is unchanged, so this catching up fits in one phase.
      Entry& rearmed = entries_[top.entry];
      rearmed.due += rearmed.period;
      push(top.entry);
    } else {
      release(top.entry);
    }
    return true;
  }
  return false;
}

void Scheduler::clear() {
  // Slots, heap and names must be emptied together: new slots restart at generation 0, so an item
  // kept from before could match one of them.
  entries_.clear();
  freeEntries_.clear();
  heap_.clear();
  byName_.clear();
  live_ = 0;
}

}  // namespace tervanel
