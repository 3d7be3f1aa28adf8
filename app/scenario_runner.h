#pragma once
// Runs a parsed scenario script headless, frame by frame, on one save folder:
// a failed expectation is noted and the run goes on; a step that cannot be
// carried out (a tap on an object that is not there, a call with no component
// of the kind, a hit on an object without health, a game that cannot start)
// ends the run.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tervanel {

class ContentLibrary;
class Registry;
class Timeline;
struct Script;

struct RunSettings {
  // The save folder unless the script names one; empty: defaultSaveFolder().
  std::filesystem::path saveFolder;
  std::uint32_t seed = 0;  // unless the script sets one
  // The number of a signal that asks the run to stop, or 0; polled between
  // frames and steps. Null: never asked.
  std::function<int()> stopRequested;
  // The save's SQLite file layer (fault tests); empty: the default.
  std::string sqliteVfs;
};

struct RunResult {
  int passed = 0;
  int failed = 0;
  // "FILE:LINE: STEP: expected ..., actual ..." for each failed expectation.
  std::vector<std::string> failures;
  // "FILE:LINE: STEP: why" for the step that ended the run; empty when none did.
  std::string abortedBy;
  int stopSignal = 0;  // the signal that stopped the run, or 0
  // Sessions of the run that ended with writes that could not be saved, and
  // how many writes they lost.
  int unsavedSessions = 0;
  std::size_t lostWrites = 0;

  // kProgressLost when writes were lost, else 128 + the signal when one
  // stopped the run, else 1 when an expectation failed or a step could not be
  // carried out, else 0.
  int exitCode() const;
  // The run's last line: "scenario: 3 passed, 1 failed", followed by where
  // and why the run stopped early and what progress it lost:
  // "; stopped at FILE:LINE: STEP: why", "; stopped by SIGTERM",
  // "; progress not saved: 2 writes lost".
  std::string summary() const;
  // "progress not saved: 2 writes lost", or "" when nothing was lost.
  std::string lostProgress() const;
};

// "SIGTERM", "SIGINT", else "signal N".
std::string signalName(int signal);

// The exit code of a run that lost progress.
inline constexpr int kProgressLost = 3;

class ScenarioRunner {
 public:
  ScenarioRunner(const Registry& registry, const ContentLibrary& content, Timeline& timeline,
                 RunSettings settings);

  // Runs every line, then quits the game (committing what is pending) and
  // removes a fresh save folder. The choices a script makes for the device
  // and the ad network hold for every session of the run.
  RunResult run(const Script& script);

 private:
  const Registry& registry_;
  const ContentLibrary& content_;
  Timeline& timeline_;
  RunSettings settings_;
};

}  // namespace tervanel
