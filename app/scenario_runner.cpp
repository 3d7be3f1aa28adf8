/*
 * Takes a parsed script through one ScenarioRun, line by line, and turns what came of it into an
 * exit code and a closing line. The outcome of each step decides whether the loop goes on, and the
 * game is quit after the loop however it ended.
 */
#include "app/scenario_runner.h"

#include <signal.h>

#include "app/script.h"
#include "app/timeline.h"
#include "app/verbs/scenario_run.h"

namespace tervanel {

std::string signalName(int signal) {
  if (signal == SIGINT) return "SIGINT";
  if (signal == SIGTERM) return "SIGTERM";
  if (signal == SIGHUP) return "SIGHUP";
  return "signal " + std::to_string(signal);
}

int RunResult::exitCode() const {
  // Lost progress outranks a signal, and a signal outranks failures: a run stopped by SIGTERM (15)
  // exits with 143, but with 3 if writes were lost as well.
  if (unsavedSessions > 0) return kProgressLost;
  if (stopSignal != 0) return 128 + stopSignal;
  return failed > 0 || !abortedBy.empty() ? 1 : 0;
}

std::string RunResult::summary() const {
  std::string line =
      "scenario: " + std::to_string(passed) + " passed, " + std::to_string(failed) + " failed";
  if (!abortedBy.empty()) line += "; stopped at " + abortedBy;
  if (stopSignal != 0) line += "; stopped by " + signalName(stopSignal);
  if (unsavedSessions > 0) line += "; " + lostProgress();
  return line;
}

std::string RunResult::lostProgress() const {
  if (unsavedSessions == 0) return {};
  return "progress not saved: " + std::to_string(lostWrites) +
         (lostWrites == 1 ? " write lost" : " writes lost");
}

ScenarioRunner::ScenarioRunner(const Registry& registry, const ContentLibrary& content,
                               Timeline& timeline, RunSettings settings)
    : registry_(registry), content_(content), timeline_(timeline), settings_(std::move(settings)) {}

RunResult ScenarioRunner::run(const Script& script) {
  ScenarioRun run(registry_, content_, timeline_, settings_);
  // A reference into the run, so what the run records during the steps and in quitGame() is part
  // of what is returned.
  RunResult& result = run.result();
  for (const ScriptLine& line : script.lines) {
    // Polled before each line, so a signal that came between steps keeps the next one from
    // starting.
    result.stopSignal = run.stopSignal();
    if (result.stopSignal != 0) break;
    const std::string where =
        script.origin + ":" + std::to_string(line.line) + ": " + line.text + ": ";
    run.beginLine(where);
    const StepOutcome outcome = line.step.run(run);
    if (outcome.kind == StepOutcome::Kind::Stopped) {
      result.stopSignal = run.stopSignal();
      break;
    }
    if (outcome.kind == StepOutcome::Kind::Aborted) {
      result.abortedBy = where + outcome.why;
      break;
    }
  }
  if (result.stopSignal != 0) timeline_.note("stop", "signal " + std::to_string(result.stopSignal));
  run.quitGame();
  return result;
}

}  // namespace tervanel
