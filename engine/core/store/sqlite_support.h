#pragma once
// Small helpers over the SQLite C interface for the save database: prepared
// statements that finalize themselves, running a query row by row, reading
// columns, and saying in words why a call failed.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace tervanel::sqlite {

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

inline Statement prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  return Statement(statement);
}

inline std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

inline std::span<const unsigned char> columnBytes(sqlite3_stmt* statement, int column) {
  const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return bytes ? std::span(bytes, static_cast<std::size_t>(size))
               : std::span<const unsigned char>();
}

// Binds bytes that outlive the statement's run, so SQLite need not copy
// them. Empty bytes are a zero-length blob, never NULL.
inline int bindBytes(sqlite3_stmt* statement, int index, std::span<const unsigned char> bytes) {
  static constexpr unsigned char kNoBytes = 0;
  return sqlite3_bind_blob64(statement, index, bytes.empty() ? &kNoBytes : bytes.data(),
                             bytes.size(), SQLITE_STATIC);
}

// Runs a query to its end, handing each row to `row`; the final result code.
template <typename RowFn>
int eachRow(sqlite3* db, const char* sql, RowFn&& row) {
  int rc = SQLITE_OK;
  Statement statement = prepare(db, sql, rc);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) row(statement.get());
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Why a call on the save file `file` failed with `rc`, naming the cause the
// system gave (permission denied, no space left) where SQLite's own text
// would only say "disk I/O error" or "attempt to write a readonly database".
std::string failureCause(sqlite3* db, int rc, const std::filesystem::path& file);
// Whether that cause is the system's (permission, space, a read-only file
// system): it then says all there is to say, whatever step met it.
bool systemCause(sqlite3* db, int rc);

}  // namespace tervanel::sqlite
