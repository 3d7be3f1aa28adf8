/*
 * Holds two stores of named integers, one plain and one with integrity tags, in memory and
 * persists them together in one database inside a locked folder. Opening takes the lock, settles
 * the key, opens the database and loads its rows, checking the tags of protected ones. Reads and
 * writes then touch memory only; a write queues its entry, and a save or shutdown rewrites the
 * stores that have queued entries. Both views share one Impl, so saving through either saves both.
 */
#include "engine/store/save_container.h"

#include <cassert>
#include <exception>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/store/damaged_save.h"
#include "engine/store/folder_lock.h"
#include "engine/store/integrity_key.h"
#include "engine/store/save_database.h"
#include "engine/store/sodium_ready.h"
#include "game/platform/log.h"

namespace tervanel {
namespace {

template <typename Value>
struct Entry {
  Value value{};
  bool pending = false;
};

// Ordered maps with transparent lookup: get() and set() search by
// string_view without building a string.
template <typename Value>
using Table = std::map<std::string, Entry<Value>, std::less<>>;

// Map iterators stay valid while other keys are inserted, and no entry is erased here, so the list
// can hold them between saves.
template <typename Value>
using PendingList = std::vector<typename Table<Value>::iterator>;

}  // namespace

// The views hold a reference back to this object, so it must stay at one address; the container
// keeps it behind a unique_ptr.
struct SaveContainer::Impl {
  class PlainView final : public SettingsStore {
   public:
    explicit PlainView(Impl& impl) : impl_(impl) {}
    void set(std::string_view key, std::int32_t value) override {
      impl_.write(impl_.plain, impl_.plainPending, kPlainStoreName, key, value);
    }
    std::int32_t get(std::string_view key) const override {
      const auto it = impl_.plain.find(key);
      // An absent key reads as 0, the same as a stored 0.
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
    // False for a row that failed its integrity check, since such rows stay out of the secure
    // table until their key is set again.
    bool hasKey(std::string_view key) const override { return impl_.secure.contains(key); }
    bool save() override { return impl_.save(); }

   private:
    Impl& impl_;
  };

  // databasePath is built from this->folder because the parameter of the same name has already
  // been moved from; folder must therefore stay declared before databasePath.
  Impl(Log& log, std::filesystem::path folder, FolderLock lock, IntegrityKey key,
       std::unique_ptr<SaveDatabase> database)
      : log(log),
        folder(std::move(folder)),
        databasePath(this->folder / "progress.db"),
        lock(std::move(lock)),
        key(std::move(key)),
        database(std::move(database)) {}

  // Updates memory and queues the entry once. Setting "coins" to 5 and then 7 before a save leaves
  // one queued iterator whose entry holds 7, while the observer hears both writes.
  template <typename Value>
  void write(Table<Value>& table, PendingList<Value>& pending, std::string_view store,
             std::string_view name, std::int32_t value) {
    auto it = table.find(name);
    if (it == table.end()) it = table.emplace(std::string(name), Entry<Value>{}).first;
    it->second.value = value;
    if (!it->second.pending) {
      it->second.pending = true;
      pending.push_back(it);
    }
    if (observer) observer->onWrite(store, name, value);
  }

  std::size_t pendingCount() const { return plainPending.size() + securePending.size(); }

