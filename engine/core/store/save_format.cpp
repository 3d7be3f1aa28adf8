/*
 * Decides whether a save file's schema is one the game made, and turns the stores of older layouts
 * into today's record bytes. schemaProblem lists sqlite_schema and compares it with the CREATE
 * statements held here; createTablesSql hands out the current ones, so a single text both makes a
 * new file and recognises it later. readOlderStores looks at no more of the schema than it needs
 * to find its tables, and leaves the full check to schemaProblem.
 */
#include "engine/core/store/save_format.h"

#include <limits>
#include <span>
#include <string_view>

#include "engine/core/store/sqlite_support.h"

namespace tervanel::save_format {
namespace {

using sqlite::columnBytes;
using sqlite::columnText;
using sqlite::eachRow;

// A schema entry as sqlite_schema lists it.
struct Entry {
  std::string type;
  std::string name;
  std::string table;
  // NULL in sqlite_schema for the indexes SQLite makes by itself, which have no statement.
  std::optional<std::string> sql;
};

// SQLite keeps the text of a CREATE TABLE statement and schemaProblem compares it as a string, so
// even a changed space here would make files already written look foreign. The CHECK and the
// primary key together allow at most two rows, 1 for plain and 2 for protected.
constexpr const char* kStoresTable =
    "CREATE TABLE stores(id INTEGER PRIMARY KEY, store TEXT NOT NULL, key_check BLOB NOT NULL,"
    " records BLOB NOT NULL, checksum BLOB NOT NULL,"
    " CHECK ((id = 1 AND store = 'plain' AND key_check = x'') OR"
    " (id = 2 AND store = 'protected'))) STRICT";
constexpr const char* kSetAsideTable =
    "CREATE TABLE set_aside(id INTEGER PRIMARY KEY, store TEXT NOT NULL, key_check BLOB NOT NULL,"
    " records BLOB NOT NULL, checksum BLOB NOT NULL, why TEXT NOT NULL, moved_at TEXT NOT NULL)"
    " STRICT";

// Format 1, exactly as that build created it.
constexpr const char* kFormat1Plain =
    "CREATE TABLE plain(id INTEGER PRIMARY KEY CHECK (id = 1), records BLOB NOT NULL) STRICT";
constexpr const char* kFormat1Protected =
    "CREATE TABLE protected(id INTEGER PRIMARY KEY CHECK (id = 1), records BLOB NOT NULL)  STRICT";

// A table reads as: table "plain". An index i on it reads as: index "i" on "plain", because there
// the two names differ.
std::string describe(const Entry& e) {
  return e.type + " \"" + e.name + "\"" + (e.table != e.name ? " on \"" + e.table + "\"" : "");
}

// Entries `actual` must equal, by name order.
std::string compareExactly(const std::vector<Entry>& actual, const std::vector<Entry>& expected) {
  // Both lists are in name order, so entries pair up by position. If set_aside is gone, stores
  // turns up in its place and is the entry reported.
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const Entry& e = actual[i];
    if (i >= expected.size() || e.type != expected[i].type || e.name != expected[i].name ||
        e.table != expected[i].table || e.sql != expected[i].sql) {
      return "its schema has an unexpected " + describe(e);
    }
  }
  if (actual.size() < expected.size()) {
    // Everything present has matched, so the first missing table is the one right after them.
    return "its schema lacks table \"" + expected[actual.size()].name + "\"";
  }
  return {};
}

Entry table(const char* name, const char* sql) {
  return {"table", name, name, std::string(sql)};
}

}  // namespace

const char* createTablesSql() {
  static const std::string sql = std::string(kStoresTable) + ";" + kSetAsideTable +
                                 ";PRAGMA user_version = " + std::to_string(kCurrentVersion) +
                                 ";PRAGMA application_id = " +
                                 std::to_string(formatStamp(kCurrentVersion)) + ";";
  return sql.c_str();
}

