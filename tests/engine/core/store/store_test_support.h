#pragma once
// Helpers for the save container tests: throwaway save folders, direct access
// to the database file, and reading files and the log.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/store/save_container.h"
#include "engine/core/store/store_records.h"
#include "game/platform/log.h"
#include "support/temp_dir.h"

namespace tervanel::store_test {

class TempFolder : public ::tervanel::test_support::TempDir {
 public:
  TempFolder() : test_support::TempDir("tervanel-store") {}
};

inline std::unique_ptr<SaveContainer> openContainer(const std::filesystem::path& folder, Log& log,
                                                    std::string keyHex = {}) {
  std::string error;
  auto container = SaveContainer::open(SaveOptions{folder, std::move(keyHex)}, log, error);
  EXPECT_NE(container, nullptr) << error;
  return container;
}

// A direct connection to a save database, for looking at or damaging it.
// The container locks its file while open: use this only once it is closed.
class RawDatabase {
 public:
  explicit RawDatabase(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(db_);
    }
  }
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;
  ~RawDatabase() { sqlite3_close(db_); }

  int exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  }
  // The first column of the first row, or nothing when there is no row.
  std::optional<std::int64_t> queryInt(const std::string& sql) {
    std::optional<std::int64_t> out;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return out;
    }
    if (sqlite3_step(statement) == SQLITE_ROW) out = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return out;
  }
  // The values a store (`plain` or `protected`) holds on disk, in stored order.
  std::vector<StoredRow> records(const std::string& store) {
    return recordsWhere("SELECT records FROM stores WHERE store = '" + store + "'");
  }
  // The records of one row of table set_aside.
  std::vector<StoredRow> setAsideRecords(std::int64_t id) {
    return recordsWhere("SELECT records FROM set_aside WHERE id = " + std::to_string(id));
  }
  std::optional<std::int32_t> storedValue(const std::string& store, std::string_view key) {
    for (const StoredRow& row : records(store)) {
      if (row.key == key) return row.value;
    }
    return std::nullopt;
  }
  // Replaces what a store holds on disk with a checksum to match, as a tool
  // outside the game that knows the format would.
  void writeRecords(const std::string& store, const std::vector<StoredRow>& rows) {
    RecordWriter writer;
    for (const StoredRow& row : rows) {
      writer.add(row.key, row.value, bytesOf(row.tag));
    }
    const std::string keyCheck =
        queryText("SELECT key_check FROM stores WHERE store = '" + store + "'");
    const RowChecksum checksum = rowChecksum(store, bytesOf(keyCheck), writer.bytes());
    update(store, "records = ?1, checksum = ?2", writer.bytes(), checksum);
  }
  // Replaces a store's bytes and nothing else: its checksum no longer fits.
  void writeBytes(const std::string& store, std::span<const unsigned char> bytes) {
    update(store, "records = ?1", bytes, {});
  }
  std::string queryText(const std::string& sql) {
    std::string out;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      return std::string("prepare failed: ") + sqlite3_errmsg(db_);
    }
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const auto* text = static_cast<const char*>(sqlite3_column_blob(statement, 0));
      out.assign(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    } else {
      out = std::string("step failed: ") + sqlite3_errmsg(db_);
    }
    sqlite3_finalize(statement);
    return out;
  }

 private:
  std::vector<StoredRow> recordsWhere(const std::string& sql) {
    std::vector<StoredRow> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return rows;
    }
    if (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 0));
      const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
      std::string problem;
      if (!readRecords(std::span(bytes, size), rows, problem)) ADD_FAILURE() << problem;
    }
    sqlite3_finalize(statement);
    return rows;
  }
  void update(const std::string& store, const std::string& set,
              std::span<const unsigned char> records, std::span<const unsigned char> checksum) {
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "UPDATE stores SET " + set + " WHERE store = '" + store + "'";
    ASSERT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_);
    sqlite3_bind_blob64(statement, 1, records.data(), records.size(), SQLITE_TRANSIENT);
    if (!checksum.empty()) {
      sqlite3_bind_blob64(statement, 2, checksum.data(), checksum.size(), SQLITE_TRANSIENT);
    }
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(db_);
    EXPECT_EQ(sqlite3_changes(db_), 1) << store << " has no row to replace";
    sqlite3_finalize(statement);
  }

  sqlite3* db_ = nullptr;
};

inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Error lines that contain `text` anywhere.
inline std::size_t errorsMentioning(const Log& log, std::string_view text) {
  std::size_t n = 0;
  for (const LogLine& line : log.lines()) {
    if (line.level == LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
  }
  return n;
}

inline std::size_t errorCount(const Log& log) {
  return errorsMentioning(log, "");
}

// Lines of either level that contain `text` anywhere.
inline bool logMentions(const Log& log, std::string_view text) {
  for (const LogLine& line : log.lines()) {
    if (line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace tervanel::store_test
