/*
 * Checks that a save container keeps the values of its two stores, plain and protected, and says
 * so when it cannot. Tests set values, save them or leave them pending, then open the folder again
 * or read the database directly. Both stores share one set of pending writes, so a save through
 * either one concerns both. One container holds the folder at a time, so a test closes or shuts
 * down the first before it opens the next. The fixture adds a file layer whose syncs fail while a
 * switch is on.
 */
#include "engine/core/store/save_container.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/store/store_test_support.h"
#include "engine/core/store/switch_vfs.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

using store_test::errorCount;
using store_test::errorsMentioning;
using store_test::openContainer;
using store_test::RawDatabase;
using store_test::SwitchVfs;
using store_test::TempFolder;

// Turns callbacks into lines of text, so a test can compare content and order in a single vector
// comparison.
class RecordingObserver : public StoreObserver {
 public:
  void onWrite(std::string_view store, std::string_view key, std::int32_t value) override {
    events.push_back("write " + std::string(store) + " " + std::string(key) + " " +
                     std::to_string(value));
  }
  void onSave(bool ok) override { events.push_back(ok ? "save ok" : "save failed"); }

  std::vector<std::string> events;
};

// Runs `body` in a child process; the body ends it with _exit(), as a crash
// would: no shutdown, no destructors.
template <typename Body>
void inChildThatStopsDead(Body body) {
  // The child gets a copy of the parent's memory, so nothing it records, test failures included,
  // comes back; only its exit status does.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A body that returns instead of calling _exit() ends with status 2, which the parent counts
    // as failure. Without that exit the child would carry on with the remaining tests.
    body();
    ::_exit(2);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // WEXITSTATUS means something only when WIFEXITED holds, so a child killed by a signal fails
  // here too.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed";
}

TEST(SaveContainer, EitherStoresSaveCommitsThePendingWritesOfBoth) {
  for (const bool viaProtected : {false, true}) {
    SCOPED_TRACE(viaProtected ? "protected store saves" : "plain store saves");
    TempFolder folder;
    inChildThatStopsDead([&] {
      Log log;
      auto container = openContainer(folder.path(), log);
      if (!container) ::_exit(1);
      container->plain().set("Volume", 7);
      container->secure().set("CurrentMoney", 1200);
      container->plain().set("Volume", 8);  // the latest write of a key wins
      EXPECT_TRUE(container->hasPendingWrites());
      EXPECT_TRUE(viaProtected ? container->secure().save() : container->plain().save());
      EXPECT_FALSE(container->hasPendingWrites());
      container->plain().set("Unsaved", 1);
      container->secure().set("Unsaved", 2);
      // An EXPECT that fails in the child marks only the child's copy of the test, so the exit
      // below turns it into status 1 for the parent.
      EXPECT_EQ(errorCount(log), 0u);
      ::_exit(::testing::Test::HasFailure() ? 1 : 0);  // before the container closes
    });
    // The child never closed the database, so saved rows may still sit in the write-ahead log;
    // SQLite reads them from there. Reading the tables directly shows which store each value
    // landed in.
    RawDatabase disk(folder / "progress.db");
    EXPECT_EQ(disk.storedValue("plain", "Volume"), 8);
    EXPECT_EQ(disk.storedValue("protected", "CurrentMoney"), 1200);
    EXPECT_EQ(disk.storedValue("plain", "Unsaved"), std::nullopt) << "no save followed";
    EXPECT_EQ(disk.storedValue("protected", "Unsaved"), std::nullopt) << "no save followed";
    // WAL mode is recorded in the database file, so a separate connection sees it as well.
    EXPECT_EQ(disk.queryText("PRAGMA journal_mode"), "wal");
  }
}

TEST(SaveContainer, UnsavedWritesSurviveAnOrderlyShutdown) {
  for (const bool explicitShutdown : {false, true}) {
    SCOPED_TRACE(explicitShutdown ? "shutdown()" : "destructor");
    TempFolder folder;
    Log log;
    auto first = openContainer(folder.path(), log);
    ASSERT_NE(first, nullptr);
    first->plain().set("Volume", 3);
    first->secure().set("CurrentMoney", -40);
    if (explicitShutdown) {
      EXPECT_TRUE(first->shutdown());
      EXPECT_TRUE(first->shutdown());
      EXPECT_FALSE(first->hasPendingWrites());
    } else {
      first.reset();
    }
    // After shutdown() the folder is free again even while `first` lives.
    auto second = openContainer(folder.path(), log);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->plain().get("Volume"), 3);
    EXPECT_TRUE(second->secure().hasKey("CurrentMoney"));
    EXPECT_EQ(second->secure().get("CurrentMoney"), -40);
    EXPECT_EQ(errorCount(log), 0u);
  }
}

