#pragma once
// Real time as the runtime keeps it, for platform pieces that wait in it
// (a video being watched) rather than in game time.

#include <functional>

namespace tervanel {

class RealTimeClock {
 public:
  // Seconds of real time since the run began.
  virtual double realTime() const = 0;
  // Runs `task` on the main thread once `seconds` of real time have passed.
  virtual void postAfterRealTime(double seconds, std::function<void()> task) = 0;

 protected:
  ~RealTimeClock() = default;
};

}  // namespace tervanel
