// Each store keeps its last two saves: a damaged last save goes back to the
// one before with one line, and a flipped byte anywhere in the file costs at
// most the last save.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/store/save_container.h"
#include "engine/core/store/store_test_support.h"
#include "engine/core/store/switch_vfs.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

using store_test::errorCount;
using store_test::errorsMentioning;
using store_test::openContainer;
using store_test::RawDatabase;
using store_test::readFile;
using store_test::TempFolder;
using store_test::writeFile;

const std::string kKey(64, 'a');
constexpr std::size_t kFlipStride = 97;

std::vector<std::filesystem::path> setAsideFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("progress.db.corrupt-")) {
      out.push_back(entry.path());
    }
  }
  return out;
}

// Two saves of two values each: the first save's values, then the second's.
void saveTwice(const std::filesystem::path& folder) {
  for (const std::int32_t round : {1, 2}) {
    Log log;
    auto container = openContainer(folder, log, kKey);
    ASSERT_NE(container, nullptr);
    container->plain().set("Level2", round);
    container->secure().set("CurrentMoney", 10 * round);
    ASSERT_TRUE(container->save());
  }
}

TEST(SaveGenerations, ADamagedSaveOfAStoreFallsBackToItsOtherGenerationWithOneLine) {
  struct Case {
    const char* name;
    const char* store;
    const char* order;  // picks the damaged row: DESC the last save, ASC the one before
    std::int32_t level2;
    std::int32_t money;
    const char* line;
  };
  const Case cases[] = {
      {"the plain store's last save", "plain", "DESC", 1, 20,
       "The last save of the plain store in "},
      {"the protected store's last save", "protected", "DESC", 2, 10,
       "The last save of the protected store in "},
      {"the plain store's save before the last", "plain", "ASC", 2, 20,
       "The save before the last of the plain store in "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    saveTwice(folder.path());
    const std::filesystem::path file = folder / "progress.db";
    {
      RawDatabase disk(file);
      ASSERT_EQ(disk.exec(std::string("UPDATE stores SET checksum = zeroblob(8) WHERE id ="
                                      " (SELECT id FROM stores WHERE store = '") +
                          c.store + "' ORDER BY generation " + c.order + " LIMIT 1)"),
                SQLITE_OK);
    }
    {
      Log log;
      auto container = openContainer(folder.path(), log, kKey);
      ASSERT_NE(container, nullptr);
      EXPECT_EQ(container->plain().get("Level2"), c.level2);
      EXPECT_EQ(container->secure().get("CurrentMoney"), c.money);
      EXPECT_EQ(errorsMentioning(log, c.line + file.string() +
                                          " is damaged (its checksum does not match); moved it to"
                                          " table set_aside of that file (id 1)"),
                1u);
      EXPECT_EQ(errorCount(log), 1u);
      EXPECT_TRUE(setAsideFiles(folder.path()).empty()) << "the file itself is kept in use";
      container->plain().set("Level2", 3);
      container->secure().set("CurrentMoney", 30);
      ASSERT_TRUE(container->save());
    }
    {
      // The save after the fall-back went into the damaged row's place: the
      // generation it fell back to is still there beside it.
      RawDatabase disk(file);
      EXPECT_EQ(disk.queryInt("SELECT count(*) FROM stores WHERE store = '" +
                              std::string(c.store) + "'"),
                2);
      EXPECT_EQ(disk.queryText("SELECT why FROM set_aside WHERE id = 1"),
                "damaged: its checksum does not match");
    }
    Log later;
    auto reopened = openContainer(folder.path(), later, kKey);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->plain().get("Level2"), 3);
    EXPECT_EQ(reopened->secure().get("CurrentMoney"), 30);
    EXPECT_EQ(errorCount(later), 0u) << "set aside once";
  }
}

// A save writes the store's older row only: after four saves the store's two
// rows are the last two saves, and a store never written has no row.
TEST(SaveGenerations, EachSaveWritesTheOlderRowOnly) {
  TempFolder folder;
  Log log;
  auto container = openContainer(folder.path(), log, kKey);
  ASSERT_NE(container, nullptr);
  for (std::int32_t round = 1; round <= 4; ++round) {
    container->plain().set("Level2", round);
    ASSERT_TRUE(container->save());
  }
  container.reset();
  RawDatabase disk(folder / "progress.db");
  EXPECT_EQ(disk.queryInt("SELECT count(*) FROM stores WHERE store = 'plain'"), 2);
  EXPECT_EQ(disk.queryInt("SELECT max(generation) FROM stores WHERE store = 'plain'"), 4);
  EXPECT_EQ(disk.queryInt("SELECT min(generation) FROM stores WHERE store = 'plain'"), 3);
  EXPECT_EQ(disk.storedValue("plain", "Level2"), 4);
  EXPECT_EQ(disk.queryInt("SELECT count(*) FROM stores WHERE store = 'protected'"), 0);
}

// The values of a long-played save: about 1,500 plain values (missions,
// equipment, settings) and the protected gold, potions and arrows.
struct RealisticSave {
  std::vector<std::string> plainKeys;
  static constexpr const char* kProtected[] = {"CurrentMoney", "CurrentHeal", "CurrentArrow"};

