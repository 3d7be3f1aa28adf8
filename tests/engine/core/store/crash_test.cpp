// A process killed at any moment while it saves leaves a sound save holding
// at least every value whose save had returned.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/store/save_container.h"
#include "engine/core/store/store_test_support.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

using store_test::errorCount;
using store_test::openContainer;
using store_test::RawDatabase;
using store_test::TempFolder;

// What the child tells the parent about each step: it is about to save the
// counter, or that save has returned.
struct Report {
  enum Phase : std::int32_t { Saving = 1, Saved = 2 };
  std::int32_t counter = 0;
  std::int32_t phase = 0;
};

// The child: counts up in both stores, saving each step, and reports each
// step before its save and once the save has returned. Never returns.
[[noreturn]] void saveForever(const std::filesystem::path& folder, int out) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // do not outlive a parent that died
  Log log;
  std::string error;
  auto container = SaveContainer::open(SaveOptions{folder, ""}, log, error);
  if (!container) ::_exit(2);
  auto report = [out](std::int32_t counter, Report::Phase phase) {
    const Report r{counter, phase};
    // Less than PIPE_BUF bytes: one write, never split.
    if (::write(out, &r, sizeof r) != sizeof r) ::_exit(4);
  };
  std::int32_t counter = container->plain().get("Counter");
  for (int step = 0; step < 1'000'000; ++step) {
    ++counter;
    container->plain().set("Counter", counter);
    container->secure().set("Counter", counter);
    report(counter, Report::Saving);
    if (!container->save()) ::_exit(3);
    report(counter, Report::Saved);
  }
  ::_exit(5);
}

// The parent's end of the child's reports. It waits for reports, never for
// time: the limit only keeps a stuck child from hanging the suite, however
// slow the machine.
class ChildReports {
 public:
  static constexpr int kStallLimitMs = 120'000;

  explicit ChildReports(int fd) : fd_(fd) {}

  // Waits until `count` reports have come in all; false with `why` set when
  // the child ended first or reported nothing for the stall limit.
  bool waitFor(std::size_t count, std::string& why) {
    while (reports_.size() < count) {
      pollfd ready{fd_, POLLIN, 0};
      const int n = ::poll(&ready, 1, kStallLimitMs);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        why = "the saving child reported nothing for " + std::to_string(kStallLimitMs / 1000) +
              " s after " + std::to_string(reports_.size()) +
              " reports (a stuck child: the limit is only a safety net)";
        return false;
      }
      if (!readSome()) {
        why = "the saving child ended by itself after " + std::to_string(reports_.size()) +
              " reports";
        return false;
      }
    }
    return true;
  }
  // Once the child is dead: reads what it reported before it died.
  void drain() {
    while (readSome()) {
    }
  }
  // The last counter whose save had returned, if any.
  std::optional<std::int32_t> lastSaved() const {
    for (auto it = reports_.rbegin(); it != reports_.rend(); ++it) {
      if (it->phase == Report::Saved) return it->counter;
    }
    return std::nullopt;
  }
  // The last counter whose save had begun, if any.
  std::optional<std::int32_t> lastBegun() const {
    if (reports_.empty()) return std::nullopt;
    return reports_.back().counter;
  }

 private:
  // False at the end of the pipe.
  bool readSome() {
    char bytes[256];
    ssize_t n;
    while ((n = ::read(fd_, bytes, sizeof bytes)) < 0 && errno == EINTR) {
    }
    if (n <= 0) return false;
    pending_.append(bytes, static_cast<std::size_t>(n));
    std::size_t used = 0;
    for (; pending_.size() - used >= sizeof(Report); used += sizeof(Report)) {
      Report r;
      std::memcpy(&r, pending_.data() + used, sizeof r);
      reports_.push_back(r);
    }
    pending_.erase(0, used);
    return true;
  }

  int fd_;
  std::string pending_;
  std::vector<Report> reports_;
};

TEST(SaveCrash, KilledAtRandomMomentsTheSaveStaysSoundAndCurrent) {
  constexpr int kRounds = 50;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // Killed after this many reports: 1 is inside the first save, 2 just after
  // it, and so on. Every fifth round the child is killed at once, while it
  // starts up and opens the save.
  std::uniform_int_distribution<std::size_t> reportsBeforeKill(1, 6);

  TempFolder folder;
  std::int32_t onDisk = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      saveForever(folder.path(), fds[1]);
    }
    ::close(fds[1]);
    ChildReports reports(fds[0]);
    const std::size_t wanted = round % 5 == 0 ? 0 : reportsBeforeKill(random);
    std::string why;
    const bool progressed = reports.waitFor(wanted, why);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    reports.drain();
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself with status " << status << ": " << why;
    ASSERT_TRUE(progressed) << why;

    if (std::filesystem::exists(folder / "progress.db")) {
      RawDatabase disk(folder / "progress.db");
      EXPECT_EQ(disk.queryText("PRAGMA integrity_check"), "ok");
    }
    Log log;
    auto container = openContainer(folder.path(), log);
    ASSERT_NE(container, nullptr);
    const std::int32_t plain = container->plain().get("Counter");
    const std::int32_t secure = container->secure().get("Counter");
    EXPECT_EQ(errorCount(log), 0u) << log.lines().front().text;
    EXPECT_EQ(plain, secure) << "both stores commit together";
    // Every save that returned is on disk; the one under way when the child
    // died may be too; none that had not begun.
    EXPECT_GE(plain, reports.lastSaved().value_or(onDisk));
    EXPECT_LE(plain, reports.lastBegun().value_or(onDisk));
    onDisk = plain;
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
}  // namespace tervanel
