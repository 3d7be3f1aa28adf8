/*
 * Stamps each event with the clock's time and keeps it in memory, then appends it to the outbox as
 * a line of JSON if a path is set, and last tells the listener how that went.
 */
#include "engine/device/services/headless_analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace tervanel {

void HeadlessAnalytics::CustomEvent(std::string_view name) {
  Event event{std::string(name), clock_ ? clock_() : 0.0};
  events_.push_back(event);
  // Without an outbox there is no write that could fail, so the event counts as stored.
  const bool stored = outbox_.empty() || append(event);
  if (listener_) {
    listener_("analytics " + event.name +
              (stored ? "" : " (outbox write failed: " + lastError_ + ")"));
  }
}

std::size_t HeadlessAnalytics::count(std::string_view name) const {
  return static_cast<std::size_t>(std::count_if(events_.begin(), events_.end(),
                                                [&](const Event& e) { return e.name == name; }));
}

bool HeadlessAnalytics::append(const Event& event) {
  const std::string line = nlohmann::json{{"name", event.name}, {"time", event.time}}.dump() + "\n";
  const int fd = ::open(outbox_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    lastError_ = outbox_.string() + ": " + std::strerror(errno);
    return false;
  }
  // The line goes out in a single write, and a short count is a failure. Only after a full write
  // does fdatasync wait for the data to reach storage.
  bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ok = ok && ::fdatasync(fd) == 0;
  if (!ok) lastError_ = outbox_.string() + ": " + std::strerror(errno);
  ::close(fd);
  return ok;
}

}  // namespace tervanel
