// A process killed at any moment while it saves leaves a sound save holding
// at least every value whose save had returned.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>

#include "engine/store/save_container.h"
#include "engine/store/store_test_support.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

using store_test::errorCount;
using store_test::openContainer;
using store_test::RawDatabase;
using store_test::TempFolder;

// The child: counts up in both stores, saving each step, and reports a step
// to `out` only once its save has returned. Never returns.
[[noreturn]] void saveForever(const std::filesystem::path& folder, int out) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // do not outlive a parent that died
  Log log;
  std::string error;
  auto container = SaveContainer::open(SaveOptions{folder, ""}, log, error);
  if (!container) ::_exit(2);
  std::int32_t counter = container->plain().get("Counter");
  for (int step = 0; step < 1'000'000; ++step) {
    ++counter;
    container->plain().set("Counter", counter);
    container->secure().set("Counter", counter);
    if (!container->save()) ::_exit(3);
    if (::write(out, &counter, sizeof counter) != sizeof counter) ::_exit(4);
  }
  ::_exit(5);
}

// The last counter the child reported, if any.
std::optional<std::int32_t> lastReported(int in) {
  std::optional<std::int32_t> last;
  std::int32_t value = 0;
  // Each report is one write of less than PIPE_BUF bytes, so never split.
  while (::read(in, &value, sizeof value) == sizeof value) last = value;
  return last;
}

TEST(SaveCrash, KilledAtRandomMomentsTheSaveStaysSoundAndCurrent) {
  constexpr int kRounds = 50;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(500, 10'000);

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
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const auto reported = lastReported(fds[0]);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child stopped by itself with status " << status;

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
    // At most one save may have finished without being reported.
    const std::int32_t floor = reported.value_or(onDisk);
    EXPECT_GE(plain, floor);
    EXPECT_LE(plain, floor + 1);
    onDisk = plain;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(onDisk, kRounds / 5) << "too few saves completed to test anything";
}

}  // namespace
}  // namespace tervanel
