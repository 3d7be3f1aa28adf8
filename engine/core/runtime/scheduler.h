#pragma once
// Delayed and repeating calls in game time. Due calls come out in order of due
// time, ties in the order they were made (a repeating call counts as made again
// each time it re-arms); a call made in the current phase waits for the next.
// Scheduling, firing, cancelling a name and a frame in which nothing is due
// cost the same however many calls are pending.
//
// The calls wait in a timing wheel kept out of sight in scheduler.cpp, so
// that changing how they wait rebuilds that one file.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/platform/handles.h"

namespace tervanel {

struct ScheduledCall {
  enum class Kind : std::uint8_t { Operation, Resume, RemoveObject, RemoveComponent };
  Kind kind = Kind::Operation;
  std::uint32_t operation = 0;  // index of the owner kind's operation
  ComponentHandle owner;        // the component the call belongs to (empty for object removal)
  std::coroutine_handle<> sequence;
  ObjectHandle object;
};

class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // `due` in seconds of game time, past or future; period > 0 repeats.
  void schedule(double due, double period, const ScheduledCall& call);
  void cancel(const ComponentHandle& owner, std::uint32_t operation);
  bool isScheduled(const ComponentHandle& owner, std::uint32_t operation) const;

  // Opens a phase of firing: calls made from here on wait for the next one.
  void beginPhase();
  // The earliest call if it is due at `now` and was not made in this phase.
  bool popDue(double now, ScheduledCall& out);
  // A call that comes out `distance` places after the next one, if it is
  // known yet (possibly one since cancelled): for fetching what it needs ahead.
  const ScheduledCall* upcoming(std::size_t distance) const;

  std::size_t pending() const;
  // Calls held, counting cancelled ones not yet swept away.
  std::size_t stored() const;
  void clear();

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace tervanel
