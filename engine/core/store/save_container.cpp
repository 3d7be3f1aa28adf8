#include "engine/core/store/save_container.h"

#include <sys/stat.h>
#include <cerrno>

#include <algorithm>
#include <cassert>
#include <cstring>
#include <exception>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/store/damaged_save.h"
#include "engine/core/store/folder_lock.h"
#include "engine/core/store/integrity_key.h"
#include "engine/core/store/save_database.h"
#include "engine/core/store/sodium_ready.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

template <typename Value>
struct Entry {
  Value value{};
  bool pending = false;
};

// Hashing with transparent lookup: get() and set() search by string_view
// without building a string. A save writes the records in the table's order,
// which nothing depends on.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

template <typename Value>
using Table = std::unordered_map<std::string, Entry<Value>, KeyHash, std::equal_to<>>;

// Entries stay where they are when the table grows; iterators would not.
template <typename Value>
using PendingList = std::vector<Entry<Value>*>;

std::string countOf(std::size_t n, const char* what) {
  return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Where the protected store's key came from, for saying how to mend a
// mismatch. The key itself is never logged.
enum class KeySource {
  Setting,     // the TERVANEL_SAVE_KEY setting
  KeyFile,     // progress.key as found
  NewKeyFile,  // progress.key was missing and has just been made
};

}  // namespace

struct SaveContainer::Impl {
  class PlainView final : public SettingsStore {
   public:
    explicit PlainView(Impl& impl) : impl_(impl) {}
    void set(std::string_view key, std::int32_t value) override {
      impl_.write(impl_.plain, impl_.plainPending, kPlainStoreName, key, value);
    }
    std::int32_t get(std::string_view key) const override {
      const auto it = impl_.plain.find(key);
      return it == impl_.plain.end() ? 0 : it->second.value;
    }
    bool save() override { return impl_.save(); }

   private:
    Impl& impl_;
  };

  class SecureView final : public ProtectedSettingsStore {
   public:
    explicit SecureView(Impl& impl) : impl_(impl) {}
    void set(std::string_view key, std::int32_t value) override {
      impl_.write(impl_.secure, impl_.securePending, kProtectedStoreName, key, value);
    }
    std::int32_t get(std::string_view key) const override {
      const auto it = impl_.secure.find(key);
      return it == impl_.secure.end() ? 0 : it->second.value.value();
    }
    bool hasKey(std::string_view key) const override { return impl_.secure.contains(key); }
    bool save() override { return impl_.save(); }

   private:
    Impl& impl_;
  };

  Impl(Log& log, std::filesystem::path folder, FolderLock lock, IntegrityKey key,
       std::unique_ptr<SaveDatabase> database)
      : log(log),
        folder(std::move(folder)),
        databasePath(this->folder / "progress.db"),
        lock(std::move(lock)),
        key(std::move(key)),
        keyCheck(this->key.keyCheck()),
        database(std::move(database)) {}

  template <typename Value>
  void write(Table<Value>& table, PendingList<Value>& pending, std::string_view store,
             std::string_view name, std::int32_t value) {
    auto it = table.find(name);
    if (it == table.end()) it = table.emplace(std::string(name), Entry<Value>{}).first;
    it->second.value = value;
    if (!it->second.pending) {
      it->second.pending = true;
      pending.push_back(&it->second);
    }
    if (observer) observer->onWrite(store, name, value);
  }

  std::size_t pendingCount() const { return plainPending.size() + securePending.size(); }

