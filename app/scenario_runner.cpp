#include "app/scenario_runner.h"

#include "app/script.h"
#include "app/timeline.h"
#include "app/verbs/scenario_run.h"

namespace tervanel {

int RunResult::exitCode() const {
  if (stopSignal != 0) return 128 + stopSignal;
  return failed > 0 || !abortedBy.empty() ? 1 : 0;
}

ScenarioRunner::ScenarioRunner(const Registry& registry, const ContentLibrary& content,
                               Timeline& timeline, RunSettings settings)
    : registry_(registry), content_(content), timeline_(timeline), settings_(std::move(settings)) {}

RunResult ScenarioRunner::run(const Script& script) {
  ScenarioRun run(registry_, content_, timeline_, settings_);
  RunResult& result = run.result();
  for (const ScriptLine& line : script.lines) {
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