TEST(SaveContainer, KeysAndValuesRoundTripExactly) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    std::string key;
    std::int32_t plain;
    std::int32_t secure;
  };
  // The extremes are swapped between the stores, so a value that landed in the wrong store shows.
  // The explicit length 10 (3 + 1 + 6 characters) keeps the text after the NUL; without it the key
  // would end there and equal "nul".
  std::vector<Case> cases = {
      {"CurrentMoney", kMax, kMin},
      {"currentmoney", kMin, kMax},  // keys are case-sensitive
      {"", -1, 1},
      {"with space", 0, 0},  // zero is still a present key
      {"Ünïcödé ✓", 123, -123},
      {std::string("nul\0inside", 10), 5, 6},
      {"nul", 7, 8},  // must not collide with the key above
  };
  // Enough keys that a save writes them in several batches plus single rows.
  for (int i = 0; i < 70; ++i) cases.push_back({"Mission" + std::to_string(i), i * 1000, -i});
  TempFolder folder;
  Log log;
  {
    auto container = openContainer(folder.path(), log);
    ASSERT_NE(container, nullptr);
    // A missing key reads as 0, just as a stored 0 does, so only hasKey() tells them apart.
    EXPECT_EQ(container->plain().get("CurrentMoney"), 0);
    EXPECT_FALSE(container->secure().hasKey("CurrentMoney"));
    EXPECT_EQ(container->secure().get("CurrentMoney"), 0);
    for (const Case& c : cases) {
      container->plain().set(c.key, c.plain);
      container->secure().set(c.key, c.secure);
    }
    // Pending writes read back at once, and have keys before any save.
    for (const Case& c : cases) {
      EXPECT_EQ(container->plain().get(c.key), c.plain) << c.key;
      EXPECT_TRUE(container->secure().hasKey(c.key)) << c.key;
      EXPECT_EQ(container->secure().get(c.key), c.secure) << c.key;
    }
    EXPECT_TRUE(container->save());
  }
  // The block above has closed the first container, so these values come from disk and not from
  // its memory: 7 listed keys plus 70 missions, 77 in each store.
  auto reopened = openContainer(folder.path(), log);
  ASSERT_NE(reopened, nullptr);
  for (const Case& c : cases) {
    EXPECT_EQ(reopened->plain().get(c.key), c.plain) << c.key;
    EXPECT_TRUE(reopened->secure().hasKey(c.key)) << c.key;
    EXPECT_EQ(reopened->secure().get(c.key), c.secure) << c.key;
  }
  EXPECT_FALSE(reopened->secure().hasKey("CURRENTMONEY"));
  EXPECT_EQ(errorCount(log), 0u);
}

TEST(SaveContainer, ObserverHearsEveryWriteAndEverySave) {
  TempFolder folder;
  Log log;
  auto container = openContainer(folder.path(), log);
  ASSERT_NE(container, nullptr);
  RecordingObserver observer;
  container->setObserver(&observer);
  container->plain().set("Volume", 2);
  container->secure().set("CurrentMoney", 10);
  container->secure().set("CurrentMoney", 11);
  EXPECT_TRUE(container->plain().save());
  EXPECT_TRUE(container->secure().save());  // nothing pending: still a save, still ok
  // Detached from here on, so the write of 3 and the save after it must be missing from the five
  // expected events.
  container->setObserver(nullptr);
  container->plain().set("Volume", 3);
  EXPECT_TRUE(container->save());
  const std::vector<std::string> expected = {
      "write plain Volume 2",
      "write protected CurrentMoney 10",
      "write protected CurrentMoney 11",
      "save ok",
      "save ok",
  };
  EXPECT_EQ(observer.events, expected);
}

// A container on a file layer whose syncs fail when told to.
class FailingSyncs : public ::testing::Test {
 protected:
  std::unique_ptr<SaveContainer> open() {
    std::string error;
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
    // return; the tests check for null themselves.
    auto container = SaveContainer::open(SaveOptions{folder->path(), kKey, vfs.name()}, log, error);
    EXPECT_NE(container, nullptr) << error;
    return container;
  }
  std::filesystem::path file() const { return *folder / "progress.db"; }
  std::string savingFailed() const { return "Saving progress to " + file().string() + " failed ("; }

  static inline const std::string kKey = std::string(64, 'e');
  std::unique_ptr<TempFolder> folder = std::make_unique<TempFolder>();
  SwitchVfs vfs{"tervanel-store-failing-syncs"};
  Log log;
};

