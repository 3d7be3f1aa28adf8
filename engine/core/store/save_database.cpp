#include "engine/core/store/save_database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <variant>

#include "engine/core/store/save_format.h"
#include "engine/core/store/sqlite_support.h"

namespace tervanel {
namespace {

using sqlite::bindBytes;
using sqlite::columnBytes;
using sqlite::columnText;
using sqlite::eachRow;
using sqlite::failureCause;
using sqlite::prepare;
using OpenStatus = SaveDatabase::OpenStatus;

static_assert(SaveDatabase::kFormatVersion == save_format::kCurrentVersion);

// The file is locked for the connection's life, so only a second copy of the
// game (or a tool) can hold it; a short wait before saying so is enough.
constexpr int kBusyTimeoutMs = 200;

constexpr const char* kPutSql =
    "INSERT INTO stores(id, store, generation, key_check, records, checksum)"
    " VALUES (?1, ?2, ?6, ?3, ?4, ?5) ON CONFLICT(id) DO UPDATE SET"
    " generation = excluded.generation, key_check = excluded.key_check,"
    " records = excluded.records, checksum = excluded.checksum";
// What a save runs once the row exists: a direct update by row id, cheaper
// than the insert that turns into one.
constexpr const char* kUpdateSql =
    "UPDATE stores SET generation = ?6, key_check = ?3, records = ?4, checksum = ?5 WHERE id = ?1";
constexpr const char* kNow = "strftime('%Y-%m-%dT%H:%M:%SZ', 'now')";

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

// Frames the log is made room for beyond the automatic checkpoint's
// threshold: the save that reaches it is written before the checkpoint runs.
constexpr sqlite3_int64 kSpareLogFrames = 16;
// SQLite's defaults, which the store keeps: pages of the log before the
// automatic checkpoint, and the page size.
constexpr sqlite3_int64 kCheckpointPages = 1000;
constexpr sqlite3_int64 kPageBytes = 4096;
constexpr sqlite3_int64 kLogHeaderBytes = 32;
constexpr sqlite3_int64 kFrameHeaderBytes = 24;

// Makes the write-ahead log its working size at once: room for the frames it
// holds before the automatic checkpoint folds it into the file, written out
// and synced. A log that grows makes every save's sync also record the
// file's new size and its new blocks, which costs more than the save's own
// bytes; in a log of this size saves overwrite blocks that are already on
// disk, as they do once the log has wrapped. Only room is added: no byte
// the log holds is touched, and what lies past its last frame is never read
// as a save (a frame must carry the log's current salts and checksums).
// Best effort: a log that cannot be made longer is left to grow as before.
void preallocateLog(sqlite3* connection) {
  sqlite3_file* log = nullptr;
  if (sqlite3_file_control(connection, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK ||
      log == nullptr || log->pMethods == nullptr) {
    return;
  }
  sqlite3_int64 size = kLogHeaderBytes + (kCheckpointPages + kSpareLogFrames) *
                                             (kFrameHeaderBytes + kPageBytes);
  // The default file layer extends a file on a size hint only in whole
  // chunks; one chunk of the whole size.
  int chunk = static_cast<int>(size);
  if (log->pMethods->xFileControl(log, SQLITE_FCNTL_CHUNK_SIZE, &chunk) != SQLITE_OK) return;
  if (log->pMethods->xFileControl(log, SQLITE_FCNTL_SIZE_HINT, &size) != SQLITE_OK) return;
  log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
}

struct Failure {
  OpenStatus status = OpenStatus::Failed;
  std::string problem;
};

Failure failure(sqlite3* db, int rc, const std::filesystem::path& file, std::string_view what) {
  const int primary = rc & 0xff;
  Failure f;
  f.status = primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? OpenStatus::InUse
             : meansDamaged(rc)                                 ? OpenStatus::Damaged
                                                                : OpenStatus::Failed;
  f.problem = failureCause(db, rc, file);
  if (!sqlite::systemCause(db, rc)) f.problem = std::string(what) + ": " + f.problem;
  return f;
}

Failure damage(std::string problem) {
  return {OpenStatus::Damaged, std::move(problem)};
}

// A statement's parameter, bound in order from ?1.
using Param = std::variant<std::int64_t, std::string_view, std::span<const unsigned char>>;

int runWith(sqlite3* db, const char* sql, std::initializer_list<Param> params) {
  int rc = SQLITE_OK;
  sqlite::Statement statement = prepare(db, sql, rc);
  if (rc != SQLITE_OK) return rc;
  int index = 1;
  for (const Param& p : params) {
    if (const auto* n = std::get_if<std::int64_t>(&p)) {
      rc = sqlite3_bind_int64(statement.get(), index, *n);
    } else if (const auto* text = std::get_if<std::string_view>(&p)) {
      rc = sqlite3_bind_text64(statement.get(), index, text->data(), text->size(), SQLITE_STATIC,
                               SQLITE_UTF8);
    } else {
      rc = bindBytes(statement.get(), index, std::get<std::span<const unsigned char>>(p));
    }
    if (rc != SQLITE_OK) return rc;
    ++index;
  }
  rc = sqlite3_step(statement.get());
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

int exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

void rollbackIfOpen(sqlite3* db) {
  if (!sqlite3_get_autocommit(db)) exec(db, "ROLLBACK");
}

// SQLite's own defences against a save file made to do harm: no trigger or
// view runs, functions named in the schema are not trusted, and nothing may
// write the schema directly. Applied before the file is first read.
bool harden(sqlite3* db) {
  for (const auto& [option, value] :
       {std::pair{SQLITE_DBCONFIG_DEFENSIVE, 1}, std::pair{SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        std::pair{SQLITE_DBCONFIG_ENABLE_TRIGGER, 0}, std::pair{SQLITE_DBCONFIG_ENABLE_VIEW, 0}}) {
    int now = -1;
    if (sqlite3_db_config(db, option, value, &now) != SQLITE_OK || now != value) return false;
  }
  return exec(db, "PRAGMA cell_size_check = ON") == SQLITE_OK;
}

// SQLite falls back to reading only when the file cannot be opened for
// writing; asking the system again gives the reason.
std::string readOnlyCause(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return "permission denied: it opens only for reading";
  }
  const int err = errno;
  if (err == EACCES || err == EPERM) return "permission denied: the file is read-only";
  if (err == EROFS) return "the file system that holds it is read-only";
  return std::string("it cannot be opened for writing: ") + std::strerror(err);
}

// Bytes 18 and 19 of a database file's header: the file format versions it
// was written and may be read with. SQLite writes 1 or 2 and opens a file
// that says more only for reading, so a save that says more is damaged: a
// game could never save into it.
std::optional<int> unwritableHeaderVersion(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  unsigned char versions[2] = {0, 0};
  const ssize_t got = ::pread(fd, versions, sizeof versions, 18);
  ::close(fd);
  if (got != static_cast<ssize_t>(sizeof versions)) return std::nullopt;
  if (versions[0] > 2) return versions[0];
  if (versions[1] > 2) return versions[1];
  return std::nullopt;
}

// The check reports a page it could not read as damage, so a failed check is
// run once more: one passing read error must not set a sound save aside.
std::string integrityVerdict(sqlite3* db, int& rc) {
  std::string verdict;
  for (int attempt = 0; attempt < 2 && verdict != "ok"; ++attempt) {
    verdict.clear();
    rc = eachRow(db, "PRAGMA integrity_check", [&](sqlite3_stmt* s) {
      if (verdict.empty()) verdict = columnText(s, 0);
    });
    if (rc != SQLITE_OK) break;
  }
  return verdict;
}

// The checks a file passes before it is used, and again after a conversion
// before that commits: SQLite's integrity check and exactly our schema.
std::optional<Failure> checkFile(sqlite3* db, int version, const std::filesystem::path& file,
                                 std::string_view when) {
  int rc = SQLITE_OK;
  const std::string verdict = integrityVerdict(db, rc);
  if (rc != SQLITE_OK) return failure(db, rc, file, std::string(when) + "integrity check");
  if (verdict != "ok") return damage(std::string(when) + "the integrity check failed: " + verdict);
  const std::string problem = save_format::schemaProblem(db, version, rc);
  if (rc != SQLITE_OK) return failure(db, rc, file, std::string(when) + problem);
  if (!problem.empty()) return damage(std::string(when) + problem);
  return std::nullopt;
}

// A store of an older file becomes the first generation of its store, or,
// when damaged, a row of set_aside as found.
int putOlderStore(sqlite3* db, std::int64_t id, const save_format::OlderStore& older,
                  const std::filesystem::path& file, std::vector<std::string>& warnings) {
  const std::string_view store = older.store;
  const std::span<const unsigned char> keyCheck = older.keyCheck;
  if (older.damage.empty()) {
    constexpr std::int64_t kFirstGeneration = 1;
    const RowChecksum checksum =
        slotChecksum(store, id, kFirstGeneration, keyCheck, older.bytes);
    return runWith(db, kPutSql,
                   {id, store, keyCheck, older.bytes, checksum, kFirstGeneration});
  }
  const std::string why = "damaged: " + older.damage;
  const std::string sql =
      std::string("INSERT INTO set_aside(store, key_check, records, checksum,") +
      " why, moved_at) VALUES (?1, ?2, ?3, ?4, ?5, " + kNow + ")";
  const std::span<const unsigned char> checksum = older.checksum;
  const int rc = runWith(db, sql.c_str(), {store, keyCheck, older.bytes, checksum,
                                           std::string_view(why)});
  if (rc == SQLITE_OK) {
    warnings.push_back("The " + std::string(store) + " store in " + file.string() +
                       " is damaged (" + older.damage + "); moved it to table set_aside of that" +
                       " file (id " + std::to_string(sqlite3_last_insert_rowid(db)) +
                       ") and started it empty");
  }
  return rc;
}

// Gives a new file this format's tables, or converts an older one, in one
// transaction that commits only once the result passes the file's checks.
std::optional<Failure> convert(sqlite3* db, int version, const std::filesystem::path& file,
                               SaveDatabase::Opened& out) {
  int rc = exec(db, "BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) return failure(db, rc, file, "cannot start setting up the save format");
  auto abandon = [&](Failure f) {
    rollbackIfOpen(db);
    return std::optional<Failure>(std::move(f));
  };
  save_format::OlderStores older;
  rc = save_format::readOlderStores(db, version, older);
  if (rc != SQLITE_OK) return abandon(failure(db, rc, file, "its tables cannot be read"));

  // Format 2's set_aside is this format's too and stays as it is.
  const std::string setUp =
      version == 2 ? std::string("DROP TABLE stores;") + save_format::createStoresTableSql()
                   : std::string("DROP TABLE IF EXISTS plain; DROP TABLE IF EXISTS protected;") +
                         save_format::createTablesSql();
  rc = exec(db, setUp.c_str());
  std::vector<std::string> warnings;
  if (rc == SQLITE_OK && older.plain) {
    rc = putOlderStore(db, save_format::kPlainRowId, *older.plain, file, warnings);
  }
  if (rc == SQLITE_OK && older.secure) {
    rc = putOlderStore(db, save_format::kProtectedRowId, *older.secure, file, warnings);
  }
  for (const save_format::OlderStore& stray : older.strays) {
    if (rc == SQLITE_OK) rc = putOlderStore(db, 0, stray, file, warnings);
  }
  if (rc != SQLITE_OK) return abandon(failure(db, rc, file, "cannot set up the save format"));
  const std::string when =
      "after converting it to save format " + std::to_string(save_format::kCurrentVersion) + ", ";
  if (auto f = checkFile(db, save_format::kCurrentVersion, file, when)) return abandon(*f);
  rc = exec(db, "COMMIT");
  if (rc != SQLITE_OK) return abandon(failure(db, rc, file, "cannot set up the save format"));

  for (std::string& w : older.dropped) out.warnings.push_back(std::move(w));
  for (std::string& w : warnings) out.warnings.push_back(std::move(w));
  if (older.plain || older.secure) {
    out.notes.push_back(
        "Converted the save file " + file.string() + " from save format " +
        std::to_string(version) + " to " + std::to_string(save_format::kCurrentVersion) + " (" +
        std::to_string(older.plain ? older.plain->values : 0) + " plain and " +
        std::to_string(older.secure ? older.secure->values : 0) + " protected values)");
  }
  return std::nullopt;
}

// Whether a stored row holds what its checksum says, and its records.
bool readRow(std::string_view store, std::span<const unsigned char> keyCheck,
             std::span<const unsigned char> records, std::span<const unsigned char> checksum,
             std::vector<StoredRow>& rows, std::string& problem) {
  if (!checksumMatches(store, keyCheck, records, checksum)) {
    problem = "its checksum does not match";
    return false;
  }
  if (!readRecords(records, rows, problem)) {
    problem = "its " + problem;
    return false;
  }
  return true;
}

std::string asText(std::span<const unsigned char> bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The newest sound generation of one store as read.
struct Newest {
  SaveDatabase::Slot slot;
  std::string keyCheck;
  std::vector<StoredRow> rows;
};

// Reads both stores: each is the newest of its rows whose checksum holds. A
// row that fails its checksum or cannot be read is moved to set_aside, in one
// transaction, with one line; its store goes back to its other generation,
// or starts empty when it has none.
std::optional<Failure> readStores(sqlite3* db, const std::filesystem::path& file,
                                  SaveDatabase::Opened& out, SaveDatabase::Slot& plainSlot,
                                  SaveDatabase::Slot& protectedSlot) {
  struct Damaged {
    std::int64_t id;
    std::string store;
    std::int64_t generation;  // as found, so not to be trusted
    std::string why;
  };
  std::vector<Damaged> damaged;
  std::optional<Newest> newest[2];  // the plain store, the protected one
  auto newestOf = [&](std::string_view store) -> std::optional<Newest>* {
    if (store == save_format::kPlainStore) return &newest[0];
    if (store == save_format::kProtectedStore) return &newest[1];
    return nullptr;
  };
  int rc = eachRow(
      db, "SELECT id, store, generation, key_check, records, checksum FROM stores ORDER BY id",
      [&](sqlite3_stmt* s) {
        const std::int64_t id = sqlite3_column_int64(s, 0);
        const std::string store = columnText(s, 1);
        const std::int64_t generation = sqlite3_column_int64(s, 2);
        const auto keyCheck = columnBytes(s, 3);
        const auto records = columnBytes(s, 4);
        const std::int64_t first = save_format::firstSlot(id);
        const bool known =
            (first == save_format::kPlainRowId && store == save_format::kPlainStore) ||
            (first == save_format::kProtectedRowId && store == save_format::kProtectedStore);
        std::vector<StoredRow> rows;
        std::string problem;
        if (!known) {
          damaged.push_back({id, store, generation, "it is not a row of the game's"});
        } else if (!slotChecksumMatches(store, id, generation, keyCheck, records,
                                        columnBytes(s, 5))) {
          damaged.push_back({id, store, generation, "its checksum does not match"});
        } else if (!readRecords(records, rows, problem)) {
          damaged.push_back({id, store, generation, "its " + problem});
        } else {
          std::optional<Newest>& best = *newestOf(store);
          if (!best || generation > best->slot.generation) {
            best = Newest{{id, generation}, asText(keyCheck), std::move(rows)};
          }
        }
      });
  if (rc != SQLITE_OK) return failure(db, rc, file, "cannot read the stores");
  if (newest[0]) {
    plainSlot = newest[0]->slot;
    out.plainRows = std::move(newest[0]->rows);
  }
  if (newest[1]) {
    protectedSlot = newest[1]->slot;
    out.protectedRow =
        SaveDatabase::ProtectedRow{std::move(newest[1]->keyCheck), std::move(newest[1]->rows)};
  }

  const std::string keptSql =
      std::string("SELECT id, key_check, records, checksum FROM set_aside WHERE store = '") +
      save_format::kProtectedStore + "' AND why = '" + save_format::kOtherKey +
      "' ORDER BY id DESC";
  rc = eachRow(db, keptSql.c_str(), [&](sqlite3_stmt* s) {
    const std::int64_t id = sqlite3_column_int64(s, 0);
    const auto keyCheck = columnBytes(s, 1);
    std::vector<StoredRow> rows;
    std::string problem;
    if (readRow(save_format::kProtectedStore, keyCheck, columnBytes(s, 2), columnBytes(s, 3), rows,
                problem)) {
      out.keptForOtherKeys.push_back({id, {asText(keyCheck), std::move(rows)}});
    } else {
      out.warnings.push_back("The protected store kept in table set_aside of " + file.string() +
                             " (id " + std::to_string(id) + ") is damaged (" + problem +
                             "); it stays there but cannot come back");
    }
  });
  if (rc != SQLITE_OK) return failure(db, rc, file, "cannot read table set_aside");
  if (damaged.empty()) return std::nullopt;

  rc = exec(db, "BEGIN IMMEDIATE");
  const std::string moveSql =
      std::string("INSERT INTO set_aside(store, key_check, records, checksum, why, moved_at)") +
      " SELECT store, key_check, records, checksum, ?2, " + kNow + " FROM stores WHERE id = ?1";
  std::vector<std::string> warnings;
  for (const Damaged& d : damaged) {
    if (rc != SQLITE_OK) break;
    const std::string why = "damaged: " + d.why;
    rc = runWith(db, moveSql.c_str(), {d.id, std::string_view(why)});
    if (rc != SQLITE_OK) break;
    const std::int64_t keptAs = sqlite3_last_insert_rowid(db);
    rc = runWith(db, "DELETE FROM stores WHERE id = ?1", {d.id});
    const std::string moved = "moved it to table set_aside of that file (id " +
                              std::to_string(keptAs) + ")";
    const std::optional<Newest>* other = newestOf(d.store);
    if (!other || !*other) {
      warnings.push_back("The " + d.store + " store in " + file.string() + " is damaged (" +
                         d.why + "); " + moved + " and started it empty");
    } else if (d.generation > (*other)->slot.generation) {
      warnings.push_back("The last save of the " + d.store + " store in " + file.string() +
                         " is damaged (" + d.why + "); " + moved +
                         " and went back to the save before it");
    } else {
      warnings.push_back("The save before the last of the " + d.store + " store in " +
                         file.string() + " is damaged (" + d.why + "); " + moved +
                         "; the last save is sound");
    }
  }
  if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
  if (rc != SQLITE_OK) {
    rollbackIfOpen(db);
    Failure f = failure(db, rc, file, "a store is damaged and cannot be set aside");
    f.status = OpenStatus::Failed;  // the file itself is sound: leave it as it is
    return f;
  }
  for (std::string& w : warnings) out.warnings.push_back(std::move(w));
  return std::nullopt;
}

}  // namespace

void SaveDatabase::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

SaveDatabase::Opened SaveDatabase::open(const std::filesystem::path& file, const std::string& vfs) {
  Opened out;
  sqlite3* connection = nullptr;
  const int openRc =
      sqlite3_open_v2(file.c_str(), &connection,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                      vfs.empty() ? nullptr : vfs.c_str());
  // The handle exists even when opening failed and must be closed either way;
  // closing it also rolls back a conversion that did not finish.
  std::unique_ptr<SaveDatabase> db(new SaveDatabase(connection));
  auto fail = [&](Failure f) {
    out.status = f.status;
    out.problem = std::move(f.problem);
    return std::move(out);
  };
  if (openRc != SQLITE_OK) return fail(failure(connection, openRc, file, "cannot open the file"));
  sqlite3_extended_result_codes(connection, 1);
  sqlite3_busy_timeout(connection, kBusyTimeoutMs);
  // Until the file has passed its checks, closing must not fold the log into
  // it and delete the log: a damaged save is set aside exactly as found.
  sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (!harden(connection)) {
    return fail({OpenStatus::Failed, "cannot turn on SQLite's defensive settings"});
  }
  if (sqlite3_db_readonly(connection, "main") == 1) {
    return fail({OpenStatus::Failed, readOnlyCause(file)});
  }

  // Exclusive locking mode, set before the file is first read: the lock taken
  // here is held until the connection closes, so a second copy of the game is
  // refused however the folder lock fares, and the log's index stays in this
  // process's memory instead of a -shm file.
  int rc = exec(connection, "PRAGMA locking_mode = EXCLUSIVE");
  if (rc == SQLITE_OK) rc = exec(connection, "BEGIN EXCLUSIVE; COMMIT");
  if (rc != SQLITE_OK) {
    rollbackIfOpen(connection);
    if ((rc & 0xff) == SQLITE_READONLY) {
      if (const auto header = unwritableHeaderVersion(file)) {
        return fail(damage("its header gives file format version " + std::to_string(*header) +
                           ", which no save of the game has; the file could never be saved"));
      }
    }
    return fail(failure(connection, rc, file, "cannot lock the file"));
  }

  int version = 0;
  rc = eachRow(connection, "PRAGMA user_version",
               [&](sqlite3_stmt* s) { version = sqlite3_column_int(s, 0); });
  if (rc != SQLITE_OK) return fail(failure(connection, rc, file, "cannot read the format version"));
  if (version < 0) return fail(damage("unknown save format " + std::to_string(version)));
  int stamp = 0;
  rc = eachRow(connection, "PRAGMA application_id",
               [&](sqlite3_stmt* s) { stamp = sqlite3_column_int(s, 0); });
  if (rc != SQLITE_OK) return fail(failure(connection, rc, file, "cannot read the format stamp"));
  if (version > kFormatVersion) {
    // A stamp this build knows under a higher number: the number is damaged
    // (a newer build stamps its own format). Set aside like any damage.
    constexpr int kFirstStamped = 2;
    if (stamp >= save_format::formatStamp(kFirstStamped) &&
        stamp <= save_format::formatStamp(kFormatVersion)) {
      return fail(damage("its header gives save format " + std::to_string(version) +
                         " but carries the stamp of format " +
                         std::to_string(stamp - save_format::kFormatStampBase) +
                         ": the header is damaged"));
    }
    return fail({OpenStatus::Failed, "it was written by a newer version of the game (save format " +
                                         std::to_string(version) + "; this version reads up to " +
                                         std::to_string(kFormatVersion) + ")"});
  }
  if (auto f = checkFile(connection, version, file, "")) return fail(*f);

  // Full sync makes every commit durable: one sync of the log per save.
  // EXTRA is FULL that also syncs the folder when a rollback journal is
  // deleted. Switching a new file to WAL (or saving without WAL) commits
  // through such a journal; one brought back by a power cut would later be
  // rolled back over the saves made since, emptying the file.
  rc = exec(connection, "PRAGMA synchronous = EXTRA");
  if (rc != SQLITE_OK) return fail(failure(connection, rc, file, "cannot set the sync mode"));

  std::string mode;
  rc = eachRow(connection, "PRAGMA journal_mode = WAL",
               [&](sqlite3_stmt* s) { mode = columnText(s, 0); });
  if (rc != SQLITE_OK) return fail(failure(connection, rc, file, "cannot set the journal mode"));
  if (mode != "wal") {
    // Still durable with full sync, only with more syncs per save.
    out.warnings.push_back("The save file " + file.string() +
                           " cannot use the write-ahead log here; saving in journal mode " + mode);
  }
  if (version < kFormatVersion) {
    if (auto f = convert(connection, version, file, out)) return fail(*f);
  }
  if (auto f = readStores(connection, file, out, db->plain_, db->protected_)) return fail(*f);
  db->logToSize_ = mode == "wal";
  // A file of this format written before the stamp, or whose stamp alone was
  // damaged, gets it now.
  if (stamp != save_format::formatStamp(kFormatVersion)) {
    const std::string stampSql =
        "PRAGMA application_id = " + std::to_string(save_format::formatStamp(kFormatVersion));
    rc = exec(connection, stampSql.c_str());
    if (rc != SQLITE_OK) return fail(failure(connection, rc, file, "cannot stamp the format"));
  }

  struct {
    Statement* slot;
    const char* sql;
  } const statements[] = {
      {&db->begin_, "BEGIN IMMEDIATE"}, {&db->commit_, "COMMIT"},
      {&db->rollback_, "ROLLBACK"},     {&db->put_, kPutSql},
      {&db->update_, kUpdateSql},
  };
  for (const auto& s : statements) {
    sqlite3_stmt* statement = nullptr;
    rc = sqlite3_prepare_v3(connection, s.sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
    s.slot->reset(statement);
    if (rc != SQLITE_OK) return fail(failure(connection, rc, file, "cannot prepare the saving"));
  }

  sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  out.status = OpenStatus::Ok;
  out.database = std::move(db);
  return out;
}

SaveDatabase::~SaveDatabase() {
  for (Statement* s : {&begin_, &commit_, &rollback_, &put_, &update_}) s->reset();
  // Closing the connection checkpoints the log into the main file.
  [[maybe_unused]] const int rc = sqlite3_close(db_);
  assert(rc == SQLITE_OK && "a statement outlived the save database");
}

bool SaveDatabase::run(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  if (rc != SQLITE_DONE) error_ = sqlite::failureCause(db_, rc, sqlite3_db_filename(db_, "main"));
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return rc == SQLITE_DONE;
}

bool SaveDatabase::runAll(const char* sql) {
  const int rc = exec(db_, sql);
  if (rc != SQLITE_OK) error_ = sqlite::failureCause(db_, rc, sqlite3_db_filename(db_, "main"));
  return rc == SQLITE_OK;
}

std::string SaveDatabase::lastError() const {
  return error_;
}

bool SaveDatabase::begin() {
  if (logToSize_) {
    preallocateLog(db_);
    logToSize_ = false;
  }
  stagedPlain_ = plain_;
  stagedProtected_ = protected_;
  return run(begin_.get());
}

bool SaveDatabase::put(std::int64_t firstId, std::string_view store, Slot& slot,
                       std::span<const unsigned char> keyCheck,
                       std::span<const unsigned char> records) {
  // The slot not holding the newest generation: the one before it stays.
  const std::int64_t id = slot.id == 0 ? firstId : save_format::otherSlot(slot.id);
  const std::int64_t generation = slot.generation + 1;
  const RowChecksum checksum = slotChecksum(store, id, generation, keyCheck, records);
  for (sqlite3_stmt* s : {update_.get(), put_.get()}) {
    sqlite3_bind_int64(s, 1, id);
    if (s == put_.get()) {
      sqlite3_bind_text64(s, 2, store.data(), store.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    bindBytes(s, 3, keyCheck);
    bindBytes(s, 4, records);
    bindBytes(s, 5, checksum);
    sqlite3_bind_int64(s, 6, generation);
    if (!run(s)) return false;
    if (sqlite3_changes(db_) > 0) break;
  }
  slot = {id, generation};
  return true;
}

bool SaveDatabase::putPlain(std::span<const unsigned char> records) {
  return put(save_format::kPlainRowId, save_format::kPlainStore, stagedPlain_, {}, records);
}

bool SaveDatabase::putProtected(std::span<const unsigned char> keyCheck,
                                std::span<const unsigned char> records) {
  return put(save_format::kProtectedRowId, save_format::kProtectedStore, stagedProtected_,
             keyCheck, records);
}

bool SaveDatabase::readProtected(const char* sql, std::int64_t id, std::string& keyCheck,
                                 std::string& records, bool& found) {
  int rc = SQLITE_OK;
  sqlite::Statement statement = prepare(db_, sql, rc);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement.get(), 1, id);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement.get());
    found = rc == SQLITE_ROW;
    if (found) {
      keyCheck = asText(columnBytes(statement.get(), 0));
      records = asText(columnBytes(statement.get(), 1));
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) error_ = sqlite::failureCause(db_, rc, sqlite3_db_filename(db_, "main"));
  return rc == SQLITE_OK;
}

bool SaveDatabase::setAsideProtected(std::int64_t& keptAs) {
  keptAs = 0;
  // The newest generation is kept, with the checksum rows of set_aside carry;
  // a row without values has nothing to keep. Both generations are removed.
  if (stagedProtected_.id != 0) {
    std::string keyCheck;
    std::string records;
    bool found = false;
    if (!readProtected("SELECT key_check, records FROM stores WHERE id = ?1", stagedProtected_.id,
                       keyCheck, records, found)) {
      return false;
    }
    if (found && !records.empty()) {
      const RowChecksum checksum =
          rowChecksum(save_format::kProtectedStore, bytesOf(keyCheck), bytesOf(records));
      const std::string sql =
          std::string("INSERT INTO set_aside(store, key_check, records, checksum, why, moved_at)") +
          " VALUES (?1, ?2, ?3, ?4, ?5, " + kNow + ")";
      const int rc = runWith(db_, sql.c_str(),
                             {std::string_view(save_format::kProtectedStore), bytesOf(keyCheck),
                              bytesOf(records), std::span<const unsigned char>(checksum),
                              std::string_view(save_format::kOtherKey)});
      if (rc != SQLITE_OK) {
        error_ = sqlite::failureCause(db_, rc, sqlite3_db_filename(db_, "main"));
        return false;
      }
      keptAs = sqlite3_last_insert_rowid(db_);
    }
  }
  if (!runAll("DELETE FROM stores WHERE store = 'protected'")) return false;
  stagedProtected_.id = 0;  // the generation count goes on
  return true;
}

bool SaveDatabase::restoreProtected(std::int64_t keptId) {
  std::string keyCheck;
  std::string records;
  bool found = false;
  if (!readProtected("SELECT key_check, records FROM set_aside WHERE id = ?1 AND store = "
                     "'protected'",
                     keptId, keyCheck, records, found)) {
    return false;
  }
  if (!found) {
    error_ = "the kept protected store " + std::to_string(keptId) + " is gone";
    return false;
  }
  if (!putProtected(bytesOf(keyCheck), bytesOf(records))) return false;
  const int rc = runWith(db_, "DELETE FROM set_aside WHERE id = ?1", {keptId});
  if (rc != SQLITE_OK) {
    error_ = sqlite::failureCause(db_, rc, sqlite3_db_filename(db_, "main"));
    return false;
  }
  return true;
}

bool SaveDatabase::commit() {
  if (!run(commit_.get())) return false;
  plain_ = stagedPlain_;
  protected_ = stagedProtected_;
  return true;
}

void SaveDatabase::rollback() {
  // Some failures end the transaction by themselves; roll back only if open.
  if (sqlite3_get_autocommit(db_)) return;
  sqlite3_step(rollback_.get());
  sqlite3_reset(rollback_.get());
}

}  // namespace tervanel
