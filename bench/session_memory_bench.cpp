// Memory over a long session: `tervanel run` plays "Level70" headless for
// 10^4 frames and for 10^6 frames (about 4.6 hours of game time), the hero
// running all the while, and the peak resident memory of the two runs is
// compared. What a session keeps must not grow with its length: the
// timeline counts its lines by distinct text, and nothing else may pile up.
// The runs are children, so the peak is theirs alone (wait4's ru_maxrss).
// Fails (skips with an error) when the longer run peaks more than 2 MB above
// the shorter.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace tervanel {
namespace {

constexpr long kGrowthLimitKb = 2048;

struct ChildRun {
  int exitCode = -1;
  long peakKb = 0;
};

// Runs the built tervanel on a script playing `frames` frames; its exit code
// and peak resident memory.
ChildRun playLevel(const std::filesystem::path& folder, long frames) {
  const std::filesystem::path script = folder / ("play" + std::to_string(frames) + ".txt");
  std::ofstream(script) << "savedir fresh\nload Level70\naxis Vertical 1\naxis Horizontal 0.3\n"
                        << "frame " << frames << "\n";
  std::vector<std::string> words = {TERVANEL_BINARY, "run",          "--quiet",
                                    script.string(), "--content", TERVANEL_BENCH_CONTENT_DIR};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  ChildRun run;
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  pid_t done;
  while ((done = ::wait4(pid, &status, 0, &usage)) < 0 && errno == EINTR) {
  }
  if (done == pid && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.peakKb = usage.ru_maxrss;
  return run;
}

void BM_LongSessionPeakMemory(benchmark::State& state) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "tervanel-session-memory-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("cannot make a folder");
    return;
  }
  const std::filesystem::path folder = pattern;
  ChildRun shortRun;
  ChildRun longRun;
  for (auto _ : state) {
    shortRun = playLevel(folder, 10'000);
    longRun = playLevel(folder, 1'000'000);
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  state.counters["peak_kb_1e4_frames"] = static_cast<double>(shortRun.peakKb);
  state.counters["peak_kb_1e6_frames"] = static_cast<double>(longRun.peakKb);
  state.counters["growth_kb"] = static_cast<double>(longRun.peakKb - shortRun.peakKb);
  if (shortRun.exitCode != 0 || longRun.exitCode != 0) {
    state.SkipWithError("a run of the level failed");
  } else if (longRun.peakKb - shortRun.peakKb > kGrowthLimitKb) {
    state.SkipWithError("the peak memory grew by more than 2 MB from 10^4 to 10^6 frames");
  }
}

BENCHMARK(BM_LongSessionPeakMemory)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace tervanel
