#pragma once
// The layouts the save file has had, what is accepted as each, and reading
// the older ones for conversion. A file is accepted only with exactly the
// tables the game creates: an index, trigger, view or table of anyone else's
// marks it as not the game's.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/store/store_records.h"

struct sqlite3;

namespace tervanel::save_format {

// 0: one row per key (no version set), 1: one row per store, 2: rows with
// checksums and key checks, and table set_aside.
inline constexpr int kCurrentVersion = 2;

// The file's format written a second time, as SQLite's application id
// ("TV" and the version), so that a damaged version number can be told from
// a file a newer build wrote: every build from format 2 on stamps both.
inline constexpr int kFormatStampBase = 0x54560000;
constexpr int formatStamp(int version) {
  return kFormatStampBase + version;
}

// Rows of table `stores`; the protected row's key check says which key wrote
// it, empty when an older format wrote it without one.
inline constexpr std::int64_t kPlainRowId = 1;
inline constexpr std::int64_t kProtectedRowId = 2;
inline constexpr const char* kPlainStore = "plain";
inline constexpr const char* kProtectedStore = "protected";
// set_aside.why of a protected row written with another key; the rows it
// holds come back when that key is used again. Damaged rows say "damaged: ...".
inline constexpr const char* kOtherKey = "another key";

// The statements that create the current format's tables and set its version.
const char* createTablesSql();

// Empty when the file's schema is exactly what the game creates for
// `version`; otherwise the first entry that is not. A query that fails
// leaves its result code in `rc`.
std::string schemaProblem(sqlite3* db, int version, int& rc);

// One store of an older file: its records in the current byte layout, or,
// when they cannot be read, the bytes as found and why.
struct OlderStore {
  std::vector<unsigned char> bytes;
  std::size_t values = 0;
  std::string damage;  // empty when readable
};
struct OlderStores {
  std::optional<OlderStore> plain;
  std::optional<OlderStore> secure;
  std::vector<std::string> dropped;  // values that cannot be carried over
};

// Reads the stores of a format-0 (one row per key) or format-1 (one row per
// store, no checksums) file.
int readOlderStores(sqlite3* db, int version, OlderStores& out);

}  // namespace tervanel::save_format
