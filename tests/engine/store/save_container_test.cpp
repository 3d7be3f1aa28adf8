/*
 * Tests the save container, which holds two stores of integer values, plain and protected, over
 * one database file. Writes are readable at once but stay in memory until a save commits those of
 * both stores together; shutdown and destruction save what is left. The tests open a second, raw
 * connection to see what is really on disk, or to hold the write lock so that commits fail. An
 * observer and the log show what the container reports along the way. A folder must be released by
 * one container before another opens it.
 */
#include "engine/store/save_container.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/store/store_test_support.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

using store_test::errorCount;
using store_test::errorsMentioning;
using store_test::openContainer;
using store_test::RawDatabase;
using store_test::TempFolder;

// Turns each callback into one line of text, so a test can compare writes and saves in a single
// ordered list. The views are copied into strings, so nothing recorded depends on the caller's
// storage.
class RecordingObserver : public StoreObserver {
 public:
  void onWrite(std::string_view store, std::string_view key, std::int32_t value) override {
    events.push_back("write " + std::string(store) + " " + std::string(key) + " " +
                     std::to_string(value));
  }
  void onSave(bool ok) override { events.push_back(ok ? "save ok" : "save failed"); }

  std::vector<std::string> events;
};

TEST(SaveContainer, EitherStoresSaveCommitsThePendingWritesOfBoth) {
  for (const bool viaProtected : {false, true}) {
    SCOPED_TRACE(viaProtected ? "protected store saves" : "plain store saves");
    TempFolder folder;
    Log log;
    auto container = openContainer(folder.path(), log);
    ASSERT_NE(container, nullptr);
    container->plain().set("Volume", 7);
    container->secure().set("CurrentMoney", 1200);
    container->plain().set("Volume", 8);  // the latest write of a key wins
    EXPECT_TRUE(container->hasPendingWrites());

    // A separate connection sees only committed data, so empty stores here prove that set() alone
    // leaves the disk untouched.
    RawDatabase disk(container->databasePath());
    EXPECT_TRUE(disk.records("plain").empty());
    EXPECT_TRUE(disk.records("protected").empty());

    // Whichever store is asked to save, the checks that follow expect the values of both on disk.
    EXPECT_TRUE(viaProtected ? container->secure().save() : container->plain().save());
    EXPECT_FALSE(container->hasPendingWrites());
    EXPECT_EQ(disk.storedValue("plain", "Volume"), 8);
    EXPECT_EQ(disk.storedValue("protected", "CurrentMoney"), 1200);
    EXPECT_EQ(disk.queryText("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(errorCount(log), 0u);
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
      // A second shutdown with nothing left to write succeeds again, so callers may repeat it.
      EXPECT_TRUE(first->shutdown());
      EXPECT_FALSE(first->hasPendingWrites());
    } else {
      // The destructor has no result to return, so the reopened save below is the evidence that it
      // wrote the values.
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
  // The keys probe exact comparison: case, an empty key, spaces, non-ASCII text and an embedded
  // NUL. That last key passes its length, 3 + 1 + 6 = 10, because a plain literal would end at the
  // NUL and become the same key as "nul".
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
    // A missing key reads as 0, so get() cannot tell it from a stored 0; hasKey() is what
    // separates the two.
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
    // The enclosing block then destroys the container, so the values read next come from the file
    // and not from memory.
    EXPECT_TRUE(container->save());
  }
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
  // Observed by pointer, so the observer has to stay alive for as long as it is attached.
  RecordingObserver observer;
  container->setObserver(&observer);
  container->plain().set("Volume", 2);
  container->secure().set("CurrentMoney", 10);
  // Both writes of this key are reported, although only the later value is left to be saved.
  container->secure().set("CurrentMoney", 11);
  EXPECT_TRUE(container->plain().save());
  EXPECT_TRUE(container->secure().save());  // nothing pending: still a save, still ok
  // Once detached, the observer hears neither the write nor the save that follow, so the expected
  // list ends with the second "save ok".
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

TEST(SaveContainer, FailedCommitKeepsWritesPendingUntilALaterSaveSucceeds) {
  TempFolder folder;
  Log log;
  auto container = openContainer(folder.path(), log);
  ASSERT_NE(container, nullptr);
  RecordingObserver observer;
  container->setObserver(&observer);
  container->plain().set("Volume", 3);
  container->secure().set("CurrentMoney", 50);

  // Another connection holding the write lock makes every commit fail.
  auto blocker = std::make_unique<RawDatabase>(container->databasePath());
  // BEGIN IMMEDIATE takes the write lock straight away, without waiting for this connection's
  // first write.
  ASSERT_EQ(blocker->exec("BEGIN IMMEDIATE"), SQLITE_OK);
  EXPECT_FALSE(container->save());
  EXPECT_TRUE(container->hasPendingWrites());
  EXPECT_EQ(observer.events.back(), "save failed");
  // The count covers both stores: one pending write in each makes 2.
  EXPECT_EQ(errorsMentioning(log, "Saving progress to " + container->databasePath().string() +
                                      " failed (database is locked); 2 writes kept"),
            1u);
  // Writes are still accepted after a failed save, and this one replaces the pending 3.
  container->plain().set("Volume", 4);
  EXPECT_FALSE(container->secure().save());
  // A shutdown that cannot commit fails and leaves the container usable: the value still reads
  // back, and the save further down succeeds.
  EXPECT_FALSE(container->shutdown());
  // One error for each failed attempt: save(), the protected store's save() and shutdown().
  EXPECT_EQ(errorsMentioning(log, "failed (database is locked)"), 3u);
  EXPECT_EQ(container->plain().get("Volume"), 4);

  // Closing the connection rolls back its open transaction, which frees the write lock.
  blocker.reset();
  {
    RawDatabase disk(container->databasePath());
    EXPECT_TRUE(disk.records("plain").empty()) << "nothing half-saved";
    EXPECT_TRUE(disk.records("protected").empty()) << "nothing half-saved";
  }
  EXPECT_TRUE(container->save());
  EXPECT_FALSE(container->hasPendingWrites());
  EXPECT_EQ(observer.events.back(), "save ok");
  RawDatabase disk(container->databasePath());
  // 4 and not 3, because the retry commits the latest pending value.
  EXPECT_EQ(disk.storedValue("plain", "Volume"), 4);
  EXPECT_EQ(disk.storedValue("protected", "CurrentMoney"), 50);
}

TEST(SaveContainer, WritesThatCannotBeSavedAtExitAreReportedLost) {
  TempFolder folder;
  Log log;
  auto container = openContainer(folder.path(), log);
  ASSERT_NE(container, nullptr);
  RawDatabase blocker(container->databasePath());
  // The lock is still held when the container is destroyed below, so its last attempt to save must
  // fail.
  ASSERT_EQ(blocker.exec("BEGIN IMMEDIATE"), SQLITE_OK);
  container->plain().set("Volume", 3);
  container.reset();
  // The destructor cannot return a failure, so the log is where the loss shows. The log outlives
  // the container, which lets the test read it afterwards.
  EXPECT_EQ(errorsMentioning(log, "Progress not saved at exit: 1 writes lost"), 1u);
}

TEST(SaveContainer, WritesAfterShutdownAreNotReportedSaved) {
  TempFolder folder;
  Log log;
  auto container = openContainer(folder.path(), log);
  ASSERT_NE(container, nullptr);
  ASSERT_TRUE(container->shutdown());
  container->plain().set("Volume", 3);
  // The value is kept in memory even though it can no longer reach the disk.
  EXPECT_EQ(container->plain().get("Volume"), 3);
  EXPECT_FALSE(container->save());
  // Unlike a repeated shutdown with nothing pending, this one returns false because a write is
  // left over.
  EXPECT_FALSE(container->shutdown());
  // Two calls were refused, but the closed state is logged only once.
  EXPECT_EQ(errorsMentioning(log, "was already closed"), 1u);
}

}  // namespace
}  // namespace tervanel
