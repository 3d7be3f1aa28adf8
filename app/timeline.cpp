/*
 * Keeps the events of a run in the order they are noted. The other ways to note an event lead to
 * noteAt(), which stores the entry and prints it when there is an echo stream.
 */
#include "app/timeline.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ostream>

namespace tervanel {

namespace {
template <class T>
std::string shortest(T value) {
  char buffer[64];
  // The type is kept because it decides the digits: 0.1f gives "0.1", but widened to double it
  // would give "0.10000000149011612".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
}  // namespace

std::string formatNumber(double value) {
  return shortest(value);
}

std::string formatNumber(float value) {
  return shortest(value);
}

std::string TimelineEntry::line() const {
  char stamp[48];
  // Eight places with three decimals keep the stamps aligned: 12.5 becomes "[  12.500] ".
  std::snprintf(stamp, sizeof stamp, "[%8.3f] ", time);
  std::string result = stamp + source;
  if (!text.empty()) result += " " + text;
  return result;
}

void Timeline::setClock(Clock clock) {
  // Read from the old clock before it is replaced, so that now() has a time to give once the clock
  // is null.
  heldTime_ = now();
  clock_ = std::move(clock);
}

double Timeline::now() const {
  return clock_ ? clock_() : heldTime_;
}

void Timeline::note(std::string_view source, std::string_view text) {
  noteAt(now(), source, text);
}

void Timeline::noteAt(double time, std::string_view source, std::string_view text) {
  entries_.push_back(TimelineEntry{time, std::string(source), std::string(text)});
  if (echo_) {
    // Flushed line by line so that a watcher sees each event as it happens.
    *echo_ << entries_.back().line() << std::endl;
  }
}

void Timeline::noteLine(std::string_view line) {
  // Only the first space splits: "ads Show now" has the source "ads" and the text "Show now".
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) {
    note(line, {});
  } else {
    note(line.substr(0, space), line.substr(space + 1));
  }
}

std::vector<std::string> Timeline::lines() const {
  std::vector<std::string> result;
  result.reserve(entries_.size());
  for (const TimelineEntry& entry : entries_) result.push_back(entry.line());
  return result;
}

std::size_t Timeline::count(std::string_view source, std::string_view text) const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(),
                    [&](const TimelineEntry& e) { return e.source == source && e.text == text; }));
}

}  // namespace tervanel
