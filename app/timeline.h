#pragma once
// The record of one scripted run: one line per event, stamped with the game
// time, printed as it happens and kept for tests.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace tervanel {

struct TimelineEntry {
  double time = 0.0;
  std::string source;  // what happened: "scene", "debug", "error", "store", "save", ...
  std::string text;

  // "[   5.850] scene Menu"
  std::string line() const;
};

class Timeline {
 public:
  using Clock = std::function<double()>;

  // Lines are printed to `echo` as they are noted; nullptr keeps them only.
  explicit Timeline(std::ostream* echo = nullptr) : echo_(echo) {}

  // The time lines are stamped with. A null clock holds the time it last read.
  void setClock(Clock clock);
  double now() const;

  void note(std::string_view source, std::string_view text);
  void noteAt(double time, std::string_view source, std::string_view text);
  // "ads ShowBanner": the first word is the source.
  void noteLine(std::string_view line);

  const std::vector<TimelineEntry>& entries() const { return entries_; }
  std::vector<std::string> lines() const;
  // Entries of this source with exactly this text.
  std::size_t count(std::string_view source, std::string_view text) const;

 private:
  std::ostream* echo_;
  Clock clock_;
  double heldTime_ = 0.0;
  std::vector<TimelineEntry> entries_;
};

// The shortest text that reads back as the same number: "0", "0.5", "1.25".
std::string formatNumber(double value);
std::string formatNumber(float value);

}  // namespace tervanel
