#include "engine/core/runtime/scheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <coroutine>
#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tervanel {
namespace {

constexpr double kTolerance = 1e-9;
constexpr double kDay = 24.0 * 3600.0;

// A call named (component, operation); `id` rides in the object handle so
// that each fired call can be told apart.
ScheduledCall named(std::uint32_t component, std::uint32_t operation, std::uint32_t id,
                    std::uint32_t generation = 1) {
  ScheduledCall call;
  call.kind = ScheduledCall::Kind::Operation;
  call.owner = ComponentHandle(nullptr, component, generation);
  call.operation = operation;
  call.object = ObjectHandle(nullptr, id, 0);
  return call;
}

// A call no name holds, as a sequence wait is.
ScheduledCall unnamed(std::uint32_t id) {
  ScheduledCall call;
  call.kind = ScheduledCall::Kind::Resume;
  call.owner = ComponentHandle(nullptr, 0, 1);
  call.object = ObjectHandle(nullptr, id, 0);
  return call;
}

std::uint32_t idOf(const ScheduledCall& call) {
  return call.object.index();
}

// Ids of the calls fired in one phase at `now`.
std::vector<std::uint32_t> firePhase(Scheduler& scheduler, double now) {
  std::vector<std::uint32_t> ids;
  scheduler.beginPhase();
  ScheduledCall out;
  while (scheduler.popDue(now, out)) ids.push_back(idOf(out));
  return ids;
}

using Ids = std::vector<std::uint32_t>;

TEST(SchedulerTest, EqualDueTimesFireInTheOrderMadeWhicheverLevelTheyWaitedIn) {
  Scheduler scheduler;
  // Made at time 0, so these wait high in the wheel and move down later.
  scheduler.schedule(3600.0, 0, named(1, 0, 1));
  scheduler.schedule(100.0, 0, named(2, 0, 2));
  scheduler.schedule(3600.0, 0, unnamed(3));
  EXPECT_EQ(firePhase(scheduler, 99.99), Ids{});
  // Made close to their time, straight into the lowest level or the ready set.
  scheduler.schedule(100.0, 0, named(4, 0, 4));
  scheduler.schedule(99.0, 0, named(5, 0, 5));  // already past
  EXPECT_EQ(firePhase(scheduler, 100.0), (Ids{5, 2, 4}));
  EXPECT_EQ(firePhase(scheduler, 3599.0), Ids{});
  scheduler.schedule(3600.0, 0, named(6, 0, 6));
  scheduler.schedule(3600.0, 0, unnamed(7));
  EXPECT_EQ(firePhase(scheduler, 7200.0), (Ids{1, 3, 6, 7}));
  EXPECT_EQ(scheduler.pending(), 0u);
}

TEST(SchedulerTest, CallsMadeWhileFiringWaitForTheNextPhase) {
  Scheduler scheduler;
  scheduler.schedule(1.0, 0, named(1, 0, 1));
  scheduler.schedule(1.0, 0, named(2, 0, 2));
  scheduler.beginPhase();
  ScheduledCall out;
  ASSERT_TRUE(scheduler.popDue(1.0, out));
  EXPECT_EQ(idOf(out), 1u);
  scheduler.schedule(0.5, 0, named(3, 0, 3));  // earlier than everything, but made now
  EXPECT_FALSE(scheduler.popDue(1.0, out));
  EXPECT_EQ(firePhase(scheduler, 1.0), (Ids{3, 2}));
}

TEST(SchedulerTest, RepeatingCallCatchesUpWithinOnePhaseAndStopsWhenCancelled) {
  Scheduler scheduler;
  scheduler.schedule(0.01, 0.01, named(1, 0, 1));
  scheduler.schedule(0.025, 0, named(2, 0, 2));
  // Repeats fire until they pass the time, in due order with other calls.
  EXPECT_EQ(firePhase(scheduler, 0.0505), (Ids{1, 1, 2, 1, 1, 1}));
  EXPECT_TRUE(scheduler.isScheduled(ComponentHandle(nullptr, 1, 1), 0));
  scheduler.cancel(ComponentHandle(nullptr, 1, 1), 0);
  EXPECT_FALSE(scheduler.isScheduled(ComponentHandle(nullptr, 1, 1), 0));
  EXPECT_EQ(firePhase(scheduler, 10.0), Ids{});
  EXPECT_EQ(scheduler.pending(), 0u);
}

TEST(SchedulerTest, DueTimesAtTheEdges) {
  struct Case {
    const char* what;
    double due;
    double now;
    bool fires;
  };
  const Case cases[] = {
      {"within the tolerance", 1.0 + kTolerance / 2, 1.0, true},
      {"just beyond the tolerance", 1.0 + 10 * kTolerance, 1.0, false},
      {"long past", -1.0e6, 0.0, true},
      {"a year out, reached", 365 * kDay, 365 * kDay, true},
      {"a year out, a second early", 365 * kDay, 365 * kDay - 1, false},
      {"beyond the wheel's reach, reached", 60 * kDay + 0.5, 60 * kDay + 0.5, true},
      {"never", std::numeric_limits<double>::infinity(), 1.0e300, false},
      {"not a number", std::nan(""), 1.0e300, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scheduler scheduler;
    scheduler.schedule(c.due, 0, named(1, 0, 1));
    scheduler.schedule(0.25, 0, unnamed(2));  // moves time along first
    EXPECT_EQ(firePhase(scheduler, 0.25).size(), c.due <= 0.25 ? 2u : 1u);
    EXPECT_EQ(firePhase(scheduler, c.now).size() + (c.due <= 0.25 ? 1 : 0), c.fires ? 1u : 0u);
    EXPECT_EQ(scheduler.isScheduled(ComponentHandle(nullptr, 1, 1), 0), !c.fires);
  }
}

// A cancelled name keeps its slot in the name table while other names sit
// behind it; a new name may then take that slot. Scheduling the cancelled
// name again must not bring its cancelled call back. Tried over many triples
// of names so that, whatever the table's hash, some of them share a slot.
TEST(SchedulerTest, ACancelledNameWhoseSlotWasTakenKeepsItsOldCallsStale) {
  for (std::uint32_t a = 1; a <= 30; ++a) {
    for (std::uint32_t behind = 31; behind <= 60; ++behind) {
      for (std::uint32_t taker = 61; taker <= 90; ++taker) {
        Scheduler scheduler;
        scheduler.schedule(100.0, 0, named(a, 0, 1));
        scheduler.schedule(100.0, 0, named(behind, 0, 2));
        scheduler.cancel(ComponentHandle(nullptr, a, 1), 0);
        scheduler.schedule(100.0, 0, named(taker, 0, 3));
        scheduler.schedule(100.0, 0, named(a, 0, 4));
        ASSERT_EQ(firePhase(scheduler, 100.0), (Ids{2, 3, 4}))
            << a << " " << behind << " " << taker;
      }
    }
  }
}

TEST(SchedulerTest, EndlessScheduleAndCancelChurnKeepsMemoryBounded) {
  Scheduler scheduler;
  for (std::uint32_t i = 0; i < 1000; ++i) scheduler.schedule(10.0 + i, 0, named(i, 0, i));
  std::size_t mostStored = 0;
  for (std::uint32_t round = 0; round < 200000; ++round) {
    // Far out, so nothing is swept by firing; fresh generations, so names churn too.
    const std::uint32_t component = 5000 + round % 300;
    scheduler.schedule(kDay + round, 0, named(component, 1, round, round / 300 + 1));
    scheduler.schedule(2 * kDay + round, 0, named(component, 1, round, round / 300 + 1));
    scheduler.cancel(ComponentHandle(nullptr, component, round / 300 + 1), 1);
    mostStored = std::max(mostStored, scheduler.stored());
  }
  EXPECT_EQ(scheduler.pending(), 1000u);
  EXPECT_LT(mostStored, 3 * 1000u + 8192u);  // stale calls are swept at twice the live ones
  EXPECT_EQ(firePhase(scheduler, 3 * kDay + 200000).size(), 1000u);
  EXPECT_EQ(scheduler.stored(), 0u);
}

// Calls cancelled while they still wait in the wheel stay dead whichever way
// they leave it (moving down a level, coming due, a sweep), and calls made
// under the same names afterwards fire as themselves: never an old call in a
// new one's place.
TEST(SchedulerTest, CancelledCallsNeverFireAndLaterCallsUnderTheirNamesDo) {
  Scheduler scheduler;
  std::set<std::uint32_t> seen;
  auto fire = [&](double now) {
    for (const std::uint32_t id : firePhase(scheduler, now)) {
      EXPECT_TRUE(seen.insert(id).second) << id << " fired twice";
      EXPECT_EQ(id % 2, 1u) << id << " was cancelled";
    }
  };
  // Odd ids live, even ones cancelled; due times that wait in every level,
  // in the overflow and in the ready set. Each round schedules under the
  // names the previous one fired or cancelled.
  for (std::uint32_t round = 0; round < 3; ++round) {
    for (std::uint32_t i = 0; i < 3000; ++i) {
      const double start = round * 10.0;
      const double due = start + (i % 3 == 0 ? 0.001 * i : i % 3 == 1 ? 5.0 : 3600.0 * i);
      scheduler.schedule(due, 0, named(i, round, round * 10000 + i));
    }
    for (std::uint32_t i = 0; i < 3000; i += 2) {
      scheduler.cancel(ComponentHandle(nullptr, i, 1), round);
    }
    fire(round * 10.0 + 2.0);
  }
  // Enough cancelled calls at once for a sweep.
  for (std::uint32_t i = 0; i < 20000; ++i) {
    scheduler.schedule(400 * kDay, 0, named(50000 + i, 9, 100000 + 2 * i));
  }
  for (std::uint32_t i = 0; i < 20000; ++i)
    scheduler.cancel(ComponentHandle(nullptr, 50000 + i, 1), 9);
  EXPECT_EQ(scheduler.pending(), 3u * 1500u - seen.size());
  EXPECT_LT(scheduler.stored(), 20000u);  // swept
  for (double now = 1; now < 800 * kDay; now *= 2) fire(now);
  EXPECT_EQ(seen.size(), 3u * 1500u);
  EXPECT_EQ(scheduler.stored(), 0u);
}

// A call that comes due with others in the same phase cancels some of them:
// ones already sorted into the ready set and ones still in the wheel.
TEST(SchedulerTest, ACancelDuringFiringStopsCallsDueLaterInThePhase) {
  Scheduler scheduler;
  scheduler.schedule(1.0, 0, named(1, 0, 1));
  scheduler.schedule(1.0, 0, named(2, 0, 2));  // same tick: already ready
  scheduler.schedule(1.5, 0, named(3, 0, 3));  // a later bucket
  scheduler.schedule(1.5, 0, named(4, 0, 4));
  scheduler.schedule(1.25, 0.25, named(5, 0, 5));  // repeating
  scheduler.beginPhase();
  ScheduledCall out;
  ASSERT_TRUE(scheduler.popDue(2.0, out));
  EXPECT_EQ(idOf(out), 1u);
  scheduler.cancel(ComponentHandle(nullptr, 2, 1), 0);
  scheduler.cancel(ComponentHandle(nullptr, 3, 1), 0);
  Ids rest;
  while (scheduler.popDue(2.0, out)) {
    rest.push_back(idOf(out));
    if (idOf(out) == 5) scheduler.cancel(ComponentHandle(nullptr, 5, 1), 0);
  }
  EXPECT_EQ(rest, (Ids{5, 4}));  // 5 cancels itself after its first firing
  EXPECT_EQ(scheduler.pending(), 0u);
}

// A repeating call cancelled from its own firing and scheduled again under
// the same name: the old series stops, the new one runs from its own time,
// in order with the calls made around it.
TEST(SchedulerTest, ARepeatingCallRescheduledWhileCancelledKeepsOnlyTheNewSeries) {
  Scheduler scheduler;
  scheduler.schedule(0.5, 0.5, named(1, 0, 1));
  scheduler.schedule(0.75, 0, named(2, 0, 2));
  scheduler.beginPhase();
  ScheduledCall out;
  ASSERT_TRUE(scheduler.popDue(0.5, out));
  EXPECT_EQ(idOf(out), 1u);
  scheduler.cancel(ComponentHandle(nullptr, 1, 1), 0);
  scheduler.schedule(0.75, 0.25, named(1, 0, 3));  // ties with 2, made after it
  EXPECT_FALSE(scheduler.popDue(0.5, out));
  EXPECT_EQ(firePhase(scheduler, 1.25), (Ids{2, 3, 3, 3}));
  EXPECT_TRUE(scheduler.isScheduled(ComponentHandle(nullptr, 1, 1), 0));
  EXPECT_EQ(scheduler.pending(), 1u);
}

// Calls keep every field they were made with, whichever worlds their
// handles belong to.
TEST(SchedulerTest, CallsComeOutAsTheyWereMade) {
  int worlds[3];
  auto* first = reinterpret_cast<World*>(&worlds[0]);
  auto* second = reinterpret_cast<World*>(&worlds[1]);
  int frame = 0;
  const auto sequence = std::coroutine_handle<>::from_address(&frame);
  struct Case {
    World* owner;
    World* object;
  };
  const Case cases[] = {
      {first, first}, {first, nullptr}, {nullptr, first}, {first, second}, {nullptr, nullptr}};
  Scheduler scheduler;
  std::vector<ScheduledCall> made;
  for (std::uint32_t i = 0; i < std::size(cases); ++i) {
    ScheduledCall call;
    call.kind = i % 2 ? ScheduledCall::Kind::Resume : ScheduledCall::Kind::Operation;
    call.operation = 7 + i;
    call.owner = ComponentHandle(cases[i].owner, 100 + i, 3 + i);
    call.object = ObjectHandle(cases[i].object, 200 + i, 5 + i);
    call.sequence = i % 2 ? sequence : std::coroutine_handle<>{};
    scheduler.schedule(1.0 + i, 0, call);
    made.push_back(call);
  }
  scheduler.beginPhase();
  for (const ScheduledCall& want : made) {
    ScheduledCall got;
    ASSERT_TRUE(scheduler.popDue(10.0, got));
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.operation, want.operation);
    EXPECT_EQ(got.owner, want.owner);
    EXPECT_EQ(got.object, want.object);
    EXPECT_EQ(got.object.world(), want.object.world());
    EXPECT_EQ(got.sequence, want.sequence);
  }
}

// --- differential test against a plain ordered map --------------------------------

// The same contract, written the obvious way: every call in one map ordered
// by (due time, order made).
class ReferenceScheduler {
 public:
  void schedule(double due, double period, const ScheduledCall& call) {
    if (std::isnan(due)) due = std::numeric_limits<double>::infinity();
    insert(Key{due + 0.0, sequence_++}, Entry{call, period, phase_});
  }
  void cancel(const ComponentHandle& owner, std::uint32_t operation) {
    const auto calls = byName_.find(nameOf(owner, operation));
    if (calls == byName_.end()) return;
    for (const Key& key : calls->second) calls_.erase(key);
    byName_.erase(calls);
  }
  bool isScheduled(const ComponentHandle& owner, std::uint32_t operation) const {
    return byName_.contains(nameOf(owner, operation));
  }
  void beginPhase() { ++phase_; }
  bool popDue(double now, ScheduledCall& out) {
    if (calls_.empty()) return false;
    const auto [key, entry] = *calls_.begin();
    if (key.first > now + kTolerance || entry.phase == phase_) return false;
    out = entry.call;
    erase(key, entry);
    if (entry.period > 0) insert(Key{key.first + entry.period, sequence_++}, entry);
    return true;
  }
  std::size_t pending() const { return calls_.size(); }

