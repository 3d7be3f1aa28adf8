// A save file that is not a database, or fails its integrity check, is moved
// aside (never deleted) and the game starts from a fresh save. A damaged
// store inside a sound file is moved to the file's table set_aside and only
// that store starts empty.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/store/save_container.h"
#include "engine/core/store/store_test_support.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

using store_test::errorCount;
using store_test::errorsMentioning;
using store_test::openContainer;
using store_test::readFile;
using store_test::TempFolder;
using store_test::writeFile;

// A real save spanning several pages.
void writeLargeSave(const std::filesystem::path& folder) {
  Log log;
  auto container = openContainer(folder, log);
  // In a helper a failed ASSERT leaves only the helper, not the calling test.
  ASSERT_NE(container, nullptr);
  // Each key has at least 68 characters, so the names alone fill over 27,200 bytes, more than six
  // pages of 4096. The damage at offset 8192 in a later case therefore lands inside the file.
  for (int i = 0; i < 400; ++i) {
    container->plain().set("Mission" + std::to_string(i) + std::string(60, 'k'), i);
  }
  container->secure().set("CurrentMoney", 77);
  ASSERT_TRUE(container->save());
}

std::vector<std::filesystem::path> setAsideFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    // The prefix also matches the -wal and -shm companions that were moved along with a database.
    if (entry.path().filename().string().starts_with("progress.db.corrupt-")) {
      out.push_back(entry.path());
    }
  }
  // Directory order is unspecified. Sorting puts a database ahead of its own companions, because
  // their names are its name plus a suffix; callers rely on this when they take the first entry.
  std::sort(out.begin(), out.end());
  return out;
}

void overwrite(const std::filesystem::path& file, std::size_t offset, std::size_t size) {
  std::string bytes = readFile(file);
  // Checked before anything is written, so a range past the end leaves the file as it was.
  ASSERT_GE(bytes.size(), offset + size);
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), size, '\xA5');
  writeFile(file, bytes);
}

TEST(DamagedSave, IsMovedAsideWithItsLogAndAFreshSaveStarts) {
  struct Case {
    const char* name;
    void (*damage)(const TempFolder& folder);
    bool withLog;  // a -wal companion is present and must move intact too
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const TempFolder& f) {
         writeFile(f / "progress.db", "this is no save file" + std::string(5000, '\x01'));
         writeFile(f / "progress.db-wal", std::string(100, '\x02'));
       },
       true},
      {"truncated database",
       [](const TempFolder& f) {
         writeLargeSave(f.path());
         const auto size = std::filesystem::file_size(f / "progress.db");
         // The first half keeps the SQLite header at the start of the file but loses the later
         // pages it accounts for.
         std::filesystem::resize_file(f / "progress.db", size / 2);
       },
       false},
      {"overwritten page header",
       [](const TempFolder& f) {
         writeLargeSave(f.path());
         // With pages of 4096 bytes this is the start of the third page, where its page header
         // lies; the database header on the first page stays intact.
         overwrite(f / "progress.db", 2 * 4096, 64);
       },
       false},
      {"header that SQLite opens only for reading",
       [](const TempFolder& f) {
         writeLargeSave(f.path());
         // The pages themselves stay sound here, so what gives this file away is that it cannot be
         // written, not a broken page.
         std::string bytes = readFile(f / "progress.db");
         bytes[18] = 3;  // the file format write version: 1 or 2 in every save
         writeFile(f / "progress.db", bytes);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    c.damage(folder);
    // Read before the container is opened, because opening moves the file away and puts a fresh
    // one under the same name.
    const std::string damaged = readFile(folder / "progress.db");
    const std::string damagedLog = readFile(folder / "progress.db-wal");

    Log log;
    auto container = openContainer(folder.path(), log);
    ASSERT_NE(container, nullptr);
    const auto moved = setAsideFiles(folder.path());
    ASSERT_FALSE(moved.empty());
    const std::filesystem::path& movedDb = moved.front();
    // Everything set aside must share one stem, so that SQLite would still pair the moved database
    // with its log.
    for (const auto& file : moved) {
      const std::string name = file.string();
      EXPECT_TRUE(file == movedDb || name == movedDb.string() + "-wal" ||
                  name == movedDb.string() + "-shm")
          << name;
    }
    EXPECT_EQ(readFile(movedDb), damaged) << "moved intact";
    if (c.withLog) {
      EXPECT_EQ(readFile(movedDb.string() + "-wal"), damagedLog) << "log moved intact";
    }
    EXPECT_EQ(errorsMentioning(log, "moved it to " + movedDb.string()), 1u);
    EXPECT_EQ(errorCount(log), 1u);

    // The fresh save takes nothing over, not even the money that writeLargeSave stored in the
    // damaged file.
    EXPECT_EQ(container->secure().hasKey("CurrentMoney"), false);
    container->plain().set("Volume", 4);
    ASSERT_TRUE(container->save());
    // Closes the first container, so the value read next comes from disk and not from memory.
    container.reset();
    Log later;
    auto reopened = openContainer(folder.path(), later);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->plain().get("Volume"), 4);
    EXPECT_EQ(errorCount(later), 0u);
  }
}

