#pragma once
// Analytics of headless runs: events are queued the way a mobile client
// queues them until it can send, appended durably to an outbox file (one JSON
// object per line) when one is set, and reported to the listener.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/platform/analytics.h"

namespace tervanel {

class HeadlessAnalytics final : public AnalyticsService {
 public:
  struct Event {
    std::string name;
    double time;
  };
  using Clock = std::function<double()>;

  HeadlessAnalytics() = default;
  // Events are appended to this file (created when missing).
  explicit HeadlessAnalytics(std::filesystem::path outbox) : outbox_(std::move(outbox)) {}

  void CustomEvent(std::string_view name) override;

  const std::vector<Event>& events() const { return events_; }
  std::size_t count(std::string_view name) const;
  void setClock(Clock clock) { clock_ = std::move(clock); }
  void setListener(std::function<void(const std::string&)> listener) {
    listener_ = std::move(listener);
  }
  // Set once a write to the outbox failed (the event is still kept in memory).
  const std::string& lastError() const { return lastError_; }

 private:
  bool append(const Event& event);

  std::filesystem::path outbox_;
  std::vector<Event> events_;
  Clock clock_;
  std::function<void(const std::string&)> listener_;
  std::string lastError_;
};

}  // namespace tervanel
