#include "engine/store/save_database.h"

#include <sqlite3.h>

#include <cassert>
#include <limits>

namespace tervanel {
namespace {

// Only tools outside the game can hold the write lock (the folder lock keeps
// other copies of the game out), so a short wait is enough before a save
// reports the database as locked.
constexpr int kBusyTimeoutMs = 200;

std::string createTablesSql() {
  return "CREATE TABLE plain(id INTEGER PRIMARY KEY CHECK (id = 1), records BLOB NOT NULL) STRICT;"
         "CREATE TABLE protected(id INTEGER PRIMARY KEY CHECK (id = 1), records BLOB NOT NULL)"
         "  STRICT;"
         "PRAGMA user_version = " +
         std::to_string(SaveDatabase::kFormatVersion) + ";";
}

std::string putSql(const char* table) {
  return std::string("INSERT INTO ") + table +
         "(id, records) VALUES (1, ?) ON CONFLICT(id) DO UPDATE SET records = excluded.records";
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

std::span<const unsigned char> columnBytes(sqlite3_stmt* statement, int column) {
  const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return bytes ? std::span(bytes, static_cast<std::size_t>(size))
               : std::span<const unsigned char>();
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

// The rows of the older layout (one row per key), as records of this format.
// A value that is not a 32-bit integer cannot be carried over: it is named in
// `dropped`.
struct LegacyStores {
  RecordWriter plain;
  RecordWriter secure;
  std::size_t plainCount = 0;
  std::size_t secureCount = 0;
  std::vector<std::string> dropped;
};

int readLegacyStores(sqlite3* db, LegacyStores& out) {
  auto carry = [&](sqlite3_stmt* s, bool withTag) {
    const std::string key = columnText(s, 0);
    const std::int64_t value = sqlite3_column_int64(s, 1);
    if (sqlite3_column_type(s, 1) != SQLITE_INTEGER ||
        value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
      out.dropped.push_back((withTag ? "Protected" : "Plain") +
                            std::string(" value is not a 32-bit integer, dropped: ") + key);
      return;
    }
    RecordWriter& writer = withTag ? out.secure : out.plain;
    writer.add(key, static_cast<std::int32_t>(value),
               withTag ? columnBytes(s, 2) : std::span<const unsigned char>());
    ++(withTag ? out.secureCount : out.plainCount);
  };
  const int rc =
      eachRow(db, "SELECT key, value FROM plain", [&](sqlite3_stmt* s) { carry(s, false); });
  if (rc != SQLITE_OK) return rc;
  return eachRow(db, "SELECT key, value, tag FROM protected",
                 [&](sqlite3_stmt* s) { carry(s, true); });
}

}  // namespace

void SaveDatabase::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SaveDatabase::Opened SaveDatabase::open(const std::filesystem::path& file,
                                        const std::string& vfs) {
  Opened out;
  sqlite3* connection = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           vfs.empty() ? nullptr : vfs.c_str());
  // The handle exists even when opening failed and must be closed either way;
  // closing it also rolls back a format update that did not finish.
  std::unique_ptr<SaveDatabase> db(new SaveDatabase(connection));
  auto fail = [&](int code, std::string what) {
    out.status = meansDamaged(code) ? OpenStatus::Damaged : OpenStatus::Failed;
    out.problem = std::move(what);
    if (connection) out.problem += std::string(": ") + sqlite3_errmsg(connection);
    return std::move(out);
  };
  auto damaged = [&](std::string what) {
    out.status = OpenStatus::Damaged;
    out.problem = std::move(what);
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

  // The check reports a page it could not read as damage, so a failed check
  // is run once more: one passing read error must not set a sound save aside.
  std::string verdict;
  for (int attempt = 0; attempt < 2 && verdict != "ok"; ++attempt) {
    verdict.clear();
    rc = eachRow(connection, "PRAGMA integrity_check", [&](sqlite3_stmt* s) {
      if (verdict.empty()) verdict = columnText(s, 0);
    });
    if (rc != SQLITE_OK) return fail(rc, "integrity check");
  }
  if (verdict != "ok") return damaged("the integrity check failed: " + verdict);

  int version = 0;
  rc = eachRow(connection, "PRAGMA user_version",
               [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
  if (rc != SQLITE_OK) return fail(rc, "cannot read the format version");
  if (version < 0) return damaged("unknown save format " + std::to_string(version));
  if (version > kFormatVersion) {
    out.status = OpenStatus::Failed;
    out.problem = "it was written by a newer version of the game (save format " +
                  std::to_string(version) + "; this version reads up to " +
                  std::to_string(kFormatVersion) + ")";
    return out;
  }

  // Full sync makes every commit durable: one sync of the log per save.
  // EXTRA is FULL that also syncs the folder when a rollback journal is
  // deleted. Switching a new file to WAL (or saving without WAL) commits
  // through such a journal; one brought back by a power cut would later be
  // rolled back over the saves made since, emptying the file.
  rc = sqlite3_exec(connection, "PRAGMA synchronous=EXTRA", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot set the sync mode");

  std::string mode;
  rc = eachRow(connection, "PRAGMA journal_mode=WAL",
               [&](sqlite3_stmt* s) { mode = columnText(s, 0); });
  if (rc != SQLITE_OK) return fail(rc, "cannot set the journal mode");
  if (mode != "wal") {
    // Still durable with full sync, only with more syncs per save.
    out.warnings.push_back("The save file " + file.string() +
                           " cannot use the write-ahead log here; saving in journal mode " + mode);
  }
  // A file without a format version is new (no tables yet) or holds the older
  // layout; either way it gets this format's tables, in one transaction.
  const bool settingUp = version == 0;
  LegacyStores legacy;
  bool hasLegacyTables = false;
  if (settingUp) {
    rc = eachRow(connection,
                 "SELECT count(*) FROM sqlite_schema WHERE type = 'table'"
                 " AND name IN ('plain', 'protected')",
                 [&](sqlite3_stmt* s) { hasLegacyTables = sqlite3_column_int(s, 0) > 0; });
    if (rc != SQLITE_OK) return fail(rc, "cannot list the tables");
    if (hasLegacyTables) {
      rc = readLegacyStores(connection, legacy);
      if (rc != SQLITE_OK) return fail(rc, "the tables do not have the expected layout");
    }
    const std::string setUp =
        "BEGIN IMMEDIATE; DROP TABLE IF EXISTS plain;"
        " DROP TABLE IF EXISTS protected;" +
        createTablesSql();
    rc = sqlite3_exec(connection, setUp.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "cannot create the tables");
  }

  struct {
    Statement* slot;
    std::string sql;
  } const statements[] = {
      {&db->begin_, "BEGIN IMMEDIATE"},
      {&db->commit_, "COMMIT"},
      {&db->rollback_, "ROLLBACK"},
      {&db->putPlain_, putSql("plain")},
      {&db->putProtected_, putSql("protected")},
  };
  for (const auto& s : statements) {
    *s.slot = prepare(connection, s.sql.c_str(), rc);
    if (rc != SQLITE_OK) return fail(rc, "the tables do not have the expected layout");
  }

  if (settingUp) {
    const bool written = !hasLegacyTables || (db->putPlain(legacy.plain.bytes()) &&
                                              db->putProtected(legacy.secure.bytes()));
    if (!written || !db->commit()) {
      out.status = OpenStatus::Failed;
      out.problem = "cannot set up the save format: " + db->lastError();
      return out;
    }
    out.warnings = std::move(legacy.dropped);
    if (hasLegacyTables) {
      out.converted = "Converted the save file " + file.string() + " to save format " +
                      std::to_string(kFormatVersion) + " (" + std::to_string(legacy.plainCount) +
                      " plain and " + std::to_string(legacy.secureCount) + " protected values)";
    }
  }

  std::string unreadable;
  auto readStore = [&](const char* sql, const char* store, std::vector<StoredRow>& rows) {
    return eachRow(connection, sql, [&](sqlite3_stmt* s) {
      std::string problem;
      if (unreadable.empty() && !readRecords(columnBytes(s, 0), rows, problem)) {
        unreadable = std::string("the ") + store + " values cannot be read: " + problem;
      }
    });
  };
  rc = readStore("SELECT records FROM plain", "plain", out.plainRows);
  if (rc != SQLITE_OK) return fail(rc, "cannot read the plain values");
  rc = readStore("SELECT records FROM protected", "protected", out.protectedRows);
  if (rc != SQLITE_OK) return fail(rc, "cannot read the protected values");
  if (!unreadable.empty()) return damaged(unreadable);

  sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  out.status = OpenStatus::Ok;
  out.database = std::move(db);
  return out;
}

SaveDatabase::~SaveDatabase() {
  for (Statement* s : {&begin_, &commit_, &rollback_, &putPlain_, &putProtected_}) s->reset();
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

bool SaveDatabase::put(const Statement& statement, std::span<const unsigned char> records) {
  // The bytes outlive the statement's run, so SQLite need not copy them. An
  // empty store is a zero-length blob, never NULL.
  static constexpr unsigned char kNoBytes = 0;
  sqlite3_bind_blob64(statement.get(), 1, records.empty() ? &kNoBytes : records.data(),
                      records.size(), SQLITE_STATIC);
  return run(statement.get());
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