  // Writes every pending value in one transaction. On failure all of it stays
  // pending, but some of it may have reached the disk all the same: a failed
  // sync does not say the bytes were not written, so the next start may find
  // them. The next save that succeeds makes them durable in any case.
  bool commit(std::string& why) {
    bool ok = false;
    try {
      ok = writePending();
      if (!ok) why = database->lastError();
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (!ok) {
      database->rollback();
      return false;
    }
    for (Entry<std::int32_t>* entry : plainPending) entry->pending = false;
    for (Entry<ProtectedInt>* entry : securePending) entry->pending = false;
    plainPending.clear();
    securePending.clear();
    protectedRowStale = false;
    return true;
  }

  // Each store with pending writes is written whole: its values, and for the
  // protected store also the records that failed their check when the save
  // was opened (kept as found until their key is written again).
  bool writePending() {
    if (!database->begin()) return false;
    if (!plainPending.empty()) {
      records.clear();
      for (const auto& [name, entry] : plain) records.add(name, entry.value);
      if (!database->putPlain(records.bytes())) return false;
    }
    if (!securePending.empty() || protectedRowStale) {
      records.clear();
      for (const auto& [name, entry] : secure) {
        const std::int32_t value = entry.value.value();
        records.add(name, value, key.tag(kProtectedStoreName, name, value));
      }
      for (const StoredRow& row : unverified) {
        if (secure.contains(row.key)) continue;
        records.add(row.key, row.value, bytesOf(row.tag));
      }
      if (!database->putProtected(keyCheck, records.bytes())) return false;
    }
    return database->commit();
  }

  bool save() {
    bool ok = true;
    if (pendingCount() > 0) {
      std::string why;
      if (!database) {
        log.error("Cannot save progress: the save folder " + folder.string() +
                  " was already closed; " + countOf(pendingCount(), "write") + " not saved");
        ok = false;
      } else if (!commit(why)) {
        log.error("Saving progress to " + databasePath.string() + " failed (" + why + "); " +
                  countOf(pendingCount(), "write") + " kept for the next save");
        ok = false;
      }
    }
    if (observer) observer->onSave(ok);
    return ok;
  }

  // The first shutdown that cannot make the pending writes durable says how
  // many are lost, once; later calls only return false.
  bool shutdown() {
    std::string why;
    if (!database) {
      why = "they were made after the save folder " + folder.string() + " was closed";
    } else if (pendingCount() == 0 || commit(why)) {
      close();
      return true;
    } else {
      why = "saving to " + databasePath.string() + " failed: " + why;
      close();
    }
    if (pendingCount() == 0) return true;
    if (!lossReported) {
      log.error("Progress not saved at shutdown: " + countOf(pendingCount(), "write") + " lost (" +
                why + ")");
      lossReported = true;
    }
    return false;
  }

  void close() {
    database.reset();
    lock.release();
  }

  void loadPlain(std::vector<StoredRow>& rows) {
    for (StoredRow& row : rows) {
      if (!plain.try_emplace(std::move(row.key), Entry<std::int32_t>{row.value}).second) {
        log.error("Plain value stored twice, the later copy ignored: " + row.key);
      }
    }
  }

  void loadProtected(std::vector<StoredRow>& rows) {
    for (StoredRow& row : rows) {
      if (secure.contains(row.key)) {
        log.error("Protected value stored twice, the later copy ignored: " + row.key);
      } else if (key.verify(kProtectedStoreName, row.key, row.value, row.tag)) {
        secure.emplace(std::move(row.key), Entry<ProtectedInt>{row.value});
      } else {
        log.error("Protected value failed its integrity check: " + row.key);
        unverified.push_back(std::move(row));
      }
    }
  }

  // Whether this key wrote `row`: its key check says so, or, for a row of a
  // format that recorded no key check, one of its tags does (a row without
  // values belongs to any key).
  bool writtenWithThisKey(const SaveDatabase::ProtectedRow& row) const {
    if (row.keyCheck.size() == keyCheck.size()) {
      return std::memcmp(row.keyCheck.data(), keyCheck.data(), keyCheck.size()) == 0;
    }
    if (!row.keyCheck.empty()) return false;
    if (row.records.empty()) return true;
    for (const StoredRow& r : row.records) {
      if (key.verify(kProtectedStoreName, r.key, r.value, r.tag)) return true;
    }
    return false;
  }

  std::string keyFile() const { return (folder / "progress.key").string(); }

  // Picks the protected store for this key. The row on disk is used when this
  // key wrote it. Otherwise it is moved to set_aside, kept for its own key,
  // and a row kept there for this key, if any, comes back in its place; the
  // two are never merged, since a value written with another key cannot be
  // checked with this one. False with `error` set when the move cannot be
  // written (nothing is changed then).
  bool chooseProtected(SaveDatabase::Opened& opened, KeySource source, std::string& error) {
    keptElsewhere = opened.keptForOtherKeys.size();
    std::optional<SaveDatabase::ProtectedRow>& row = opened.protectedRow;
    if (row && writtenWithThisKey(*row)) {
      protectedRowStale = row->keyCheck.empty();
      loadProtected(row->records);
      return true;
    }
    std::optional<SaveDatabase::KeptRow> back;
    for (SaveDatabase::KeptRow& kept : opened.keptForOtherKeys) {
      if (!back && writtenWithThisKey(kept.row)) back = std::move(kept);
    }
    const std::size_t found = row ? row->records.size() : 0;
    if (found == 0 && !back) return true;

    std::int64_t keptAs = 0;
    const bool moved = database->begin() && database->setAsideProtected(keptAs) &&
                       (!back || database->restoreProtected(back->id)) && database->commit();
    if (!moved) {
      error = "Cannot open the save file " + databasePath.string() +
              ": its protected values belong to another key and cannot be set aside (" +
              database->lastError() + ")";
      database->rollback();
      return false;
    }
    if (back) {
      --keptElsewhere;
      protectedRowStale = back->row.keyCheck.empty();
      loadProtected(back->row.records);
      log.debug("The " + countOf(back->row.records.size(), "protected value") +
                " kept for this save key came back from table set_aside of " +
                databasePath.string() + " (id " + std::to_string(back->id) + ")");
    }
    if (found == 0) return true;
    ++keptElsewhere;
    reportKeptForOtherKey(found, keptAs, source);
    return true;
  }

  // One error line: how many values another key wrote, where they went, and
  // how to get them back from the key source in use.
  void reportKeptForOtherKey(std::size_t found, std::int64_t keptAs, KeySource source) {
    const bool one = found == 1;
    const std::string kept = countOf(found, "protected value") + " in " + databasePath.string() +
                             (one ? " was" : " were");
    const std::string them = one ? "it" : "them";
    const std::string movedTo = "moved " + them + " to table set_aside of " +
                                databasePath.string() + " (id " + std::to_string(keptAs) +
                                "), kept for that key";
    const std::string setting(kSaveKeySetting);
    const std::string getBack = ". To get " + them + " back, ";
    switch (source) {
      case KeySource::Setting:
        log.error(kept + " written with a key other than the " + setting + " setting: " + movedTo +
                  getBack + "set " + setting + " to the key " + (one ? "it was" : "they were") +
                  " written with, or unset it to use the key file " + keyFile());
        break;
      case KeySource::KeyFile:
        log.error(kept + " written with a key other than the save key file " + keyFile() + ": " +
                  movedTo + getBack + "put back the key file " + (one ? "it was" : "they were") +
                  " written with, or set " + setting + " to its key");
        break;
      case KeySource::NewKeyFile:
        log.error("The save key file " + keyFile() + " was missing, but " + kept +
                  " written with a key: " + movedTo + ", and a new key file was made" + getBack +
                  "put the original key file back in its place, or set " + setting + " to its key");
        break;
    }
  }

  Log& log;
  const std::filesystem::path folder;
  const std::filesystem::path databasePath;
  FolderLock lock;
  const IntegrityKey key;
  const IntegrityKey::Tag keyCheck;
  std::unique_ptr<SaveDatabase> database;  // null once shut down
  Table<std::int32_t> plain;
  Table<ProtectedInt> secure;
  PendingList<std::int32_t> plainPending;
  PendingList<ProtectedInt> securePending;
  std::vector<StoredRow> unverified;  // protected records that failed their check
  bool protectedRowStale = false;     // the row on disk lacks this key's check
  bool lossReported = false;
  std::size_t keptElsewhere = 0;  // protected stores in set_aside for other keys
  RecordWriter records;           // kept between commits for its capacity
  StoreObserver* observer = nullptr;
  PlainView plainView{*this};
  SecureView secureView{*this};
};

namespace {

// The database in `file`, moving a damaged one aside first; the rows read
// from it go to `opened`.
bool openDatabase(const std::filesystem::path& file, const std::string& vfs, Log& log,
                  SaveDatabase::Opened& opened, std::string& error) {
  // A link in the save file's place would make whatever it points at the
  // save (an empty file elsewhere became a database): refused, left alone.
  std::error_code linkError;
  if (std::filesystem::is_symlink(file, linkError)) {
    error = "The save file " + file.string() +
            " is a symbolic link; the game saves only into a plain file in its save folder "
            "(remove the link, or put the file itself there)";
    return false;
  }
  opened = SaveDatabase::open(file, vfs);
  if (opened.status == SaveDatabase::OpenStatus::Damaged) {
    const auto movedTo = setAsideDamagedSave(file, error);
    if (!movedTo) {
      error = "The save file " + file.string() + " is damaged (" + opened.problem +
              ") and could not be moved aside: " + error;
      return false;
    }
    log.error("The save file " + file.string() + " was damaged (" + opened.problem +
              "); moved it to " + movedTo->string() + " and started a fresh save");
    opened = SaveDatabase::open(file, vfs);
  }
  if (opened.status == SaveDatabase::OpenStatus::InUse) {
    error = "The save folder " + file.parent_path().string() +
            " is in use by another running copy of the game (its save file " + file.string() +
            " is locked)";
    return false;
  }
  if (opened.status != SaveDatabase::OpenStatus::Ok) {
    error = "Cannot open the save file " + file.string() + ": " + opened.problem;
    return false;
  }
  for (const std::string& warning : opened.warnings) log.error(warning);
  for (const std::string& note : opened.notes) log.debug(note);
  return true;
}

bool holdsProtectedValues(const SaveDatabase::Opened& opened) {
  return opened.protectedRow && !opened.protectedRow->records.empty();
}

}  // namespace

std::unique_ptr<SaveContainer> SaveContainer::open(const SaveOptions& options, Log& log,
                                                   std::string& error) {
  try {
    if (!sodiumReady()) {
      error = "The cryptography library failed to start";
      return nullptr;
    }
    // The setting is a secret: the error never repeats it.
    std::optional<IntegrityKey> key;
    if (!options.keyHex.empty()) {
      key = IntegrityKey::fromHex(options.keyHex);
      if (!key) {
        error = "The save key setting " + std::string(kSaveKeySetting) +
                " must be exactly 64 hexadecimal digits";
        return nullptr;
      }
    }
    const std::filesystem::path& folder = options.folder;
    if (folder.empty()) {
      error = "No save folder given";
      return nullptr;
    }
    // The folder's parents as the umask makes them; the save folder itself
    // only for its owner, whatever the umask (an existing one is left as it is).
    std::error_code ec;
    if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) == 0) {
      ::chmod(folder.c_str(), 0700);
    } else if (errno != EEXIST) {
      ec = std::error_code(errno, std::generic_category());
    }
    if (!std::filesystem::is_directory(folder)) {
      error = "Cannot create the save folder " + folder.string() + ": " +
              (ec ? ec.message() : "not a folder");
      return nullptr;
    }
    // The lock file turns a second copy away early with a clear message; the
    // database's own lock is what keeps it out if the file is removed.
    auto lock = FolderLock::acquire(folder, error);
    if (!lock) return nullptr;
    const std::filesystem::path keyFile = folder / "progress.key";
    KeySource source = KeySource::Setting;
    bool keyFileMissing = false;
    if (!key) {
      source = KeySource::KeyFile;
      key = IntegrityKey::load(keyFile, keyFileMissing, error);
      if (!key && !keyFileMissing) return nullptr;
    }