 private:
  using Key = std::pair<double, std::uint64_t>;
  using Name = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;
  struct Entry {
    ScheduledCall call;
    double period;
    std::uint64_t phase;
  };
  static Name nameOf(const ComponentHandle& owner, std::uint32_t operation) {
    return {owner.index(), owner.generation(), operation};
  }
  static bool isNamed(const Entry& e) { return e.call.kind == ScheduledCall::Kind::Operation; }
  void insert(const Key& key, const Entry& entry) {
    calls_.emplace(key, entry);
    if (isNamed(entry)) byName_[nameOf(entry.call.owner, entry.call.operation)].insert(key);
  }
  void erase(const Key& key, const Entry& entry) {
    calls_.erase(key);
    if (!isNamed(entry)) return;
    const auto calls = byName_.find(nameOf(entry.call.owner, entry.call.operation));
    calls->second.erase(key);
    if (calls->second.empty()) byName_.erase(calls);
  }

  std::map<Key, Entry> calls_;
  std::map<Name, std::set<Key>> byName_;
  std::uint64_t sequence_ = 0;
  std::uint64_t phase_ = 1;
};

// How a random trace picks its times and names.
struct TraceProfile {
  const char* what;
  std::uint32_t seed;
  std::uint32_t names;  // components drawn from; two operations each
  double frame;         // typical time step
  double jumpChance;    // chance a step jumps far (hours to years)
  double gridChance;    // chance a due time lies on a coarse grid (ties)
  double repeatChance;  // chance a call repeats
  int steps;
  // Chance a step makes a run of calls, with some cancels and look-ups among
  // them, and nothing else read until it ends (calls are placed in batches).
  double burstChance = 0;
};

void PrintTo(const TraceProfile& profile, std::ostream* out) {
  *out << profile.what;
}

class SchedulerDifferentialTest : public ::testing::TestWithParam<TraceProfile> {};

TEST_P(SchedulerDifferentialTest, MatchesThePlainOrderedMapOverALongRandomTrace) {
  const TraceProfile& profile = GetParam();
  std::mt19937_64 random(profile.seed);
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto pickName = [&] {
    const auto component = static_cast<std::uint32_t>(
        std::uniform_int_distribution<std::uint32_t>(0, profile.names - 1)(random));
    return std::make_pair(ComponentHandle(nullptr, component, 1 + component % 3),
                          static_cast<std::uint32_t>(random() % 2));
  };

  Scheduler scheduler;
  ReferenceScheduler reference;
  double now = 0;
  std::uint32_t nextId = 1;

  auto delay = [&]() -> double {
    if (chance(profile.gridChance)) return std::floor(uniform(0, 16)) / 8;  // many ties
    const double pick = uniform(0, 1);
    if (pick < 0.05) return -uniform(0, 100);           // in the past
    if (pick < 0.08) return 0;                          // now
    if (pick < 0.10) return uniform(-2e-9, 2e-9);       // now, within the tolerance or not
    if (pick < 0.15) return uniform(0, 2e-3);           // within a tick or two
    if (pick < 0.75) return uniform(0, 5);              // seconds
    if (pick < 0.90) return uniform(5, 3600);           // up to an hour
    if (pick < 0.97) return uniform(3600, 400 * kDay);  // beyond the wheel's reach
    if (pick < 0.99) return 1e9 * uniform(1, 2);        // decades
    return std::numeric_limits<double>::infinity();
  };
  auto scheduleOne = [&] {
    const double due = now + delay();
    double period = 0;
    if (chance(profile.repeatChance)) {
      period = chance(0.2)   ? uniform(1e-4, 2e-3)
               : chance(0.5) ? uniform(0.01, 2)
                             : uniform(2, 7200);
    }
    ScheduledCall call;
    if (chance(0.85)) {
      const auto [owner, operation] = pickName();
      call = named(owner.index(), operation, nextId++, owner.generation());
    } else {
      call = unnamed(nextId++);
      period = 0;  // sequence waits and removals never repeat
    }
    scheduler.schedule(due, period, call);
    reference.schedule(due, period, call);
  };
  auto cancelOne = [&] {
    const auto [owner, operation] = pickName();
    scheduler.cancel(owner, operation);
    reference.cancel(owner, operation);
  };

  auto checkOne = [&](int step) {
    const auto [owner, operation] = pickName();
    ASSERT_EQ(scheduler.isScheduled(owner, operation), reference.isScheduled(owner, operation))
        << "step " << step;
  };
  auto burst = [&](int step) {
    const int length = std::uniform_int_distribution<int>(1, 300)(random);
    for (int i = 0; i < length; ++i) {
      const double pick = uniform(0, 1);
      if (pick < 0.9) {
        scheduleOne();
      } else if (pick < 0.95) {
        cancelOne();
      } else {
        checkOne(step);
      }
    }
  };

  std::size_t fired = 0;
  for (int step = 0; step < profile.steps; ++step) {
    const double action = uniform(0, 1);
    if (chance(profile.burstChance)) {
      burst(step);
    } else if (action < 0.45) {
      scheduleOne();
    } else if (action < 0.60) {
      cancelOne();
    } else if (action < 0.70) {
      checkOne(step);
    } else {
      // A frame: time moves on, then due calls fire; some fired calls make
      // or cancel calls, as operations do.
      if (chance(profile.jumpChance)) {
        now += uniform(3600, 200 * kDay);
      } else if (!chance(0.1)) {  // else a frame that moves no time
        now += uniform(0, 2 * profile.frame);
      }
      scheduler.beginPhase();
      reference.beginPhase();
      for (;;) {
        ScheduledCall got;
        ScheduledCall want;
        const bool gotOne = scheduler.popDue(now, got);
        const bool wantOne = reference.popDue(now, want);
        ASSERT_EQ(gotOne, wantOne) << "step " << step << " at " << now;
        if (!gotOne) break;
        ASSERT_EQ(idOf(got), idOf(want)) << "step " << step << " at " << now;
        ++fired;
        if (chance(profile.burstChance)) burst(step);
        if (chance(0.15)) scheduleOne();
        if (chance(0.05)) cancelOne();
        if (chance(0.05) && got.kind == ScheduledCall::Kind::Operation) {
          scheduler.cancel(got.owner, got.operation);  // a call that cancels itself
          reference.cancel(got.owner, got.operation);
        }
      }
    }
    ASSERT_EQ(scheduler.pending(), reference.pending()) << "step " << step;
  }
  EXPECT_GT(fired, static_cast<std::size_t>(profile.steps) / 10) << "the trace fired too little";
}

INSTANTIATE_TEST_SUITE_P(
    Traces, SchedulerDifferentialTest,
    ::testing::Values(TraceProfile{"ties_few_names", 1, 8, 1.0 / 60, 0.0, 0.6, 0.2, 60000},
                      TraceProfile{"frames_many_names", 2, 20000, 1.0 / 60, 0.002, 0.1, 0.1,
                                   150000},
                      TraceProfile{"long_jumps", 3, 500, 0.5, 0.05, 0.2, 0.15, 60000},
                      TraceProfile{"coarse_frames", 4, 2000, 4.0, 0.01, 0.3, 0.3, 60000},
                      // Names crowd the table, so names are found in runs of others.
                      TraceProfile{"crowded_names", 5, 100, 1.0 / 60, 0.001, 0.1, 0.1, 150000},
                      // Runs of calls made with nothing else read in between,
                      // also from inside the firing.
                      TraceProfile{"bursts", 6, 3000, 1.0 / 60, 0.002, 0.3, 0.1, 3000, 0.05}),
    [](const ::testing::TestParamInfo<TraceProfile>& info) {
      return std::string(info.param.what);
    });

}  // namespace
}  // namespace tervanel
