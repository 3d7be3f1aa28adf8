#pragma once
// The save folder behind both settings stores: one database file holding the
// plain and the protected store, a key file for the protected store's
// integrity tags, and a lock file. The database stays locked while the
// container is open, so the folder serves one running game at a time.
//
// Writes land in memory at once and stay pending until a save, which commits
// every pending write of both stores in one transaction. A failed save keeps
// its writes pending for the next one; some of them may have reached the disk
// all the same (a failed sync says nothing about that), so the next start may
// find them. Not thread-safe: one game thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/platform/stores.h"

namespace tervanel {

class Log;

inline constexpr std::string_view kPlainStoreName = "plain";
inline constexpr std::string_view kProtectedStoreName = "protected";
// The setting that gives the protected store's key instead of the key file;
// named in the messages that tell how to mend a key that does not match.
inline constexpr std::string_view kSaveKeySetting = "TERVANEL_SAVE_KEY";

// Told about every write and every save() of either store.
struct StoreObserver {
  virtual ~StoreObserver() = default;
  // `store` is kPlainStoreName or kProtectedStoreName.
  virtual void onWrite(std::string_view store, std::string_view key, std::int32_t value) = 0;
  virtual void onSave(bool ok) = 0;
};

struct SaveOptions {
  SaveOptions() = default;
  SaveOptions(std::filesystem::path folderPath, std::string key = {}, std::string vfs = {})
      : folder(std::move(folderPath)), keyHex(std::move(key)), sqliteVfs(std::move(vfs)) {}

  std::filesystem::path folder;  // created when missing
  std::string keyHex;            // 64 hex digits; empty uses (or makes) the key file
  // The SQLite file layer to open the database with; empty is the system's
  // default. Tests and fuzzing register their own (faults, no syncs).
  std::string sqliteVfs;
};

class SaveContainer {
 public:
  // The open container, or nullptr with `error` set when the folder cannot be
  // created, is in use by another open container, the save file cannot be
  // opened for writing (the error names the cause and the path), or the key
  // is unusable. A damaged save file is moved aside (logged) and a fresh one
  // started; a damaged store inside a sound file is moved to the file's table
  // set_aside (logged) and only that store starts empty. Protected values
  // written with another key than this one are kept in set_aside for that
  // key (logged, with how to get them back) and come back when it is used
  // again. `log` must outlive the container.
  static std::unique_ptr<SaveContainer> open(const SaveOptions& options, Log& log,
                                             std::string& error);

  SaveContainer(const SaveContainer&) = delete;
  SaveContainer& operator=(const SaveContainer&) = delete;
  // Commits what is pending, as shutdown() does.
  ~SaveContainer();

  SettingsStore& plain();
  ProtectedSettingsStore& secure();

  // What both stores' save() do: commits every pending write of both stores;
  // true when nothing was pending or all of it is now on disk. A failure logs
  // one line with how many writes are kept for the next save.
  bool save();
  // Commits what is pending, then closes the database and releases the
  // folder. False exactly when pending writes could not be made durable; the
  // first such call logs one line with how many writes are lost. Later calls
  // return true when nothing is pending. Later writes still read back but can
  // no longer be saved. Unlike save(), not told to the observer.
  bool shutdown();
  bool hasPendingWrites() const;
  // Every value of one store (kPlainStoreName or kProtectedStoreName), sorted
  // by key: what a game starting now would read.
  std::vector<std::pair<std::string, std::int32_t>> values(std::string_view store) const;

  // nullptr stops the notifications. The observer must outlive its use.
  void setObserver(StoreObserver* observer);
  std::filesystem::path databasePath() const;

 private:
  struct Impl;
  explicit SaveContainer(std::unique_ptr<Impl> impl);

  std::unique_ptr<Impl> impl_;
};

// $TERVANEL_SAVE_DIR, else $XDG_DATA_HOME/tervanel, else
// $HOME/.local/share/tervanel (unset, empty or relative values are skipped).
std::filesystem::path defaultSaveFolder();

}  // namespace tervanel