    SaveDatabase::Opened opened;
    if (!openDatabase(folder / "progress.db", options.sqliteVfs, log, opened, error)) {
      return nullptr;
    }
    // A missing key file is replaced by a new one; the protected values of a
    // save that has some stay kept for the old key (see chooseProtected).
    if (keyFileMissing) {
      key = IntegrityKey::create(keyFile, error);
      if (!key) return nullptr;
      source = KeySource::NewKeyFile;
    }
    const bool hadProtectedValues = holdsProtectedValues(opened);
    auto impl = std::make_unique<Impl>(log, folder, std::move(*lock), std::move(*key),
                                       std::move(opened.database));
    impl->loadPlain(opened.plainRows);
    if (!impl->chooseProtected(opened, source, error)) return nullptr;
    log.debug(
        "Opened the save folder " + folder.string() + ": " + std::to_string(impl->plain.size()) +
        " plain and " + std::to_string(impl->secure.size()) + " protected values" +
        (source == KeySource::NewKeyFile && !hadProtectedValues ? ", new save key file" : "") +
        (impl->keptElsewhere > 0 ? "; " + countOf(impl->keptElsewhere, "protected store") +
                                       " kept for other keys in table set_aside"
                                 : ""));
    return std::unique_ptr<SaveContainer>(new SaveContainer(std::move(impl)));
  } catch (const std::exception& e) {
    error = std::string("Cannot open the save folder: ") + e.what();
    return nullptr;
  }
}

SaveContainer::SaveContainer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SaveContainer::~SaveContainer() {
  impl_->shutdown();
}

SettingsStore& SaveContainer::plain() {
  return impl_->plainView;
}
ProtectedSettingsStore& SaveContainer::secure() {
  return impl_->secureView;
}
bool SaveContainer::save() {
  return impl_->save();
}
bool SaveContainer::shutdown() {
  return impl_->shutdown();
}
bool SaveContainer::hasPendingWrites() const {
  return impl_->pendingCount() > 0;
}
std::vector<std::pair<std::string, std::int32_t>> SaveContainer::values(
    std::string_view store) const {
  std::vector<std::pair<std::string, std::int32_t>> all;
  if (store == kPlainStoreName) {
    for (const auto& [key, entry] : impl_->plain) all.emplace_back(key, entry.value);
  } else if (store == kProtectedStoreName) {
    for (const auto& [key, entry] : impl_->secure) all.emplace_back(key, entry.value.value());
  }
  std::sort(all.begin(), all.end());
  return all;
}
void SaveContainer::setObserver(StoreObserver* observer) {
  impl_->observer = observer;
}
std::filesystem::path SaveContainer::databasePath() const {
  return impl_->databasePath;
}

}  // namespace tervanel
