// The save file's format version: a file of the older layout (one row per
// key) is converted when opened, keeping every value it can; a file from a
// newer build is refused and left as it is.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/store/integrity_key.h"
#include "engine/store/save_container.h"
#include "engine/store/save_database.h"
#include "engine/store/store_test_support.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

using store_test::errorCount;
using store_test::errorsMentioning;
using store_test::logMentions;
using store_test::openContainer;
using store_test::RawDatabase;
using store_test::readFile;
using store_test::TempFolder;

// 64 hex digits make a 32-byte key. The same key must be used to write the tags and to open the
// save, or no protected value would pass its check.
const std::string kKey(64, 'c');

// Computes the tag for a key and value as hex text for an SQL blob literal. The tag also covers
// the store's name, so it is tied to the protected store.
std::string hexTag(std::string_view key, std::int32_t value) {
  const auto tag = IntegrityKey::fromHex(kKey)->tag(kProtectedStoreName, key, value);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : tag) {
    // The high half of the byte comes first, and each byte gives exactly two digits, as a blob
    // literal needs: 0xa5 becomes "a5".
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0f];
  }
  return hex;
}

// A save as the older layout wrote it: WAL mode, no format version.
void writeOlderLayout(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // The rows are chosen to part ways on conversion. TooBig is 2^32, one past what 32 bits can
  // hold. Tokens is 2^32 + 1, which would shrink to 1, and its tag is valid for 1, so a reader
  // that narrowed the value before checking its range would accept it. Lives fits but carries a
  // tag of zero bytes that does not match.
  const std::string sql =
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE plain(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"
      "  WITHOUT ROWID, STRICT;"
      "CREATE TABLE protected(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL,"
      "  tag BLOB NOT NULL) WITHOUT ROWID, STRICT;"
      "INSERT INTO plain VALUES ('Volume', 9), ('Level20', 1), ('TooBig', 4294967296);"
      "INSERT INTO protected VALUES ('CurrentMoney', 1200, x'" +
      hexTag("CurrentMoney", 1200) +
      "'),"
      "  ('Lives', 3, zeroblob(32)), ('Tokens', 4294967297, x'" +
      hexTag("Tokens", 1) + "');";
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(SaveFormat, OlderLayoutIsConvertedKeepingEveryValueItCan) {
  TempFolder folder;
  writeOlderLayout(folder / "progress.db");
  {
    Log log;
    auto container = openContainer(folder.path(), log, kKey);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->plain().get("Volume"), 9);
    EXPECT_EQ(container->plain().get("Level20"), 1);
    EXPECT_EQ(container->secure().get("CurrentMoney"), 1200);
    EXPECT_FALSE(container->secure().hasKey("Lives")) << "its tag never matched";
    EXPECT_EQ(errorsMentioning(log, "Plain value is not a 32-bit integer, dropped: TooBig"), 1u);
    EXPECT_EQ(errorsMentioning(log, "Protected value is not a 32-bit integer, dropped: Tokens"),
              1u);
    EXPECT_EQ(errorsMentioning(log, "Protected value failed its integrity check: Lives"), 1u);
    // Two values dropped for their size and one failed tag make three, so the conversion itself
    // logs no further error.
    EXPECT_EQ(errorCount(log), 3u);
    // The 2 plain values are Volume and Level20. The 2 protected ones are CurrentMoney and Lives,
    // which is converted even though its tag fails.
    EXPECT_TRUE(logMentions(log, "to save format 1 (2 plain and 2 protected values)"));
    EXPECT_FALSE(container->hasPendingWrites()) << "converted on disk, not in memory";
  }
  RawDatabase disk(folder / "progress.db");
  EXPECT_EQ(disk.queryInt("PRAGMA user_version"), SaveDatabase::kFormatVersion);
  EXPECT_EQ(disk.storedValue("plain", "Volume"), 9);
  // Failing the check hides Lives from the game, as hasKey() showed, but its value stays in the
  // file.
  EXPECT_EQ(disk.storedValue("protected", "Lives"), 3) << "kept as found";

  Log later;
  auto reopened = openContainer(folder.path(), later, kKey);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->plain().get("Level20"), 1);
  EXPECT_EQ(reopened->secure().get("CurrentMoney"), 1200);
  // TooBig and Tokens were left out of the converted file, so they are not reported again. Lives
  // is still there and fails on each open.
  EXPECT_EQ(errorCount(later), 1u) << "only the value whose tag never matched";
  EXPECT_FALSE(logMentions(later, "Converted"));
}

TEST(SaveFormat, FileFromANewerBuildIsRefusedAndLeftAsItIs) {
  TempFolder folder;
  {
    Log log;
    auto container = openContainer(folder.path(), log);
    ASSERT_NE(container, nullptr);
    container->plain().set("Volume", 5);
    ASSERT_TRUE(container->save());
  }
  {
    RawDatabase disk(folder / "progress.db");
    // One above the version this code writes is enough to look like a newer file; the contents are
    // otherwise an ordinary save.
    ASSERT_EQ(
        disk.exec("PRAGMA user_version = " + std::to_string(SaveDatabase::kFormatVersion + 1)),
        SQLITE_OK);
  }
  // The raw connection is closed by now. SQLite folds its log into the main file when the last
  // connection closes, so these bytes include the raised version.
  const std::string before = readFile(folder / "progress.db");
  Log log;
  std::string error;
  // Opened directly rather than through the helper, because the test needs the error text that
  // comes with the null result.
  EXPECT_EQ(SaveContainer::open(SaveOptions{folder.path(), ""}, log, error), nullptr);
  EXPECT_NE(error.find("written by a newer version of the game"), std::string::npos) << error;
  EXPECT_NE(error.find((folder / "progress.db").string()), std::string::npos) << error;
  EXPECT_EQ(readFile(folder / "progress.db"), before);
  // A newer file is not treated as a damaged one, so nothing may have been set aside under a
  // "corrupt" name.
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace tervanel