// The offset in `bytes` of the value stored right after `key` in a store's
// records, as a disk would hold it.
std::size_t valueOffset(const std::string& bytes, std::string_view key) {
  const std::size_t at = bytes.find(key);
  // An EXPECT, because ASSERT cannot be used in a function that returns a value. The early return
  // then keeps npos out of the sum. A key of six bytes found at 100 gives 106, the first byte of
  // its value.
  EXPECT_NE(at, std::string::npos) << key;
  if (at == std::string::npos) return 0;
  EXPECT_EQ(bytes.find(key, at + 1), std::string::npos) << key << " found twice";
  return at + key.size();
}

TEST(DamagedStore, IsSetAsideAloneAndTheOtherStoreIsKept) {
  struct Case {
    const char* name;
    const char* store;  // the damaged one
    std::string near;   // the bytes just before the one that changes
    int offset;         // from the end of `near`
    unsigned char byte;
  };
  // Offset 0 is the first byte of the value: Level2 holds 1 with its low byte first, so 0xfe there
  // makes 254. Offset 4 skips the four value bytes and hits the length byte that follows.
  const Case cases[] = {
      {"a flipped value byte: Level2 1 reads 254", "plain", "Level2", 0, 0xfe},
      {"a bad length byte", "plain", "Level2", 4, 0x7f},
      {"a flipped protected value", "protected", "CurrentMoney", 0, 0x01},
      {"a flipped byte of the key check", "protected", "", 0, 0x00},
  };
  const char* const problem = "its checksum does not match";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    {
      Log log;
      auto container = openContainer(folder.path(), log);
      ASSERT_NE(container, nullptr);
      container->plain().set("Level2", 1);
      container->plain().set("Volume", 1);
      container->secure().set("CurrentMoney", 77);
      ASSERT_TRUE(container->save());
    }
    const std::filesystem::path file = folder / "progress.db";
    std::string near = c.near;
    // The key check is not known in advance, so its first 8 bytes are read from the save and
    // searched for in the file. Offset 0 then changes its ninth byte.
    if (near.empty()) {
      store_test::RawDatabase disk(file);
      near = disk.queryText("SELECT key_check FROM stores WHERE id = 2").substr(0, 8);
    }
    std::string bytes = readFile(file);
    char& changed = bytes[valueOffset(bytes, near) + static_cast<std::size_t>(c.offset)];
    // Guarantees a real change: a byte that already holds the wanted value gets one bit flipped,
    // so 0x01 would become 0x11. The cast to char matters where char is signed, since 0xfe would
    // otherwise compare as 254 against -2.
    changed = static_cast<char>(changed == static_cast<char>(c.byte) ? c.byte ^ 0x10 : c.byte);
    const char changedTo = changed;
    writeFile(file, bytes);
    {
      store_test::RawDatabase disk(file);
      // The change lies within stored content and leaves the page structure alone, so only the
      // container's own checksum can reveal it.
      ASSERT_EQ(disk.queryText("PRAGMA integrity_check"), "ok") << "SQLite sees nothing wrong";
    }

    const bool plainDamaged = std::string_view(c.store) == "plain";
    Log log;
    {
      auto container = openContainer(folder.path(), log);
      ASSERT_NE(container, nullptr);
      // A damaged store is dropped whole: Volume reads 0 too, though its bytes were never touched.
      // The other store keeps its values, 77 or 1.
      EXPECT_EQ(container->plain().get("Level2"), plainDamaged ? 0 : 1);
      EXPECT_EQ(container->plain().get("Volume"), plainDamaged ? 0 : 1);
      EXPECT_EQ(container->secure().hasKey("CurrentMoney"), plainDamaged);
      EXPECT_EQ(container->secure().get("CurrentMoney"), plainDamaged ? 77 : 0);
      EXPECT_EQ(errorsMentioning(log, "The " + std::string(c.store) + " store in " + file.string() +
                                          " is damaged (" + problem +
                                          "); moved it to table set_aside of that file (id 1)"),
                1u);
      EXPECT_EQ(errorCount(log), 1u);
      EXPECT_TRUE(setAsideFiles(folder.path()).empty()) << "the file itself is kept in use";
      // Both stores are written again, so the reopening below shows that the emptied one is usable
      // and the kept one still saves.
      container->plain().set("Level3", 1);
      container->secure().set("CurrentMoney", 5);
      ASSERT_TRUE(container->save());
    }
    {
      store_test::RawDatabase disk(file);
      EXPECT_EQ(disk.queryText("SELECT store FROM set_aside WHERE id = 1"), c.store);
      EXPECT_EQ(disk.queryText("SELECT why FROM set_aside WHERE id = 1"),
                std::string("damaged: ") + problem);
      // Joins both columns because the changed byte may lie in either one; the same search and
      // offset then work for every case.
      const std::string kept =
          disk.queryText("SELECT key_check || records FROM set_aside WHERE id = 1");
      EXPECT_EQ(kept[valueOffset(kept, near) + static_cast<std::size_t>(c.offset)], changedTo)
          << "the damaged bytes are kept as found";
    }
    // A new log, so the error already reported does not count; a store still damaged in the file
    // would be reported again.
    Log later;
    auto reopened = openContainer(folder.path(), later);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->plain().get("Level3"), 1);
    EXPECT_EQ(reopened->secure().get("CurrentMoney"), 5);
    EXPECT_EQ(errorCount(later), 0u) << "set aside once";
  }
}

TEST(DamagedSave, RepeatedDamageKeepsEveryCopy) {
  TempFolder folder;
  for (const char* content : {"first broken save", "second broken save"}) {
    writeFile(folder / "progress.db", std::string(content) + std::string(600, '#'));
    Log log;
    // The returned container is destroyed at the end of this statement, so the next round
    // overwrites a closed save with new damage.
    EXPECT_NE(openContainer(folder.path(), log), nullptr);
  }
  const auto moved = setAsideFiles(folder.path());
  // Two files in all means that the second move neither replaced the first copy nor brought
  // companions along.
  ASSERT_EQ(moved.size(), 2u);
  std::vector<std::string> contents = {readFile(moved[0]).substr(0, 6),
                                       readFile(moved[1]).substr(0, 6)};
  // The order of the file names need not be the order of the damage, so the contents are sorted
  // before comparing. Six characters suffice to tell them apart: "first " with its space, and
  // "second".
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first ", "second"}));
}

}  // namespace
}  // namespace tervanel
