#include "engine/store/save_database.h"

#include <sqlite3.h>

#include <cassert>

namespace tervanel {
namespace {

// Only tools outside the game can hold the write lock (the folder lock keeps
// other copies of the game out), so a short wait is enough before a save
// reports the database as locked.
constexpr int kBusyTimeoutMs = 200;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS plain("
    "  key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID, STRICT;"
    "CREATE TABLE IF NOT EXISTS protected("
    "  key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL, tag BLOB NOT NULL)"
    "  WITHOUT ROWID, STRICT;";

struct TableLayout {
  const char* name;
  const char* columns;
  const char* placeholders;
  const char* update;
};
constexpr TableLayout kPlainTable = {"plain", "key, value", "(?, ?)", "value = excluded.value"};
constexpr TableLayout kProtectedTable = {"protected", "key, value, tag", "(?, ?, ?)",
                                         "value = excluded.value, tag = excluded.tag"};
constexpr std::size_t kBatchRows = 32;

std::string upsertSql(const TableLayout& table, std::size_t rows) {
  std::string sql = std::string("INSERT INTO ") + table.name + "(" + table.columns + ") VALUES ";
  for (std::size_t i = 0; i < rows; ++i) {
    if (i > 0) sql += ", ";
    sql += table.placeholders;
  }
  return sql + " ON CONFLICT(key) DO UPDATE SET " + table.update;
}

// Errors that mean the file is not a usable save of ours, as opposed to one we
// could not get at right now (locked, no permission, disk error).
bool meansDamaged(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_MISMATCH:
    case SQLITE_ERROR:  // our tables or columns do not fit the file's
      return true;
    default:
      return false;
  }
}

SaveDatabase::Statement prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  return SaveDatabase::Statement(statement);
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

std::string columnBlob(sqlite3_stmt* statement, int column) {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string();
}

// Runs a query to its end, handing each row to `row`; the final result code.
template <typename RowFn>
int eachRow(sqlite3* db, const char* sql, RowFn&& row) {
  int rc = SQLITE_OK;
  SaveDatabase::Statement statement = prepare(db, sql, rc);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) row(statement.get());
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

void SaveDatabase::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SaveDatabase::Opened SaveDatabase::open(const std::filesystem::path& file) {
  Opened out;
  sqlite3* connection = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  // The handle exists even when opening failed and must be closed either way.
  std::unique_ptr<SaveDatabase> db(new SaveDatabase(connection));
  auto fail = [&](int code, std::string what) {
    out.status = meansDamaged(code) ? OpenStatus::Damaged : OpenStatus::Failed;
    out.problem = std::move(what);
    if (connection) out.problem += std::string(": ") + sqlite3_errmsg(connection);
    return std::move(out);
  };
  if (rc != SQLITE_OK) {
    out.status = OpenStatus::Failed;
    out.problem = std::string("cannot open the file: ") + sqlite3_errstr(rc);
    return out;
  }
  sqlite3_extended_result_codes(connection, 1);
  sqlite3_busy_timeout(connection, kBusyTimeoutMs);
  // Until the file has passed its checks, closing must not fold the log into
  // it and delete the log: a damaged save is set aside exactly as found.
  sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  std::string verdict;
  rc = eachRow(connection, "PRAGMA integrity_check", [&](sqlite3_stmt* s) {
    if (verdict.empty()) verdict = columnText(s, 0);
  });
  if (rc != SQLITE_OK) return fail(rc, "integrity check");
  if (verdict != "ok") {
    out.status = OpenStatus::Damaged;
    out.problem = "the integrity check failed: " + verdict;
    return out;
  }

  std::string mode;
  rc = eachRow(connection, "PRAGMA journal_mode=WAL",
               [&](sqlite3_stmt* s) { mode = columnText(s, 0); });
  if (rc != SQLITE_OK) return fail(rc, "cannot set the journal mode");
  if (mode != "wal") {
    // Still durable with full sync, only with more syncs per save.
    out.warning = "The save file " + file.string() +
                  " cannot use the write-ahead log here; saving in journal mode " + mode;
  }
  // Full sync makes every commit durable: one sync of the log per save.
  rc = sqlite3_exec(connection, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot set the sync mode");
  rc = sqlite3_exec(connection, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot create the tables");

  struct {
    Statement* slot;
    std::string sql;
  } const statements[] = {
      {&db->begin_, "BEGIN IMMEDIATE"},
      {&db->commit_, "COMMIT"},
      {&db->rollback_, "ROLLBACK"},
      {&db->plain_.one, upsertSql(kPlainTable, 1)},
      {&db->plain_.batch, upsertSql(kPlainTable, kBatchRows)},
      {&db->protected_.one, upsertSql(kProtectedTable, 1)},
      {&db->protected_.batch, upsertSql(kProtectedTable, kBatchRows)},
  };
  for (const auto& s : statements) {
    *s.slot = prepare(connection, s.sql.c_str(), rc);
    if (rc != SQLITE_OK) return fail(rc, "the tables do not have the expected layout");
  }
  db->protected_.withTag = true;

  auto readRow = [](sqlite3_stmt* s, bool withTag) {
    StoredRow row;
    row.key = columnText(s, 0);
    row.isInteger = sqlite3_column_type(s, 1) == SQLITE_INTEGER;
    row.value = sqlite3_column_int64(s, 1);
    if (withTag) row.tag = columnBlob(s, 2);
    return row;
  };
  rc = eachRow(connection, "SELECT key, value FROM plain",
               [&](sqlite3_stmt* s) { out.plainRows.push_back(readRow(s, false)); });
  if (rc != SQLITE_OK) return fail(rc, "cannot read the plain values");
  rc = eachRow(connection, "SELECT key, value, tag FROM protected",
               [&](sqlite3_stmt* s) { out.protectedRows.push_back(readRow(s, true)); });
  if (rc != SQLITE_OK) return fail(rc, "cannot read the protected values");

  sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  out.status = OpenStatus::Ok;
  out.database = std::move(db);
  return out;
}

SaveDatabase::~SaveDatabase() {
  for (Statement* s : {&begin_, &commit_, &rollback_, &plain_.one, &plain_.batch, &protected_.one,
                       &protected_.batch}) {
    s->reset();
  }
  // Closing the last connection checkpoints the log into the main file.
  [[maybe_unused]] const int rc = sqlite3_close(db_);
  assert(rc == SQLITE_OK && "a statement outlived the save database");
}

bool SaveDatabase::run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) error_ = sqlite3_errmsg(db_);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

std::string SaveDatabase::lastError() const {
  return error_;
}

bool SaveDatabase::begin() {
  return run(begin_.get());
}

bool SaveDatabase::put(const Writer& writer, std::span<const Row> rows) {
  while (!rows.empty()) {
    const bool full = rows.size() >= kBatchRows;
    sqlite3_stmt* s = full ? writer.batch.get() : writer.one.get();
    const std::span<const Row> part = rows.first(full ? kBatchRows : 1);
    int column = 1;
    for (const Row& row : part) {
      // The texts outlive the statement's run, so SQLite need not copy them.
      sqlite3_bind_text(s, column++, row.key.data(), static_cast<int>(row.key.size()),
                        SQLITE_STATIC);
      sqlite3_bind_int(s, column++, row.value);
      if (writer.withTag) {
        sqlite3_bind_blob(s, column++, row.tag.data(), static_cast<int>(row.tag.size()),
                          SQLITE_STATIC);
      }
    }
    if (!run(s)) return false;
    rows = rows.subspan(part.size());
  }
  return true;
}

bool SaveDatabase::commit() {
  return run(commit_.get());
}

void SaveDatabase::rollback() {
  // Some failures end the transaction by themselves; roll back only if open.
  if (sqlite3_get_autocommit(db_)) return;
  sqlite3_step(rollback_.get());
  sqlite3_reset(rollback_.get());
}

}  // namespace tervanel
