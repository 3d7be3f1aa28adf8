// The save file's format and schema: older formats are converted when
// opened, keeping every value they can; a file from a newer build is refused
// and left as it is; a file whose schema is not exactly the game's is set
// aside as damaged before anything is read from it or saved to it.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/store/integrity_key.h"
#include "engine/core/store/save_container.h"
#include "engine/core/store/save_database.h"
#include "engine/core/store/save_format.h"
#include "engine/core/store/store_test_support.h"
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

// Sixty-four hex digits, that is 32 key bytes of 0xcc. The tags built below and the container that
// checks them must use this same key, or every protected value would be taken for a tampered one.
const std::string kKey(64, 'c');

// Two digits per byte, high half first, so 0x5a gives "5a". The result goes between the quotes of
// an SQL blob literal; no bytes give x'', which SQLite reads as an empty blob.
std::string hex(std::span<const unsigned char> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char byte : bytes) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0f];
  }
  return out;
}

// The tag is computed over the store's name, the key and the value together, so it fits only that
// one value under that one key.
std::string hexTag(std::string_view key, std::int32_t value) {
  return hex(IntegrityKey::fromHex(kKey)->tag(kProtectedStoreName, key, value));
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function, so a
// caller that must not go on has to check for the failure itself.
void execOn(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // sqlite3_open creates a missing file, which is how the two writers below start from an empty
  // folder.
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db) << " in " << sql;
  // Closing the last connection to a WAL database copies the log back into the main file, so a
  // later byte-for-byte read of progress.db sees all that was written here.
  sqlite3_close(db);
}

// A save as the first layout wrote it: WAL mode, no format version, one row
// per key.
void writeFormat0(const std::filesystem::path& file, const std::string& extraSql = {}) {
  // Each row stands for one outcome. TooBig is 2^32, one past what 32 bits can hold. Tokens is
  // 2^32 + 1, which narrows to 1, and its tag is the right one for 1: a conversion that narrowed
  // first would accept it as genuine. Lives fits but has a tag of 32 zero bytes. `extraSql` runs
  // last, when the tables and rows it may refer to exist.
  execOn(file,
         "PRAGMA journal_mode=WAL;"
         "CREATE TABLE plain(  key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)"
         " WITHOUT ROWID, STRICT;"
         "CREATE TABLE protected(  key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL,"
         " tag BLOB NOT NULL)  WITHOUT ROWID, STRICT;"
         "INSERT INTO plain VALUES ('Volume', 9), ('Level20', 1), ('TooBig', 4294967296);"
         "INSERT INTO protected VALUES ('CurrentMoney', 1200, x'" +
             hexTag("CurrentMoney", 1200) +
             "'),"
             "  ('Lives', 3, zeroblob(32)), ('Tokens', 4294967297, x'" +
             hexTag("Tokens", 1) + "');" + extraSql);
}

// A save as format 1 wrote it: one row per store, no checksums, exactly that
// build's table statements.
void writeFormat1(const std::filesystem::path& file, std::span<const unsigned char> plain,
                  std::span<const unsigned char> secure) {
  // The record bytes go in unread, so a case can pass damaged ones. This format has no checksum
  // column, so only the record layout itself can show the damage. The CHECK on id holds each table
  // to a single row.
  execOn(file,
         "PRAGMA journal_mode=WAL;"
         "CREATE TABLE plain(id INTEGER PRIMARY KEY CHECK (id = 1), records BLOB NOT NULL) STRICT;"
         "CREATE TABLE protected(id INTEGER PRIMARY KEY CHECK (id = 1), records BLOB NOT NULL)"
         "  STRICT;"
         "PRAGMA user_version = 1;"
         "INSERT INTO plain VALUES (1, x'" +
             hex(plain) + "'); INSERT INTO protected VALUES (1, x'" + hex(secure) + "');");
}

// Encodes the rows in the order given. Rows of the plain store pass an empty tag, which still
// takes up its length field.
std::vector<unsigned char> recordsOf(const std::vector<StoredRow>& rows) {
  RecordWriter writer;
  for (const StoredRow& row : rows) writer.add(row.key, row.value, bytesOf(row.tag));
  // Copied out, because the writer and its buffer end with this function.
  return {writer.bytes().begin(), writer.bytes().end()};
}

