#pragma once
// The SQLite file that holds both stores: table `plain` (key, value) and table
// `protected` (key, value, tag). It opens in WAL mode with full sync, so a
// committed save survives a crash or power loss, and keeps its statements
// prepared for the connection's life.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tervanel {

// A row as found on disk, before the container checks it.
struct StoredRow {
  std::string key;
  bool isInteger = false;  // false when the value column holds anything else
  std::int64_t value = 0;
  std::string tag;  // raw bytes; protected rows only
};

class SaveDatabase {
 public:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  enum class OpenStatus {
    Ok,
    Damaged,  // not a database, or one that fails its integrity check: set it aside
    Failed,   // could not be opened for another reason; leave the file alone
  };
  struct Opened {
    OpenStatus status = OpenStatus::Failed;
    std::unique_ptr<SaveDatabase> database;
    std::string problem;  // what went wrong, when not Ok
    std::string warning;  // something the player should know about, even when Ok
    std::vector<StoredRow> plainRows;
    std::vector<StoredRow> protectedRows;
  };

  // Opens or creates the file and reads every row of both tables.
  static Opened open(const std::filesystem::path& file);

  SaveDatabase(const SaveDatabase&) = delete;
  SaveDatabase& operator=(const SaveDatabase&) = delete;
  ~SaveDatabase();

  // A value to write; `tag` is used by the protected table only.
  struct Row {
    std::string_view key;
    std::int32_t value = 0;
    std::span<const unsigned char> tag;
  };

  // One transaction: begin(), any number of puts, then commit(). After any
  // false the caller calls rollback(); lastError() says what happened.
  bool begin();
  bool putPlain(std::span<const Row> rows) { return put(plain_, rows); }
  bool putProtected(std::span<const Row> rows) { return put(protected_, rows); }
  bool commit();
  void rollback();
  std::string lastError() const;

 private:
  // Upserts into one table: a statement for one row and one for a batch of
  // rows, since one statement per row costs most of a save's CPU time.
  struct Writer {
    Statement one;
    Statement batch;
    bool withTag = false;
  };

  explicit SaveDatabase(sqlite3* connection) : db_(connection) {}
  bool put(const Writer& writer, std::span<const Row> rows);
  bool run(sqlite3_stmt* statement);

  sqlite3* db_;
  Statement begin_;
  Statement commit_;
  Statement rollback_;
  Writer plain_;
  Writer protected_;
  std::string error_;
};

}  // namespace tervanel
