// A save file that is not a database, or fails its integrity check, is moved
// aside (never deleted) and the game starts from a fresh save.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/store/save_container.h"
#include "engine/store/store_test_support.h"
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
  // Declared before the container so that it is still alive when the container is destroyed at the
  // end of the function.
  Log log;
  auto container = openContainer(folder, log);
  ASSERT_NE(container, nullptr);
  for (int i = 0; i < 400; ++i) {
    // The 60 padding letters make each key at least 68 bytes, so 400 keys take over 27,000 bytes
    // and must spread over several 4096-byte pages.
    container->plain().set("Mission" + std::to_string(i) + std::string(60, 'k'), i);
  }
  container->secure().set("CurrentMoney", 77);
  // A failed ASSERT returns only from this helper, not from the test that called it.
  ASSERT_TRUE(container->save());
}

// Lists the files moved aside, companions included. Sorting puts a database ahead of its own -wal
// and -shm files, because its name is a prefix of theirs; the caller relies on this when it takes
// the first entry as the database.
std::vector<std::filesystem::path> setAsideFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("progress.db.corrupt-")) {
      out.push_back(entry.path());
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Replaces bytes in place and keeps the file's length, so the damage is in the content alone. The
// range must lie inside the file.
void overwrite(const std::filesystem::path& file, std::size_t offset, std::size_t size) {
  std::string bytes = readFile(file);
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
  // The cases damage different layers: a file that is no database at all, one missing its second
  // half, one that opens but holds a store value cut short, and one with 64 bytes overwritten at
  // offset 8192, where the third 4096-byte page starts.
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
         std::filesystem::resize_file(f / "progress.db", size / 2);
       },
       false},
      {"store bytes cut short",
       [](const TempFolder& f) {
         writeLargeSave(f.path());
         store_test::RawDatabase disk(f / "progress.db");
         disk.writeBytes("plain", std::vector<unsigned char>{7, 0, 0, 0, 'V'});
       },
       false},
      {"overwritten page header",
       [](const TempFolder& f) {
         writeLargeSave(f.path());
         overwrite(f / "progress.db", 2 * 4096, 64);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    c.damage(folder);
    // Both files are read before the container opens, since opening moves them away and puts a
    // fresh database under the old name.
    const std::string damaged = readFile(folder / "progress.db");
    const std::string damagedLog = readFile(folder / "progress.db-wal");

    Log log;
    auto container = openContainer(folder.path(), log);
    ASSERT_NE(container, nullptr);
    const auto moved = setAsideFiles(folder.path());
    ASSERT_FALSE(moved.empty());
    const std::filesystem::path& movedDb = moved.front();
    // Every file set aside must share one base name, so that a database and its log can still be
    // matched up later.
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
    // The move is the only error logged: starting from the fresh save adds none.
    EXPECT_EQ(errorCount(log), 1u);

    // Three of the cases saved CurrentMoney before the damage, so finding it here would mean that
    // old data leaked into the fresh save.
    EXPECT_EQ(container->secure().hasKey("CurrentMoney"), false);
    container->plain().set("Volume", 4);
    ASSERT_TRUE(container->save());
    // The first container must be gone before the folder is opened again. Reopening then shows
    // that the fresh save works as an ordinary one.
    container.reset();
    Log later;
    auto reopened = openContainer(folder.path(), later);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->plain().get("Volume"), 4);
    EXPECT_EQ(errorCount(later), 0u);
  }
}

TEST(DamagedSave, RepeatedDamageKeepsEveryCopy) {
  TempFolder folder;
  for (const char* content : {"first broken save", "second broken save"}) {
    writeFile(folder / "progress.db", std::string(content) + std::string(600, '#'));
    Log log;
    // The returned container is a temporary, destroyed when this statement ends, so the next round
    // can write its broken file over the fresh save.
    EXPECT_NE(openContainer(folder.path(), log), nullptr);
  }
  const auto moved = setAsideFiles(folder.path());
  ASSERT_EQ(moved.size(), 2u);
  // The first six characters tell the copies apart: "first " and "second". Sorting them makes the
  // check independent of how the files were named.
  std::vector<std::string> contents = {readFile(moved[0]).substr(0, 6),
                                       readFile(moved[1]).substr(0, 6)};
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first ", "second"}));
}

}  // namespace
}  // namespace tervanel