TEST_F(FailingSyncs, OneFailedSaveSaysOnceWhatIsKeptAndShutdownOnceWhatIsLost) {
  for (const bool explicitShutdown : {true, false}) {
    SCOPED_TRACE(explicitShutdown ? "shutdown()" : "destructor");
    // A new folder and log let each pass count from zero; the file layer is shared, so its switch
    // is turned off at the end of the pass.
    folder = std::make_unique<TempFolder>();
    log = Log();
    auto container = open();
    ASSERT_NE(container, nullptr);
    container->plain().set("Volume", 3);
    container->secure().set("CurrentMoney", 50);
    vfs.failSyncs = true;
    EXPECT_FALSE(container->save());
    EXPECT_EQ(errorsMentioning(log, savingFailed()), 1u);
    EXPECT_EQ(errorsMentioning(log, "); 2 writes kept for the next save"), 1u);
    if (explicitShutdown) {
      EXPECT_FALSE(container->shutdown());
      EXPECT_TRUE(container->hasPendingWrites());
      EXPECT_FALSE(container->shutdown()) << "still not saved, and not said again";
    }
    // Syncs still fail here. Without an explicit shutdown the destructor writes the loss line now;
    // after one it must add nothing, so both passes end with one such line.
    container.reset();
    EXPECT_EQ(errorsMentioning(log, "Progress not saved at shutdown: 2 writes lost (saving to " +
                                        file().string() + " failed: "),
              1u);
    EXPECT_EQ(errorsMentioning(log, "kept for the next save"), 1u) << "shutdown keeps nothing";
    EXPECT_EQ(errorCount(log), 2u);
    vfs.failSyncs = false;
  }
}

TEST_F(FailingSyncs, WritesStayPendingAndTheNextSaveMakesThemDurable) {
  auto container = open();
  ASSERT_NE(container, nullptr);
  RecordingObserver observer;
  container->setObserver(&observer);
  container->plain().set("Volume", 3);
  container->secure().set("CurrentMoney", 50);
  vfs.failSyncs = true;
  EXPECT_FALSE(container->save());
  EXPECT_TRUE(container->hasPendingWrites());
  EXPECT_EQ(observer.events.back(), "save failed");
  container->plain().set("Volume", 4);
  EXPECT_FALSE(container->secure().save());
  EXPECT_EQ(errorsMentioning(log, savingFailed()), 2u) << "one line per failed save";
  EXPECT_EQ(container->plain().get("Volume"), 4);

  vfs.failSyncs = false;
  EXPECT_TRUE(container->save());
  EXPECT_FALSE(container->hasPendingWrites());
  EXPECT_EQ(observer.events.back(), "save ok");
  EXPECT_TRUE(container->shutdown());
  RawDatabase disk(file());
  EXPECT_EQ(disk.storedValue("plain", "Volume"), 4);
  EXPECT_EQ(disk.storedValue("protected", "CurrentMoney"), 50);
}

// A sync that fails says nothing about whether the bytes reached the disk:
// here they were written before the sync failed, and the next start finds
// them although both the save and the shutdown reported failure.
TEST_F(FailingSyncs, ASaveReportedFailedMayStillBeFoundOnDisk) {
  auto container = open();
  ASSERT_NE(container, nullptr);
  container->plain().set("Volume", 6);
  vfs.failSyncs = true;
  EXPECT_FALSE(container->save());
  EXPECT_FALSE(container->shutdown());
  // The container has to go while syncs still fail. With them working again its destructor might
  // save the 6, and finding it would prove nothing about the failed save.
  container.reset();
  vfs.failSyncs = false;
  Log later;
  auto reopened = openContainer(folder->path(), later, kKey);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->plain().get("Volume"), 6);
}

TEST(SaveContainer, WritesAfterShutdownAreNotReportedSaved) {
  TempFolder folder;
  Log log;
  auto container = openContainer(folder.path(), log);
  ASSERT_NE(container, nullptr);
  ASSERT_TRUE(container->shutdown());
  // The store still takes the value and reads it back, but the folder is closed, so there is
  // nowhere left to save it.
  container->plain().set("Volume", 3);
  EXPECT_EQ(container->plain().get("Volume"), 3);
  EXPECT_FALSE(container->save());
  EXPECT_EQ(errorsMentioning(log, "was already closed; 1 write not saved"), 1u);
  EXPECT_FALSE(container->shutdown());
  // Shutdown and destructor together give one loss line; with the failed save's line that makes
  // the two counted below.
  container.reset();
  EXPECT_EQ(errorsMentioning(log,
                             "Progress not saved at shutdown: 1 write lost (they were made"
                             " after the save folder " +
                                 folder.path().string() + " was closed)"),
            1u);
  EXPECT_EQ(errorCount(log), 2u);
}

}  // namespace
}  // namespace tervanel