std::string schemaProblem(sqlite3* db, int version, int& rc) {
  std::vector<Entry> entries;
  rc = eachRow(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema ORDER BY name",
               [&](sqlite3_stmt* s) {
                 Entry e{columnText(s, 0), columnText(s, 1), columnText(s, 2), std::nullopt};
                 if (sqlite3_column_type(s, 3) != SQLITE_NULL) e.sql = columnText(s, 3);
                 entries.push_back(std::move(e));
               });
  // rc tells the two kinds of answer apart: it is SQLITE_OK when the schema was read and did not
  // fit, and an error code when it could not be read.
  if (rc != SQLITE_OK) return "cannot read its schema";
  switch (version) {
    case 0:
      // The first layout's two tables (or none, in a new file); their columns
      // are checked when they are read.
      for (const Entry& e : entries) {
        if (e.type != "table" || e.name != e.table ||
            (e.name != kPlainStore && e.name != kProtectedStore)) {
          return "its schema has an unexpected " + describe(e);
        }
      }
      return {};
    case 1:
      // Expected entries must be listed in name order, as the query sorts them: plain before
      // protected here, set_aside before stores below.
      return compareExactly(entries,
                            {table("plain", kFormat1Plain), table("protected", kFormat1Protected)});
    case kCurrentVersion:
      return compareExactly(entries,
                            {table("set_aside", kSetAsideTable), table("stores", kStoresTable)});
    default:
      return "unknown save format " + std::to_string(version);
  }
}

// Any version but 1 is read as format 0. A failed query ends the work at once, and `out` may then
// already hold the plain store.
int readOlderStores(sqlite3* db, int version, OlderStores& out) {
  if (version == 1) {
    auto read = [&](const char* sql, std::optional<OlderStore>& store) {
      return eachRow(db, sql, [&](sqlite3_stmt* s) {
        OlderStore found;
        const auto bytes = columnBytes(s, 0);
        found.bytes.assign(bytes.begin(), bytes.end());
        std::vector<StoredRow> rows;
        // Damaged bytes are kept whole beside the reason, such as "its record 2 at byte 16 is cut
        // short". The count is then 0, since readRecords appends nothing when it fails.
        if (!readRecords(bytes, rows, found.damage)) found.damage = "its " + found.damage;
        found.values = rows.size();
        store = std::move(found);
      });
    };
    const int rc = read("SELECT records FROM plain", out.plain);
    return rc != SQLITE_OK ? rc : read("SELECT records FROM protected", out.secure);
  }

  // Format 0: one row per key. A value that is not a 32-bit integer cannot be
  // carried over: it is named in `dropped`.
  RecordWriter plain;
  RecordWriter secure;
  auto carry = [&](sqlite3_stmt* s, bool withTag, OlderStore& store) {
    const std::string key = columnText(s, 0);
    const std::int64_t value = sqlite3_column_int64(s, 1);
    // 2147483647 is carried over; 2147483648 is dropped by name and not counted in `values`.
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER ||
        value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
      out.dropped.push_back((withTag ? "Protected" : "Plain") +
                            std::string(" value is not a 32-bit integer, dropped: ") + key);
      return;
    }
    RecordWriter& writer = withTag ? secure : plain;
    // The tag is a view into SQLite's row, valid only until the next step, so it has to be copied
    // into the writer now.
    writer.add(key, static_cast<std::int32_t>(value),
               withTag ? columnBytes(s, 2) : std::span<const unsigned char>());
    ++store.values;
  };
  int rc = SQLITE_OK;
  bool hasPlain = false;
  bool hasProtected = false;
  // Either table may be absent, and a SELECT from a missing table would fail to prepare, so the
  // names are looked up first.
  rc = eachRow(db, "SELECT name FROM sqlite_schema WHERE type = 'table'", [&](sqlite3_stmt* s) {
    const std::string name = columnText(s, 0);
    hasPlain = hasPlain || name == kPlainStore;
    hasProtected = hasProtected || name == kProtectedStore;
  });
  if (rc != SQLITE_OK) return rc;
  if (hasPlain) {
    OlderStore store;
    rc = eachRow(db, "SELECT key, value FROM plain",
                 [&](sqlite3_stmt* s) { carry(s, false, store); });
    if (rc != SQLITE_OK) return rc;
    // Reached only once the whole table was read. An existing but empty table gives a store with
    // no bytes; an absent one leaves out.plain unset.
    store.bytes.assign(plain.bytes().begin(), plain.bytes().end());
    out.plain = std::move(store);
  }
  if (hasProtected) {
    OlderStore store;
    rc = eachRow(db, "SELECT key, value, tag FROM protected",
                 [&](sqlite3_stmt* s) { carry(s, true, store); });
    if (rc != SQLITE_OK) return rc;
    store.bytes.assign(secure.bytes().begin(), secure.bytes().end());
    out.secure = std::move(store);
  }
  return SQLITE_OK;
}

}  // namespace tervanel::save_format