  // Writes every pending value in one transaction; on failure nothing of it
  // is on disk and all of it stays pending.
  bool commit() {
    // With nothing queued this succeeds without a transaction, even after shutdown has closed the
    // database.
    if (pendingCount() == 0) return true;
    if (!database) {
      log.error("Cannot save progress: the save folder " + folder.string() +
                " was already closed; " + std::to_string(pendingCount()) + " writes not saved");
      return false;
    }
    bool ok = false;
    std::string why;
    try {
      ok = writePending();
      if (!ok) why = database->lastError();
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (!ok) {
      database->rollback();
      log.error("Saving progress to " + databasePath.string() + " failed (" + why + "); " +
                std::to_string(pendingCount()) + " writes kept for the next save");
      return false;
    }
    // Reached only after the transaction succeeded. The flags are reset through the iterators
    // before the lists are cleared; a flag left true would keep later writes of that key from
    // being queued.
    for (const auto it : plainPending) it->second.pending = false;
    for (const auto it : securePending) it->second.pending = false;
    plainPending.clear();
    securePending.clear();
    return true;
  }

  // Each store with pending writes is written whole: its values, and for the
  // protected store also the rows that failed their check when the save was
  // opened (kept as found until their key is written again, so a wrong or
  // lost key loses nothing for good).
  bool writePending() {
    if (!database->begin()) return false;
    if (!plainPending.empty()) {
      records.clear();
      for (const auto& [name, entry] : plain) records.add(name, entry.value);
      if (!database->putPlain(records.bytes())) return false;
    }
    if (!securePending.empty()) {
      records.clear();
      for (const auto& [name, entry] : secure) {
        const std::int32_t value = entry.value.value();
        // The tag is made from the store name, key and value together, and only here, so set()
        // does no tagging.
        records.add(name, value, key.tag(kProtectedStoreName, name, value));
      }
      for (const StoredRow& row : unverified) {
        // A key in the secure table replaces its failed row. If "coins" failed on opening, its row
        // is carried along with its old tag; after set("coins", 5) only the new row is written.
        if (secure.contains(row.key)) continue;
        records.add(row.key, row.value, bytesOf(row.tag));
      }
      if (!database->putProtected(records.bytes())) return false;
    }
    return database->commit();
  }

  bool save() {
    const bool ok = commit();
    if (observer) observer->onSave(ok);
    return ok;
  }

  // Commits directly, so the observer gets no onSave. If the commit fails, the database and lock
  // are kept and the call can be repeated; once closed, a further call succeeds unless values were
  // set in the meantime.
  bool shutdown() {
    if (!database) return pendingCount() == 0;
    if (!commit()) return false;
    // The database is closed before the lock is released, so the next holder of the lock does not
    // find it still open here.
    database.reset();
    lock.release();
    return true;
  }

  void load(std::vector<StoredRow>& plainRows, std::vector<StoredRow>& protectedRows) {
    for (StoredRow& row : plainRows) {
      // try_emplace leaves its key argument unmoved when the key exists, so row.key is still
      // intact for the message.
      if (!plain.try_emplace(std::move(row.key), Entry<std::int32_t>{row.value}).second) {
        log.error("Plain value stored twice, the later copy ignored: " + row.key);
      }
    }
    // The duplicate test looks only at rows that passed. If the first copy of a key fails and a
    // later one verifies, the later one is used.
    for (StoredRow& row : protectedRows) {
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

  Log& log;
  const std::filesystem::path folder;
  const std::filesystem::path databasePath;
  FolderLock lock;
  const IntegrityKey key;
  std::unique_ptr<SaveDatabase> database;  // null once shut down
  Table<std::int32_t> plain;
  Table<ProtectedInt> secure;
  PendingList<std::int32_t> plainPending;
  PendingList<ProtectedInt> securePending;
  std::vector<StoredRow> unverified;  // protected rows that failed their check
  RecordWriter records;               // kept between commits for its capacity
  StoreObserver* observer = nullptr;
  PlainView plainView{*this};
  SecureView secureView{*this};
};

namespace {

// The database in `file`, moving a damaged one aside first; the rows read
// from it go to `opened`.
bool openDatabase(const std::filesystem::path& file, const std::string& vfs, Log& log,
                  SaveDatabase::Opened& opened, std::string& error) {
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
    // The damaged file is out of the way, so this is a fresh attempt; if it fails too, even as
    // damaged, the status test below reports it.
    opened = SaveDatabase::open(file, vfs);
  }
  if (opened.status != SaveDatabase::OpenStatus::Ok) {
    error = "Cannot open the save file " + file.string() + ": " + opened.problem;
    return false;
  }
  for (const std::string& warning : opened.warnings) log.error(warning);
  if (!opened.converted.empty()) log.debug(opened.converted);
  return true;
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
        error = "The save key setting must be exactly 64 hexadecimal digits";
        return nullptr;
      }
    }
    const std::filesystem::path& folder = options.folder;
    if (folder.empty()) {
      error = "No save folder given";
      return nullptr;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The folder's presence decides, not ec, which only supplies the message; a plain file at this
    // path is refused too.
    if (!std::filesystem::is_directory(folder)) {
      error = "Cannot create the save folder " + folder.string() + ": " +
              (ec ? ec.message() : "not a folder");
      return nullptr;
    }
    auto lock = FolderLock::acquire(folder, error);
    if (!lock) return nullptr;
    // A key from the settings wins, and the key file is then left alone. Otherwise the file is
    // handled with the folder lock already held.
    if (!key) key = IntegrityKey::loadOrCreate(folder / "progress.key", error);
    if (!key) return nullptr;

    SaveDatabase::Opened opened;
    if (!openDatabase(folder / "progress.db", options.sqliteVfs, log, opened, error)) return nullptr;
    auto impl = std::make_unique<Impl>(log, folder, std::move(*lock), std::move(*key),
                                       std::move(opened.database));
    impl->load(opened.plainRows, opened.protectedRows);
    log.debug("Opened the save folder " + folder.string() + ": " +
              std::to_string(impl->plain.size()) + " plain and " +
              std::to_string(impl->secure.size()) + " protected values");
    return std::unique_ptr<SaveContainer>(new SaveContainer(std::move(impl)));
  } catch (const std::exception& e) {
    error = std::string("Cannot open the save folder: ") + e.what();
    return nullptr;
  }
}

SaveContainer::SaveContainer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

SaveContainer::~SaveContainer() {
  // Counted up front for the message. The observer is not called on this path, so destruction does
  // not touch it.
  const std::size_t pending = impl_->pendingCount();
  if (!impl_->shutdown()) {
    impl_->log.error("Progress not saved at exit: " + std::to_string(pending) + " writes lost");
  }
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
// The pointer is not owned; it must stay valid while set, and null turns notifications off.
void SaveContainer::setObserver(StoreObserver* observer) {
  impl_->observer = observer;
}
std::filesystem::path SaveContainer::databasePath() const {
  return impl_->databasePath;
}

}  // namespace tervanel