// The same tag as hexTag makes, but as raw bytes: StoredRow keeps a tag as a string of bytes, not
// as hex digits.
std::string tagOf(std::string_view key, std::int32_t value) {
  const auto tag = IntegrityKey::fromHex(kKey)->tag(kProtectedStoreName, key, value);
  return std::string(tag.begin(), tag.end());
}

// Finds database files that were moved away whole. A store set aside inside the file, in table
// set_aside, does not show up here.
std::vector<std::filesystem::path> setAsideFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // SQLite's -wal and -shm companions may be moved along with the database; skipping them makes
    // one set-aside save count as one.
    if (name.starts_with("progress.db.corrupt-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm")) {
      out.push_back(entry.path());
    }
  }
  return out;
}

// Opens the same file twice: the first open converts it, the second must find it already converted
// and read the same values.
TEST(SaveFormat, Format0IsConvertedKeepingEveryValueItCan) {
  TempFolder folder;
  writeFormat0(folder / "progress.db");
  {
    Log log;
    auto container = openContainer(folder.path(), log, kKey);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->plain().get("Volume"), 9);
    EXPECT_EQ(container->plain().get("Level20"), 1);
    EXPECT_EQ(container->secure().get("CurrentMoney"), 1200);
    // The row is still in the file, as the check of the disk below shows; the container only hides
    // it, since a value that fails its tag must not be used.
    EXPECT_FALSE(container->secure().hasKey("Lives")) << "its tag never matched";
    EXPECT_EQ(errorsMentioning(log, "Plain value is not a 32-bit integer, dropped: TooBig"), 1u);
    EXPECT_EQ(errorsMentioning(log, "Protected value is not a 32-bit integer, dropped: Tokens"),
              1u);
    EXPECT_EQ(errorsMentioning(log, "Protected value failed its integrity check: Lives"), 1u);
    EXPECT_EQ(errorCount(log), 3u);
    // The counts are of the rows carried over: Volume and Level20, then CurrentMoney and Lives.
    // TooBig and Tokens are left out, and Lives counts although its tag is wrong.
    EXPECT_TRUE(logMentions(log, "from save format 0 to 2 (2 plain and 2 protected values)"));
    EXPECT_FALSE(container->hasPendingWrites()) << "converted on disk, not in memory";
  }
  {
    // The container's block has ended by now, so its lock on the file is gone and a direct
    // connection can look at the disk.
    RawDatabase disk(folder / "progress.db");
    EXPECT_EQ(disk.queryInt("PRAGMA user_version"), SaveDatabase::kFormatVersion);
    EXPECT_EQ(disk.storedValue("plain", "Volume"), 9);
    EXPECT_EQ(disk.storedValue("protected", "Lives"), 3) << "kept as found";
  }
  Log later;
  auto reopened = openContainer(folder.path(), later, kKey);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->plain().get("Level20"), 1);
  EXPECT_EQ(reopened->secure().get("CurrentMoney"), 1200);
  // TooBig and Tokens were dropped by the conversion and cannot be reported again. Lives was kept
  // with its bad tag, so it is reported at each open.
  EXPECT_EQ(errorCount(later), 1u) << "only the value whose tag never matched";
  EXPECT_FALSE(logMentions(later, "Converted"));
}

