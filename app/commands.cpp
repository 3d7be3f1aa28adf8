/*
 * Carries out the run, check and bake subcommands and turns their results into text and an exit
 * code. Each one first refuses an unusable content folder, then fills a registry of its own and
 * hands it on to the code that does the work. A run parses its script in full before any of it is
 * played, and takes its exit code from the run's result. Check and bake print their faults to
 * `out`, not `err`, and return 1 when there is at least one.
 */
#include "app/commands.h"

#include <exception>
#include <ostream>
#include <system_error>

#include "app/content_check.h"
#include "app/navmesh_bake.h"
#include "app/register_all.h"
#include "app/scenario_runner.h"
#include "app/script.h"
#include "app/text_file.h"
#include "app/timeline.h"
#include "engine/core/scenes/content.h"
#include "engine/core/runtime/quoted_name.h"
#include "game/platform/registry.h"

namespace tervanel {

namespace {

constexpr int kBadInput = 2;

// A usable content folder, or false with the cause said: it is missing, it
// is no folder, or the system cannot reach it (a loop of links, no right).
bool contentFolderExists(const std::filesystem::path& content, std::ostream& err) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(content, ec);
  if (std::filesystem::is_directory(status)) return true;
  err << "tervanel: the content folder " << printablePath(content.string());
  // Tested before `ec`, because a missing path can set `ec` too and would then be reported as
  // unreachable.
  if (status.type() == std::filesystem::file_type::not_found) {
    err << " does not exist\n";
  } else if (ec) {
    err << " cannot be reached: " << ec.message() << "\n";
  } else {
    err << " is not a folder\n";
  }
  return false;
}

// Adds a bare "s" for any count but 1, so 0 gives "0 faults" and 1 gives "1 fault". A word with
// another plural, such as "mesh", has to be spelled out by the caller.
std::string plural(int count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

}  // namespace

int runCommand(const RunOptions& options, std::ostream& out, std::ostream& err,
               std::function<int()> stopRequested) {
  if (!contentFolderExists(options.content, err)) return kBadInput;
  std::string text;
  std::string why;
  if (!readTextFile(options.script, text, &why)) {
    err << "tervanel: cannot read the script " << printablePath(options.script.string()) << ": "
        << why << "\n";
    return kBadInput;
  }

  Registry registry;
  registerAllComponents(registry);
  const ContentLibrary content(options.content);
  std::vector<std::string> errors;
  const auto script =
      parseScript(options.script.string(), text, ScriptContext{registry, content}, errors);
  // Without a parsed script nothing is played: two errors print as two lines, then the script's
  // path with "2 faults; nothing was run".
  if (!script) {
    for (const std::string& error : errors) err << error << "\n";
    err << options.script.string() << ": " << plural(static_cast<int>(errors.size()), "fault")
        << "; nothing was run\n";
    return kBadInput;
  }

  // With --quiet the timeline has no stream to write to, but the runner still gets one, and the
  // summary below is printed either way.
  Timeline timeline(options.quiet ? nullptr : &out, TimelineMemory::CountsOnly);
  ScenarioRunner runner(
      registry, content, timeline,
      RunSettings{options.saveFolder, options.seed, std::move(stopRequested), {}});
  const RunResult result = runner.run(*script);
  // Said here too, so that --quiet does not hide why a file was not read.
  for (const std::string& fault : content.readFaults()) err << "tervanel: " << fault << "\n";
  for (const std::string& failure : result.failures) err << failure << "\n";
  if (!result.abortedBy.empty()) err << result.abortedBy << "\n";
  if (result.stopSignal != 0) {
    err << "tervanel: stopped by " << signalName(result.stopSignal) << "\n";
  }
  if (result.unsavedSessions > 0) err << "tervanel: " << result.lostProgress() << "\n";
  // Flushed before the summary goes out, so that where both streams share a terminal the failures
  // stand above the closing line.
  err.flush();
  out << result.summary() << std::endl;
  return result.exitCode();
}

int checkCommand(const std::filesystem::path& content, std::ostream& out, std::ostream& err) {
  if (!contentFolderExists(content, err)) return kBadInput;
  Registry registry;
  registerAllComponents(registry);
  ContentReport report;
  // `report` is assigned only if checkContent returns. After an exception its counts are still 0,
  // so the summary reads "0 scenes, 0 templates, 0 scenarios: 1 fault" and the exit code is 1.
  try {
    report = checkContent(registry, content);
  } catch (const std::exception& e) {
    // Each file is checked on its own; this is a failure outside all of them.
    report.faults.push_back(content.string() + ": unexpected failure: " + e.what());
  }
  for (const std::string& fault : report.faults) out << fault << "\n";
  out << "check: " << plural(report.scenes, "scene") << ", " << plural(report.templates, "template")
      << ", " << plural(report.scenarios, "scenario") << ": "
      << (report.faults.empty() ? std::string("no faults")
                                : plural(static_cast<int>(report.faults.size()), "fault"))
      << std::endl;
  return report.faults.empty() ? 0 : 1;
}

int bakeCommand(const std::filesystem::path& content, bool checkOnly, std::ostream& out,
                std::ostream& err) {
  if (!contentFolderExists(content, err)) return kBadInput;
  Registry registry;
  registerAllComponents(registry);
  const BakeReport report = bakeContent(registry, content, checkOnly);
  for (const std::string& line : report.lines) out << line << "\n";
  for (const std::string& fault : report.faults) out << fault << "\n";
  out << (checkOnly ? "bake --check: " : "bake: ") << plural(report.scenes, "scene") << ", "
      << report.meshes << (report.meshes == 1 ? " mesh: " : " meshes: ") << report.unchanged
      << " unchanged";
  // Left out with `checkOnly`, which only compares. A full bake can end "bake: 1 scene, 2 meshes:
  // 1 unchanged, 1 written, 0 removed: no faults".
  if (!checkOnly) out << ", " << report.written << " written, " << report.removed << " removed";
  out << ": "
      << (report.faults.empty() ? std::string("no faults")
                                : plural(static_cast<int>(report.faults.size()), "fault"))
      << std::endl;
  return report.faults.empty() ? 0 : 1;
}

}  // namespace tervanel
