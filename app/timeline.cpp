/*
 * Stamps events with the clock's time, counts them by source and exact text, and prints or stores
 * them as the timeline was set up to do. The other note methods end in noteAt(), which keeps the
 * total, the counts, the echo and the entries in step. Count queries read the maps and work
 * without stored entries, while lines() needs them.
 */
#include "app/timeline.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ostream>

namespace tervanel {

namespace {
// Must be called with the value's own type: 0.1f gives "0.1", but widened to double first it would
// give "0.10000000149011612".
template <class T>
std::string shortest(T value) {
  char buffer[64];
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
  std::snprintf(stamp, sizeof stamp, "[%8.3f] ", time);
  std::string result = stamp + source;
  if (!text.empty()) result += " " + text;
  return result;
}

void Timeline::setClock(Clock clock) {
  // Read through the old clock, so this has to come before the clock is replaced.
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
  ++noted_;
  // Both maps compare with std::less<>, so the lookup takes the string_view as it is; a key string
  // is built only for a new source or text.
  auto bySource = counts_.find(source);
  if (bySource == counts_.end()) bySource = counts_.emplace(std::string(source), TextCounts{}).first;
  auto byText = bySource->second.find(text);
  if (byText == bySource->second.end()) {
    bySource->second.emplace(std::string(text), 1);
  } else {
    ++byText->second;
  }
  TimelineEntry entry{time, std::string(source), std::string(text)};
  if (echo_) {
    // Flushed line by line so that a watcher sees each event as it happens.
    *echo_ << entry.line() << std::endl;
  }
  if (keepEntries_) entries_.push_back(std::move(entry));
}

void Timeline::noteLine(std::string_view line) {
  // Only the first space splits: "audio Hero oneshot Hit" has the source "audio" and the text
  // "Hero oneshot Hit".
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
  const TextCounts& texts = countsOf(source);
  const auto found = texts.find(text);
  return found == texts.end() ? 0 : found->second;
}

const Timeline::TextCounts& Timeline::countsOf(std::string_view source) const {
  // Gives an unknown source an empty map that outlives the call, as the result is a reference.
  static const TextCounts kNone;
  const auto found = counts_.find(source);
  return found == counts_.end() ? kNone : found->second;
}

}  // namespace tervanel
