#pragma once
// The tervanel subcommands, as the command line calls them. Each returns the
// process's exit code: 0 success, 1 a failed run or faulty content, 2 bad
// input (an unreadable or faulty script, a missing content folder), 3 a run
// that lost progress, 128 + the signal when one stopped a run.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>

namespace tervanel {

struct RunOptions {
  std::filesystem::path script;
  std::filesystem::path content;
  std::filesystem::path saveFolder;  // empty: the script's savedir, else defaultSaveFolder()
  std::uint32_t seed = 0;
  bool quiet = false;  // no timeline on `out`
};

// `tervanel run`: the timeline and the closing count to `out`, the failures
// to `err`. `stopRequested` as in RunSettings.
int runCommand(const RunOptions& options, std::ostream& out, std::ostream& err,
               std::function<int()> stopRequested = {});

// `tervanel check`: every fault, then a one-line summary, to `out`.
int checkCommand(const std::filesystem::path& content, std::ostream& out, std::ostream& err);

// `tervanel bake`: the scenes' navigation meshes written beside them (with
// `checkOnly`, only compared); what changed and every fault, then a summary,
// to `out`.
int bakeCommand(const std::filesystem::path& content, bool checkOnly, std::ostream& out,
                std::ostream& err);

}  // namespace tervanel