// Runs the conversion on two files that differ only in the plain store's bytes, to show that
// damage in one store costs neither the other store nor the file.
TEST(SaveFormat, Format1IsConvertedAndADamagedStoreOfItSetAsideAlone) {
  const std::vector<unsigned char> plain = recordsOf({{"Level2", 1, ""}, {"Volume", 4, ""}});
  const std::vector<unsigned char> secure =
      recordsOf({{"CurrentMoney", 75, tagOf("CurrentMoney", 75)}});
  std::vector<unsigned char> plainCutShort = plain;
  // Byte 0 is the low byte of the first key's little-endian length. It changes from 6, for
  // "Level2", to 200, while the whole store is only 2 * (12 + 6) = 36 bytes long.
  plainCutShort[0] = 200;  // the first key's length runs past the end
  struct Case {
    const char* name;
    // Only a view of the bytes, so the vectors above must outlive the cases.
    std::span<const unsigned char> plain;
    bool plainKept;
  };
  const Case cases[] = {{"sound", plain, true}, {"plain bytes damaged", plainCutShort, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    writeFormat1(folder / "progress.db", c.plain, secure);
    {
      Log log;
      auto container = openContainer(folder.path(), log, kKey);
      ASSERT_NE(container, nullptr);
      // A key the store does not hold reads as 0, so 0 here means that nothing was taken from the
      // damaged bytes.
      EXPECT_EQ(container->plain().get("Level2"), c.plainKept ? 1 : 0);
      EXPECT_EQ(container->secure().get("CurrentMoney"), 75) << "the intact store is kept";
      EXPECT_TRUE(logMentions(log, "from save format 1 to 2"));
      EXPECT_EQ(errorsMentioning(log, "The plain store in " + (folder / "progress.db").string() +
                                          " is damaged (its record 1 at byte 0 is cut short);"
                                          " moved it to table set_aside of that file (id 1)"),
                c.plainKept ? 0u : 1u);
      EXPECT_EQ(errorCount(log), c.plainKept ? 0u : 1u);
      // A save must work after either outcome: in the sound case this replaces the 4 that was
      // converted, in the damaged one it adds the key to an empty store.
      container->plain().set("Volume", 5);
      ASSERT_TRUE(container->save());
    }
    RawDatabase disk(folder / "progress.db");
    EXPECT_EQ(disk.queryInt("PRAGMA user_version"), SaveDatabase::kFormatVersion);
    EXPECT_EQ(disk.storedValue("plain", "Volume"), 5);
    if (!c.plainKept) {
      // queryText takes the column as a blob with its length, so zero bytes in the records do not
      // cut the comparison short.
      EXPECT_EQ(disk.queryText("SELECT records FROM set_aside WHERE id = 1"),
                std::string(c.plain.begin(), c.plain.end()))
          << "kept as found";
    }
    EXPECT_TRUE(setAsideFiles(folder.path()).empty()) << "the file itself is sound";
  }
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
  // A newer build writes its number and stamps its format; a file without
  // a stamp (as builds before the stamp wrote) cannot be told from one and
  // is refused too.
  const int newer = SaveDatabase::kFormatVersion + 1;
  // Both rounds use the same file. That works because a refused open must leave it unchanged, and
  // each round sets both numbers anew.
  for (const int stamp : {save_format::formatStamp(newer), 0}) {
    SCOPED_TRACE(stamp);
    {
      RawDatabase disk(folder / "progress.db");
      ASSERT_EQ(disk.exec("PRAGMA user_version = " + std::to_string(newer)), SQLITE_OK);
      ASSERT_EQ(disk.exec("PRAGMA application_id = " + std::to_string(stamp)), SQLITE_OK);
    }
    const std::string before = readFile(folder / "progress.db");
    Log log;
    std::string error;
    // Calls open directly, since the openContainer helper counts a null result as a test failure.
    EXPECT_EQ(SaveContainer::open(SaveOptions{folder.path(), ""}, log, error), nullptr);
    EXPECT_NE(error.find("written by a newer version of the game"), std::string::npos) << error;
    EXPECT_NE(error.find((folder / "progress.db").string()), std::string::npos) << error;
    EXPECT_EQ(readFile(folder / "progress.db"), before);
    EXPECT_TRUE(setAsideFiles(folder.path()).empty());
  }
}

// A flipped bit in the header's version number is damage, not a newer
// build: the file is set aside whole and the game starts, for every one of
// the number's 32 bits.
TEST(SaveFormat, AFlippedBitInTheVersionNumberIsDamageNotANewerBuild) {
  // From format 2, bit 0 gives 3, the very number the next build would use, and bit 1 gives 0, the
  // number of the oldest format. The number alone therefore cannot show the damage; the format
  // stamp in the same file still belongs to 2.
  for (int bit = 0; bit < 32; ++bit) {
    SCOPED_TRACE(bit);
    TempFolder folder;
    {
      Log log;
      auto container = openContainer(folder.path(), log);
      ASSERT_NE(container, nullptr);
      container->plain().set("Volume", 5);
      ASSERT_TRUE(container->save());
    }
    {
      // user_version: four bytes, big-endian, at offset 60 of the file.
      std::fstream file(folder / "progress.db", std::ios::in | std::ios::out | std::ios::binary);
      // Bit 0 is in the last of the four bytes and bit 31 in the first. Bit 9, for example, gives
      // 60 + (3 - 1) = 62 with the mask 1 << 1, which turns 2 into 514.
      const std::streamoff at = 60 + (3 - bit / 8);
      file.seekg(at);
      char byte = 0;
      file.read(&byte, 1);
      byte = static_cast<char>(byte ^ (1 << (bit % 8)));
      // The read moved the position on by one, and a file stream needs a seek between reading and
      // writing anyway.
      file.seekp(at);
      // The stream closes at the end of this block, which flushes the byte to disk before the
      // container opens the file.
      file.write(&byte, 1);
    }
    Log log;
    std::string error;
    auto container = SaveContainer::open(SaveOptions{folder.path(), ""}, log, error);
    ASSERT_NE(container, nullptr) << error;
    EXPECT_EQ(setAsideFiles(folder.path()).size(), 1u);
  }
}

// A file of this format written before the stamp gets it when it opens.
TEST(SaveFormat, AnUnstampedFileOfThisFormatIsStampedWhenItOpens) {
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
    // 0 is what SQLite reports for a database whose application_id was never set, so the file now
    // looks like one from before the stamp. Its version number stays the current one, which is why
    // it is opened and not refused.
    ASSERT_EQ(disk.exec("PRAGMA application_id = 0"), SQLITE_OK);
  }
  {
    Log log;
    auto container = openContainer(folder.path(), log);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->plain().get("Volume"), 5);
  }
  // Looks at the disk only after the container has closed; the stamp must be there although
  // nothing was set or saved in that session.
  RawDatabase disk(folder / "progress.db");
  EXPECT_EQ(disk.queryInt("PRAGMA application_id"),
            save_format::formatStamp(SaveDatabase::kFormatVersion));
}

