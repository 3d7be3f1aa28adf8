// Whole save files: the bytes become progress.db in a fresh save folder, the
// container opens it, every key it holds is read, values are written and
// saved, and the container shuts down. A folder that opened must save (on
// tmpfs, with syncs skipped, nothing else makes a save fail), and then
// reopen with every value as the game last saw it.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/store/save_container.h"
#include "engine/core/store/store_records.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/no_sync_vfs.h"
#include "game/platform/log.h"

namespace tervanel::fuzz {
namespace {

// Settled once per process. The exit handler removes the parent folder too; atexit takes a plain
// function without captures, so it works out the path again, and the process id makes it the same
// one.
const std::filesystem::path& saveFolder() {
  static const std::filesystem::path folder = [] {
    const std::filesystem::path base = scratchFolder("save");
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratchFolder("save"), ec);
    });
    return base / "save";
  }();
  return folder;
}

// The keys each store holds on disk, read past the container.
struct KeysOnDisk {
  std::vector<std::string> plain;
  std::vector<std::string> secure;
};

// Appends to keys and reports no failure: fuzzed files may lack the table, and then the statement
// does not prepare and the list stays as it was. A row whose blob is null or unreadable adds no
// keys, but later rows are still read.
void readKeys(sqlite3* db, const char* sql, std::vector<std::string>& keys) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(statement, 0));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, 0));
    std::vector<StoredRow> rows;
    std::string problem;
    if (bytes) readRecords(std::span(bytes, size), rows, problem);
    for (StoredRow& row : rows) keys.push_back(std::move(row.key));
  }
  sqlite3_finalize(statement);
}

KeysOnDisk keysOnDisk(const std::filesystem::path& file) {
  KeysOnDisk keys;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, noSyncVfsName()) == SQLITE_OK) {
    readKeys(db, "SELECT records FROM plain", keys.plain);
    readKeys(db, "SELECT records FROM protected", keys.secure);
  }
  // Closed even when opening failed, since SQLite usually hands back a handle then as well;
  // closing a null one does nothing.
  sqlite3_close(db);
  return keys;
}

// What the game sees: every plain value, and every protected value it trusts.
struct Seen {
  std::map<std::string, std::int32_t> plain;
  std::map<std::string, std::int32_t> secure;
};

// Looks up through the container each key found on disk. A protected key the container does not
// acknowledge must read 0 and is left out of the result, so expectSame won't ask for it later. The
// maps also merge a key that occurs in several rows.
Seen look(SaveContainer& container, const KeysOnDisk& keys) {
  Seen seen;
  for (const std::string& key : keys.plain) seen.plain[key] = container.plain().get(key);
  for (const std::string& key : keys.secure) {
    const std::int32_t value = container.secure().get(key);
    if (container.secure().hasKey(key)) {
      seen.secure[key] = value;
    } else if (value != 0) {
      broken("a protected value without its key does not read 0");
    }
  }
  return seen;
}

// Every change goes to the store and to seen alike, which keeps seen the exact state to expect
// after reopening. Besides two fixed keys, it alters the first plain and the last protected key,
// which may come from the fuzzed file.
void write(SaveContainer& container, Seen& seen) {
  auto put = [](auto& store, std::map<std::string, std::int32_t>& values, const std::string& key,
                std::int32_t value) {
    store.set(key, value);
    values[key] = value;
  };
  put(container.plain(), seen.plain, "FuzzPlain", 7);
  put(container.secure(), seen.secure, "FuzzProtected", -11);
  if (!seen.plain.empty()) {
    const auto& [key, value] = *seen.plain.begin();
    // XOR with a nonzero constant is sure to change the value. If FuzzPlain is the first key, its
    // 7 becomes 23133.
    put(container.plain(), seen.plain, key, static_cast<std::int32_t>(value ^ 0x5a5a));
  }
  if (!seen.secure.empty()) {
    const auto& [key, value] = *seen.secure.rbegin();
    put(container.secure(), seen.secure, key, static_cast<std::int32_t>(value ^ 0x0f0f));
  }
}

// Searches from the newest line back, so the message describes the latest failure.
std::string lastError(const Log& log) {
  for (auto it = log.lines().rbegin(); it != log.lines().rend(); ++it) {
    if (it->level == LogLevel::Error) return it->text;
  }
  return "no error logged";
}

void expectSame(SaveContainer& container, const Seen& before) {
  for (const auto& [key, value] : before.plain) {
    if (container.plain().get(key) != value) broken("a saved plain value read back different");
  }
  for (const auto& [key, value] : before.secure) {
    // Checked before the value, because a lost key reads 0 and would pass for a saved 0.
    if (!container.secure().hasKey(key)) broken("a saved protected value was lost");
    if (container.secure().get(key) != value) {
      broken("a saved protected value read back different");
    }
  }
}

}  // namespace
}  // namespace tervanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tervanel;
  using namespace tervanel::fuzz;
  const std::filesystem::path& folder = saveFolder();
  std::error_code ec;
  // Clears whatever the previous input left, so that no database or side file of it mixes with
  // this one.
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder, ec);
  {
    // The inner scope closes the stream, which flushes the bytes to disk before the container
    // opens the file.
    std::ofstream out(folder / "progress.db", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const SaveOptions options(folder, std::string(kSaveKeyHex), noSyncVfsName());

  Seen seen;
  bool saved = false;
  {
    // This scope ends the first container before the folder is opened again. The log is declared
    // first and so outlives it.
    Log log;
    std::string error;
    auto container = SaveContainer::open(options, log, error);
    // Refusing a mangled file is a valid outcome, provided the error says why.
    if (!container) {
      if (error.empty()) broken("a refused save folder says nothing about why");
      return 0;
    }
    seen = look(*container, keysOnDisk(container->databasePath()));
    write(*container, seen);
    saved = container->save();
    // shutdown() stands on the left so that it runs even when save() has failed; both must
    // succeed.
    saved = container->shutdown() && saved;
    if (!saved) broken("a save folder that opened cannot be saved: " + lastError(log));
  }

  // A fresh log holds only the lines of the second opening. Damage reported while opening the
  // fuzzed bytes is acceptable, but not after a successful save.
  Log log;
  std::string error;
  auto reopened = SaveContainer::open(options, log, error);
  if (!reopened) broken("a save that succeeded does not open again: " + error);
  for (const LogLine& line : log.lines()) {
    if (line.text.find("damaged") != std::string::npos) {
      broken("a save that succeeded reopens damaged: " + line.text);
    }
  }
  expectSame(*reopened, seen);
  return 0;
}
