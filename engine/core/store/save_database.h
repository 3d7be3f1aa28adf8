#pragma once
// The SQLite file that holds both stores. Table `stores` has two rows per
// store, its last two saves (ids 1 and 3 the plain store, 2 and 4 the
// protected one), each holding the whole store as records (see
// store_records.h) with its generation number and a checksum of the row; the
// protected rows also hold the check of the key that wrote them. A save
// writes each changed store into its older row, so the save before stays
// whole beside it; the store is its newest row whose checksum holds. Table
// `set_aside` keeps rows that were damaged or written with another key; it is
// never emptied by the game.
//
// The file opens in WAL mode with full sync, so a committed save survives a
// crash or power loss, and in exclusive locking mode: the connection locks
// the file for its whole life, so no second writer can exist, and the log's
// index lives in the process's memory (no -shm file). Only the schema this
// class creates is accepted, with SQLite's defensive settings on. The file's
// format version is its user_version; older formats are converted on open.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/store/store_records.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tervanel {

class SaveDatabase {
 public:
  // The format this build writes; files with a higher user_version come from
  // a newer build and are left alone (see save_format.h for the older ones).
  static constexpr int kFormatVersion = 3;

  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  enum class OpenStatus {
    Ok,
    Damaged,  // not a database, or one that fails its checks: set it aside
    InUse,    // another connection holds the file
    Failed,   // could not be opened for another reason; leave the file alone
  };

  // A protected row as read: the check of the key that wrote it (empty when a
  // format that recorded no key wrote it) and its records.
  struct ProtectedRow {
    std::string keyCheck;
    std::vector<StoredRow> records;
  };
  // A protected row kept in set_aside because another key wrote it.
  struct KeptRow {
    std::int64_t id = 0;
    ProtectedRow row;
  };

  // Where a store's newest generation lies; id 0 when it has none.
  struct Slot {
    std::int64_t id = 0;
    std::int64_t generation = 0;
  };

  struct Opened {
    OpenStatus status = OpenStatus::Failed;
    std::unique_ptr<SaveDatabase> database;
    std::string problem;                // what went wrong, when not Ok
    std::vector<std::string> warnings;  // for the error log, even when Ok
    std::vector<std::string> notes;     // for the debug log
    std::vector<StoredRow> plainRows;
    std::optional<ProtectedRow> protectedRow;
    std::vector<KeptRow> keptForOtherKeys;  // newest first
  };

  // Opens or creates the file and reads both stores; a store row that fails
  // its checksum or cannot be read is moved to set_aside (said in
  // `warnings`) and that store is its other generation, or starts empty. `vfs` names the SQLite file
  // layer to use; empty is the default one.
  static Opened open(const std::filesystem::path& file, const std::string& vfs = {});

  SaveDatabase(const SaveDatabase&) = delete;
  SaveDatabase& operator=(const SaveDatabase&) = delete;
  ~SaveDatabase();

  // One transaction: begin(), the changes, then commit(). After any false the
  // caller calls rollback(); lastError() says what happened. A put replaces
  // the store's whole row: the older of its two, so the newer stays beside it.
  bool begin();
  bool putPlain(std::span<const unsigned char> records);
  bool putProtected(std::span<const unsigned char> keyCheck,
                    std::span<const unsigned char> records);
  // Moves the protected store's newest row to set_aside as written with
  // another key and removes both of its rows; its id there goes to `keptAs`
  // (0 when there was no row).
  bool setAsideProtected(std::int64_t& keptAs);
  // Moves a row kept in set_aside back to be the protected store.
  bool restoreProtected(std::int64_t keptId);
  bool commit();
  void rollback();
  std::string lastError() const;

 private:
  explicit SaveDatabase(sqlite3* connection) : db_(connection) {}
  bool put(std::int64_t firstId, std::string_view store, Slot& slot,
           std::span<const unsigned char> keyCheck, std::span<const unsigned char> records);
  bool readProtected(const char* sql, std::int64_t id, std::string& keyCheck,
                     std::string& records, bool& found);
  bool run(sqlite3_stmt* statement);
  bool runAll(const char* sql);

  sqlite3* db_;
  // The write-ahead log is made its working size before the session's first
  // save, not at open: a run that only reads writes nothing.
  bool logToSize_ = false;
  Statement begin_;
  Statement commit_;
  Statement rollback_;
  Statement put_;
  Statement update_;
  std::string error_;
  Slot plain_;  // as committed
  Slot protected_;
  Slot stagedPlain_;  // as the open transaction leaves them
  Slot stagedProtected_;
};

}  // namespace tervanel