// A file whose schema holds anything the game did not create is set aside as
// found, before any of its values is read or anything is saved to it.
TEST(SaveSchema, AnythingButTheGamesOwnTablesSetsTheFileAside) {
  struct Case {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything. Each must leave a
    // finished progress.db in the folder with no connection open on it.
    void (*make)(const TempFolder& folder);
    const char* problem;
  };
  const Case cases[] = {
      {"format 0 with an index that outlives its table",
       [](const TempFolder& f) {
         // Passes the integrity check, but removing `plain` (as converting
         // does) leaves the index behind: the next start would find a
         // malformed schema and set aside everything saved meanwhile.
         writeFormat0(f / "progress.db",
                      "CREATE INDEX stray ON plain(value);"
                      "PRAGMA writable_schema = ON;"
                      "UPDATE sqlite_schema SET tbl_name = 'PLAIN' WHERE name = 'stray';");
       },
       "its schema has an unexpected index \"stray\" on \"PLAIN\""},
      {"format 0 with a trigger",
       [](const TempFolder& f) {
         // The trigger has no WHERE, so any update of `protected` would set all its rows to 999999
         // while their tags stayed those of the old values.
         writeFormat0(f / "progress.db",
                      "CREATE TRIGGER grow AFTER UPDATE ON protected BEGIN"
                      " UPDATE protected SET value = 999999; END;");
       },
       "its schema has an unexpected trigger \"grow\" on \"protected\""},
      {"current format with a trigger that empties the plain store",
       [](const TempFolder& f) {
         Log log;
         {
           // The container makes a sound file of the current format first. The inner block closes
           // it, because it locks the file while open and execOn needs to write to it.
           auto c = openContainer(f.path(), log);
           ASSERT_NE(c, nullptr);
           c->plain().set("Level2", 1);
           c->secure().set("CurrentMoney", 3);
           ASSERT_TRUE(c->save());
         }
         // An update of the row with id 2 would empty the records of the row with id 1, so a save
         // could succeed and still lose a store.
         execOn(f / "progress.db",
                "CREATE TRIGGER wipe AFTER UPDATE ON stores WHEN new.id = 2 BEGIN"
                " UPDATE stores SET records = x'' WHERE id = 1; END;");
       },
       "its schema has an unexpected trigger \"wipe\" on \"stores\""},
      {"current format with a view",
       [](const TempFolder& f) {
         Log log;
         // The container is a temporary that is destroyed within this statement, so the file
         // exists and is unlocked when execOn opens it.
         ASSERT_NE(openContainer(f.path(), log), nullptr);
         execOn(f / "progress.db", "CREATE VIEW everything AS SELECT * FROM stores;");
       },
       "its schema has an unexpected view \"everything\""},
      {"current format with an index of its own",
       [](const TempFolder& f) {
         Log log;
         ASSERT_NE(openContainer(f.path(), log), nullptr);
         execOn(f / "progress.db", "CREATE INDEX byStore ON stores(store);");
       },
       "its schema has an unexpected index \"byStore\" on \"stores\""},
      {"current format with a table changed",
       [](const TempFolder& f) {
         Log log;
         ASSERT_NE(openContainer(f.path(), log), nullptr);
         // The table comes back under its old name, so a check that compared names alone would let
         // it pass.
         execOn(f / "progress.db",
                "DROP TABLE set_aside;"
                "CREATE TABLE set_aside(id INTEGER PRIMARY KEY, store TEXT, key_check BLOB,"
                " records BLOB, checksum BLOB, why TEXT, moved_at TEXT);");
       },
       "its schema has an unexpected table \"set_aside\""},
      {"current format with another table",
       [](const TempFolder& f) {
         Log log;
         ASSERT_NE(openContainer(f.path(), log), nullptr);
         execOn(f / "progress.db", "CREATE TABLE notes(x);");
       },
       "its schema has an unexpected table \"notes\""},
  };
  // Each case goes through the same steps: make the file, open it and see it moved away, save to
  // the fresh one, then open again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    c.make(folder);
    // A failed ASSERT inside `make` returns only from that lambda; without this the loop would go
    // on with a missing or half-made file.
    if (::testing::Test::HasFatalFailure()) return;
    const std::string found = readFile(folder / "progress.db");
    Log log;
    {
      // The current-format cases were written without this key. The schema is still the only error
      // expected, so it has to be checked before any value or key is.
      auto container = openContainer(folder.path(), log, kKey);
      ASSERT_NE(container, nullptr);
      EXPECT_EQ(container->plain().get("Level2"), 0) << "nothing is read from it";
      // Listed while the container is still open: the old file must be moved during the open, not
      // at shutdown.
      const auto moved = setAsideFiles(folder.path());
      ASSERT_EQ(moved.size(), 1u);
      EXPECT_EQ(readFile(moved.front()), found) << "set aside exactly as found";
      EXPECT_EQ(errorsMentioning(log, std::string("was damaged (") + c.problem + "); moved it to " +
                                          moved.front().string()),
                1u)
          << log.lines().front().text;
      EXPECT_EQ(errorCount(log), 1u);
      // These go to the new progress.db that took the old one's place. The trigger and the other
      // additions went away with the old file, so they cannot act on this save.
      container->plain().set("Level3", 1);
      container->secure().set("CurrentMoney", 4);
      EXPECT_TRUE(container->save());
      EXPECT_TRUE(container->shutdown());
    }
    Log later;
    auto reopened = openContainer(folder.path(), later, kKey);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->plain().get("Level3"), 1) << "what was reported saved is there";
    EXPECT_EQ(reopened->secure().get("CurrentMoney"), 4);
    EXPECT_EQ(errorCount(later), 0u);
    // Still one: the second start found the new file sound and moved nothing.
    EXPECT_EQ(setAsideFiles(folder.path()).size(), 1u);
  }
}

}  // namespace
}  // namespace tervanel