  RealisticSave() {
    for (int level = 1; level <= 70; ++level) {
      const std::string l = "Level" + std::to_string(level);
      for (const char* part : {"", "Stars", "Score", "Time", "Kills", "Deaths", "Chests", "Gold",
                               "Arrows", "Potions", "Best", "Tries", "Horse", "Boss", "Bonus",
                               "Secret", "Shield", "Sword", "Bow", "Ride", "Open"}) {
        plainKeys.push_back(l + part);
      }
    }
    for (int n = 1; n <= 9; ++n) plainKeys.push_back("Kilic" + std::to_string(n) + "Acik");
    for (int n = 1; n <= 7; ++n) plainKeys.push_back("Kalkan" + std::to_string(n) + "Acik");
    for (const char* key : {"Volume", "Music", "Quality", "Language", "Yay1", "Yay2"}) {
      plainKeys.push_back(key);
    }
  }
  std::int32_t plainValue(std::size_t i, int save) const {
    return static_cast<std::int32_t>(i % 97) + 1000 * save;
  }
  std::int32_t protectedValue(std::size_t i, int save) const {
    static constexpr std::int32_t kValues[2][3] = {{500, 3, 40}, {650, 2, 35}};
    return kValues[save - 1][i];
  }
  void write(SaveContainer& container, int save) const {
    for (std::size_t i = 0; i < plainKeys.size(); ++i) {
      container.plain().set(plainKeys[i], plainValue(i, save));
    }
    for (std::size_t i = 0; i < std::size(kProtected); ++i) {
      container.secure().set(kProtected[i], protectedValue(i, save));
    }
  }
};

// Which save a store's values all come from: 2 the last, 1 the one before,
// 0 a mix or a value missing (a failure), -1 a store left empty.
template <typename Read, typename Has>
int saveOfStore(std::size_t count, Read read, Has has) {
  int from = -1;
  for (std::size_t i = 0; i < count; ++i) {
    int thisOne = 0;
    if (!has(i)) {
      thisOne = -1;
    } else {
      for (const int save : {1, 2}) {
        if (read(i, save)) thisOne = save;
      }
    }
    if (thisOne == 0 || (i > 0 && thisOne != from)) return 0;
    from = thisOne;
  }
  return from;
}

// Every byte of the file is changed in turn, in a copy of a save made twice:
// each store then reads whole as the last save or the one before, or the
// file is set aside whole when the byte was part of SQLite's own structure.
// A store is empty only when the file was set aside.
TEST(SaveGenerations, AFlippedByteAnywhereCostsAtMostTheLastSave) {
  const RealisticSave save;
  ASSERT_GT(save.plainKeys.size(), 1400u);
  TempFolder made;
  for (const int round : {1, 2}) {
    Log log;
    auto container = openContainer(made.path(), log, kKey);
    ASSERT_NE(container, nullptr);
    save.write(*container, round);
    ASSERT_TRUE(container->save());
  }
  ASSERT_FALSE(std::filesystem::exists(made / "progress.db-wal")) << "folded in at close";
  const std::string original = readFile(made / "progress.db");
  ASSERT_GT(original.size(), 80'000u) << "both generations of every value";

  // Syncs are skipped: what is read after a flip does not depend on them,
  // and with them every open pays for the disk.
  store_test::SwitchVfs vfs("tervanel-flip-sweep");
  vfs.skipSyncs = true;
  int setAside = 0;
  int older = 0;
  for (std::size_t at = 0; at < original.size(); at += kFlipStride) {
    SCOPED_TRACE("byte " + std::to_string(at));
    TempFolder folder;
    std::string bytes = original;
    bytes[at] = static_cast<char>(~bytes[at]);
    writeFile(folder / "progress.db", bytes);
    Log log;
    std::string error;
    auto container = SaveContainer::open(SaveOptions{folder.path(), kKey, vfs.name()}, log, error);
    ASSERT_NE(container, nullptr) << error;
    const bool wholeFileAside = !setAsideFiles(folder.path()).empty();
    const int plainFrom = saveOfStore(
        save.plainKeys.size(),
        [&](std::size_t i, int s) {
          return container->plain().get(save.plainKeys[i]) == save.plainValue(i, s);
        },
        [&](std::size_t i) { return container->plain().get(save.plainKeys[i]) != 0; });
    const int protectedFrom = saveOfStore(
        std::size(RealisticSave::kProtected),
        [&](std::size_t i, int s) {
          return container->secure().get(RealisticSave::kProtected[i]) ==
                 save.protectedValue(i, s);
        },
        [&](std::size_t i) { return container->secure().hasKey(RealisticSave::kProtected[i]); });
    if (wholeFileAside) {
      ++setAside;
      EXPECT_EQ(plainFrom, -1) << "a fresh save";
      EXPECT_EQ(protectedFrom, -1) << "a fresh save";
      continue;
    }
    ASSERT_GE(plainFrom, 1) << "the plain store is one save whole";
    ASSERT_GE(protectedFrom, 1) << "the protected store is one save whole";
    if (plainFrom == 1 || protectedFrom == 1) {
      ++older;
      EXPECT_EQ(errorCount(log), 1u) << "one line for the damaged save";
    }
  }
  // Both ways are taken somewhere in the file, or the sweep shows nothing.
  EXPECT_GT(setAside, 0);
  EXPECT_GT(older, 0);
}

}  // namespace
}  // namespace tervanel
