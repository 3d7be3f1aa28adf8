#pragma once
// The record of one scripted run: one line per event, stamped with the game
// time and printed as it happens. What expectations ask of it (how often a
// line came) is counted by distinct line, so a long run's memory does not
// grow with its length; the entries themselves are kept only for tests and
// tools that ask for them.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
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

// Whether a timeline keeps each entry (tests, tools) or only the counts that
// expectations read (a run of the command, a play session).
enum class TimelineMemory { KeepEntries, CountsOnly };

class Timeline {
 public:
  using Clock = std::function<double()>;

  // Lines are printed to `echo` as they are noted; nullptr prints nothing.
  explicit Timeline(std::ostream* echo = nullptr,
                    TimelineMemory memory = TimelineMemory::KeepEntries)
      : echo_(echo), keepEntries_(memory == TimelineMemory::KeepEntries) {}

  // The time lines are stamped with. A null clock holds the time it last read.
  void setClock(Clock clock);
  double now() const;

  void note(std::string_view source, std::string_view text);
  void noteAt(double time, std::string_view source, std::string_view text);
  // "ads ShowBanner": the first word is the source.
  void noteLine(std::string_view line);

  // How many lines have been noted since the timeline began.
  std::size_t noted() const { return noted_; }
  // Every entry in order; empty for a timeline that keeps counts only.
  const std::vector<TimelineEntry>& entries() const { return entries_; }
  std::vector<std::string> lines() const;
  // Entries of this source with exactly this text, since the timeline began.
  std::size_t count(std::string_view source, std::string_view text) const;
  // The distinct texts noted under `source`, each with how often it came.
  using TextCounts = std::map<std::string, std::size_t, std::less<>>;
  const TextCounts& countsOf(std::string_view source) const;

 private:
  std::ostream* echo_;
  bool keepEntries_;
  Clock clock_;
  double heldTime_ = 0.0;
  std::size_t noted_ = 0;
  std::vector<TimelineEntry> entries_;
  std::map<std::string, TextCounts, std::less<>> counts_;
};

// The shortest text that reads back as the same number: "0", "0.5", "1.25".
std::string formatNumber(double value);
std::string formatNumber(float value);

}  // namespace tervanel
