#pragma once
// The SQLite file that holds both stores: tables `plain` and `protected`,
// each with one row whose `records` column holds the whole store (see
// store_records.h). It opens in WAL mode with full sync, so a committed save
// survives a crash or power loss, and keeps its statements prepared for the
// connection's life. The file's format version is its user_version; a file of
// the older layout (one row per key) is converted when it is opened.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/store/store_records.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tervanel {

class SaveDatabase {
 public:
  // The format this build writes; files with a higher user_version come from
  // a newer build and are left alone.
  static constexpr int kFormatVersion = 1;

  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  enum class OpenStatus {
    Ok,
    Damaged,  // not a database, or one that fails its checks: set it aside
    Failed,   // could not be opened for another reason; leave the file alone
  };
  struct Opened {
    OpenStatus status = OpenStatus::Failed;
    std::unique_ptr<SaveDatabase> database;
    std::string problem;                // what went wrong, when not Ok
    std::vector<std::string> warnings;  // for the error log, even when Ok
    std::string converted;              // for the debug log: what a format update did
    std::vector<StoredRow> plainRows;
    std::vector<StoredRow> protectedRows;
  };

  // Opens or creates the file and reads both stores. `vfs` names the SQLite
  // file layer to use; empty is the default one.
  static Opened open(const std::filesystem::path& file, const std::string& vfs = {});

  SaveDatabase(const SaveDatabase&) = delete;
  SaveDatabase& operator=(const SaveDatabase&) = delete;
  ~SaveDatabase();

  // One transaction: begin(), a put of each store that changed, then
  // commit(). After any false the caller calls rollback(); lastError() says
  // what happened. A put replaces the store's whole row.
  bool begin();
  bool putPlain(std::span<const unsigned char> records) { return put(putPlain_, records); }
  bool putProtected(std::span<const unsigned char> records) { return put(putProtected_, records); }
  bool commit();
  void rollback();
  std::string lastError() const;

 private:
  explicit SaveDatabase(sqlite3* connection) : db_(connection) {}
  bool put(const Statement& statement, std::span<const unsigned char> records);
  bool run(sqlite3_stmt* statement);

  sqlite3* db_;
  Statement begin_;
  Statement commit_;
  Statement rollback_;
  Statement putPlain_;
  Statement putProtected_;
  std::string error_;
};

}  // namespace tervanel
