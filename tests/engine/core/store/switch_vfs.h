#pragma once
// A SQLite file layer over the system's default one that a test can switch
// to fail its syncs, or its writes as a full disk does (SQLITE_FULL, which is
// what the default layer returns for ENOSPC), or to skip its syncs (the save
// benchmark measures the work of a save apart from the disk that way).
// Everything else passes through. It shows what the save container says and
// keeps when the disk fails; it proves nothing about how a real disk fails.

#include <sqlite3.h>

#include <atomic>
#include <cstring>
#include <string>

namespace tervanel::store_test {

class SwitchVfs {
 public:
  explicit SwitchVfs(std::string name) : name_(std::move(name)) {
    sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    vfs_ = *base;
    vfs_.zName = name_.c_str();
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
    vfs_.pAppData = this;
    vfs_.pNext = nullptr;
    vfs_.xOpen = &SwitchVfs::open;
    base_ = base;
    sqlite3_vfs_register(&vfs_, 0);
  }
  SwitchVfs(const SwitchVfs&) = delete;
  SwitchVfs& operator=(const SwitchVfs&) = delete;
  ~SwitchVfs() { sqlite3_vfs_unregister(&vfs_); }

  const std::string& name() const { return name_; }

  std::atomic<bool> failSyncs{false};
  std::atomic<bool> diskFull{false};
  std::atomic<bool> skipSyncs{false};
  std::atomic<int> failedCalls{0};

 private:
  struct File {
    sqlite3_file base;
    SwitchVfs* owner;
    sqlite3_file* real;  // the default layer's file, right after this struct
  };

  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
  static SwitchVfs& owner(sqlite3_file* f) { return *reinterpret_cast<File*>(f)->owner; }

  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                  int* outFlags) {
    auto* self = static_cast<SwitchVfs*>(vfs->pAppData);
    auto* f = reinterpret_cast<File*>(file);
    std::memset(f, 0, sizeof(File));
    f->owner = self;
    f->real = reinterpret_cast<sqlite3_file*>(f + 1);
    const int rc = self->base_->xOpen(self->base_, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK || f->real->pMethods == nullptr) {
      f->base.pMethods = nullptr;
      return rc;
    }
    self->methods_ = *f->real->pMethods;
    self->methods_.xClose = &SwitchVfs::close;
    self->methods_.xWrite = &SwitchVfs::write;
    self->methods_.xSync = &SwitchVfs::sync;
    self->methods_.xTruncate = &SwitchVfs::truncate;
    self->methods_.xRead = [](sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
      return real(f)->pMethods->xRead(real(f), buf, n, at);
    };
    self->methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
      return real(f)->pMethods->xFileSize(real(f), size);
    };
    self->methods_.xLock = [](sqlite3_file* f, int level) {
      return real(f)->pMethods->xLock(real(f), level);
    };
    self->methods_.xUnlock = [](sqlite3_file* f, int level) {
      return real(f)->pMethods->xUnlock(real(f), level);
    };
    self->methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return real(f)->pMethods->xCheckReservedLock(real(f), out);
    };
    self->methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return real(f)->pMethods->xFileControl(real(f), op, arg);
    };
    self->methods_.xSectorSize = [](sqlite3_file* f) {
      return real(f)->pMethods->xSectorSize(real(f));
    };
    self->methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    // The container runs in exclusive locking mode and never maps the log's
    // index, nor reads through memory maps: those calls are not offered.
    self->methods_.iVersion = 1;
    self->methods_.xShmMap = nullptr;
    self->methods_.xShmLock = nullptr;
    self->methods_.xShmBarrier = nullptr;
    self->methods_.xShmUnmap = nullptr;
    self->methods_.xFetch = nullptr;
    self->methods_.xUnfetch = nullptr;
    f->base.pMethods = &self->methods_;
    return SQLITE_OK;
  }

  static int close(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }

  static int write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
    if (owner(f).diskFull) {
      ++owner(f).failedCalls;
      return SQLITE_FULL;
    }
    return real(f)->pMethods->xWrite(real(f), data, n, at);
  }

  static int truncate(sqlite3_file* f, sqlite3_int64 size) {
    return real(f)->pMethods->xTruncate(real(f), size);
  }

  static int sync(sqlite3_file* f, int flags) {
    if (owner(f).failSyncs) {
      ++owner(f).failedCalls;
      return SQLITE_IOERR_FSYNC;
    }
    if (owner(f).skipSyncs) return SQLITE_OK;
    return real(f)->pMethods->xSync(real(f), flags);
  }

  std::string name_;
  sqlite3_vfs vfs_{};
  sqlite3_vfs* base_ = nullptr;
  sqlite3_io_methods methods_{};
};

}  // namespace tervanel::store_test
