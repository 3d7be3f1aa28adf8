/*
 * Implements an SQLite VFS that stands between SQLite and the default one. SQLite enters through
 * the C callbacks; those that can fail first ask decide() for a verdict, then hand the call to the
 * wrapped layer. Creations, writes and truncations that the real file took are appended to a list
 * kept per path and shared by every handle on that path, and a passing sync replays that list into
 * the durable image. A run plans a fault, uses the database, closes its connections and calls
 * settle(), which rewrites the files on disk from image and list. reset() then starts over.
 */
#include "support/fault_vfs.h"

#include <algorithm>
#include <cassert>
#include <fstream>
#include <iterator>
#include <random>
#include <string_view>
#include <system_error>
#include <utility>

namespace tervanel::test_support {
namespace {

using Change = FaultVfs::Change;
using Image = FaultVfs::Image;
using Verdict = FaultVfs::Verdict;

// Power-loss damage is chosen per sector of this size: SQLite's own model of
// a disk (writes may land in part, but never touch bytes outside their range).
constexpr std::int64_t kSectorBytes = 512;

// The layer's file: its own header, then the wrapped layer's file.
struct FaultFile {
  // Has to stay the first member: SQLite holds a sqlite3_file pointer to the start of this struct,
  // and self() casts it straight back.
  sqlite3_file base;
  FaultVfs* owner;
  FaultVfs::TrackedFile* tracked;  // null for files without a name
};
// Rounded up to a multiple of 16 so that the wrapped layer's struct, placed right behind the
// header, is aligned. With 8-byte pointers FaultFile takes 24 bytes, and (24 + 15) / 16 * 16 gives
// 32.
constexpr std::size_t kRealOffset = (sizeof(FaultFile) + 15) / 16 * 16;

FaultFile* self(sqlite3_file* file) {
  return reinterpret_cast<FaultFile*>(file);
}
sqlite3_file* realOf(sqlite3_file* file) {
  return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
}
// Relies on the constructor having stored the FaultVfs in pAppData.
FaultVfs* ownerOf(sqlite3_vfs* vfs) {
  return static_cast<FaultVfs*>(vfs->pAppData);
}

// Writing past the end fills the gap with zero bytes, as a file system does: 2 bytes at offset 5
// of a 3-byte image give 7 bytes, with bytes 3 and 4 zero. Bytes beyond the written range are
// kept.
void writeAt(Image& image, std::int64_t offset, std::string_view bytes) {
  const auto start = static_cast<std::size_t>(offset);
  image.exists = true;
  if (image.bytes.size() < start + bytes.size()) image.bytes.resize(start + bytes.size(), '\0');
  std::copy(bytes.begin(), bytes.end(), image.bytes.begin() + static_cast<std::ptrdiff_t>(start));
}

// Replays one change in full. Changes build on each other, so callers must apply them in the order
// they were made.
void apply(Image& image, const Change& change) {
  switch (change.kind) {
    case Change::Kind::Create:
      image = Image{true, {}};
      break;
    case Change::Kind::Delete:
      image = Image{};
      break;
    case Change::Kind::Truncate:
      image.exists = true;
      // Can also lengthen the image, with zeros.
      image.bytes.resize(static_cast<std::size_t>(change.offset), '\0');
      break;
    case Change::Kind::Write:
      writeAt(image, change.offset, change.bytes);
      break;
  }
}

// The image after a power loss during write-back: each change, and each
// sector of each write, reached the disk or not by a coin toss. Writes to a
// file whose creation was lost went to a file that no longer has a name.
Image applySome(Image image, const std::vector<Change>& changes, std::mt19937& random) {
  // Each toss consumes one number from the shared generator, so the same seed and the same changes
  // give the same damage. Adding or reordering tosses changes what every seed produces.
  auto coin = [&random] { return (random() & 1u) != 0; };
  bool named = true;
  for (const Change& change : changes) {
    if (change.lost) continue;
    switch (change.kind) {
      case Change::Kind::Create:
        // When the creation is lost the image stays as it was, so an older file whose deletion was
        // also lost survives under this name, untouched by the writes that follow.
        named = coin();
        if (named) image = Image{true, {}};
        break;
      case Change::Kind::Delete:
        if (coin()) image = Image{};
        break;
      case Change::Kind::Truncate:
        if (named && image.exists && coin()) apply(image, change);
        break;
      case Change::Kind::Write: {
        // A file that doesn't exist on disk at this point has nowhere for the bytes to land.
        if (!named || !image.exists) break;
        const std::int64_t end = change.offset + static_cast<std::int64_t>(change.bytes.size());
        for (std::int64_t at = change.offset; at < end;) {
          // Steps to the next sector boundary or the end of the write, whichever comes first. A
          // write of 600 bytes at offset 500 ends at 1100 and is cut into 500-512, 512-1024 and
          // 1024-1100, each with its own toss.
          const std::int64_t next = std::min(end, (at / kSectorBytes + 1) * kSectorBytes);
          if (coin()) {
            writeAt(image, at,
                    std::string_view(change.bytes)
                        .substr(static_cast<std::size_t>(at - change.offset),
                                static_cast<std::size_t>(next - at)));
          }
          at = next;
        }
        break;
      }
    }
  }
  return image;
}

// Keeps a missing file (nullopt) apart from an empty one (an empty string), a difference that
// Image::exists carries on.
std::optional<std::string> readWhole(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes the disk match the image, which includes removing the file when the image doesn't exist.
// Removing a file that is already gone counts as success.
bool writeWhole(const std::filesystem::path& file, const Image& image) {
  std::error_code ec;
  if (!image.exists) {
    std::filesystem::remove(file, ec);
    return !ec;
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(image.bytes.data(), static_cast<std::streamsize>(image.bytes.size()));
  return static_cast<bool>(out);
}

// Called after the real call has succeeded, so the list holds just what the real file took. Files
// without tracking are skipped.
void record(FaultFile* file, Change change) {
  if (file->tracked) file->tracked->unsynced.push_back(std::move(change));
}

// --- The file's methods ---------------------------------------------------

int fileClose(sqlite3_file* file) {
  // Closes the real file even with the power off, and lowers the open count whatever the result,
  // because settle() refuses to run until that count is back to zero.
  sqlite3_file* real = realOf(file);
  const int rc = real->pMethods->xClose(real);
  self(file)->owner->closed();
  return rc;
}

int fileRead(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  if (self(file)->owner->decide(FileCall::Read) != Verdict::Pass) return SQLITE_IOERR_READ;
  sqlite3_file* real = realOf(file);
  return real->pMethods->xRead(real, out, amount, offset);
}

int fileWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  const Verdict verdict = self(file)->owner->decide(FileCall::Write);
  if (verdict == Verdict::Dead) return SQLITE_IOERR_WRITE;
  // A failing write is torn rather than dropped: of 4096 bytes, 2048 reach the real file and are
  // recorded below. A 1-byte write gives 0, so nothing is written.
  const int written = verdict == Verdict::Fail ? amount / 2 : amount;
  if (written > 0) {
    sqlite3_file* real = realOf(file);
    const int rc = real->pMethods->xWrite(real, data, written, offset);
    if (rc != SQLITE_OK) return rc;
    record(self(file),
           Change{Change::Kind::Write, offset,
                  std::string(static_cast<const char*>(data), static_cast<std::size_t>(written))});
  }
  // The error comes after the partial write has been recorded, so those bytes can still be made
  // durable by a later sync.
  return verdict == Verdict::Fail ? self(file)->owner->writeError() : SQLITE_OK;
}

int fileTruncate(sqlite3_file* file, sqlite3_int64 size) {
  if (self(file)->owner->decide(FileCall::Truncate) != Verdict::Pass) {
    return SQLITE_IOERR_TRUNCATE;
  }
  sqlite3_file* real = realOf(file);
  const int rc = real->pMethods->xTruncate(real, size);
  if (rc == SQLITE_OK) record(self(file), Change{Change::Kind::Truncate, size, {}});
  return rc;
}

// Never passed on: the durable image is updated instead.
int fileSync(sqlite3_file* file, int /*flags*/) {
  const Verdict verdict = self(file)->owner->decide(FileCall::Sync);
  if (verdict == Verdict::Dead) return SQLITE_IOERR_FSYNC;
  FaultVfs::TrackedFile* tracked = self(file)->tracked;
  if (tracked) {
    if (verdict == Verdict::Fail) {
      // Marked rather than removed: the bytes are still in the real file, but a later sync or
      // settle() must not count them as having reached the disk.
      for (Change& change : tracked->unsynced) change.lost = true;
    } else {
      // The list belongs to the path, so this also makes durable what other handles on the same
      // file wrote.
      for (const Change& change : tracked->unsynced) {
        if (!change.lost) apply(tracked->durable, change);
      }
      tracked->unsynced.clear();
      // Needed when the Create change was marked lost by an earlier failed sync: the replay skips
      // it, yet this sync still makes the name durable.
      tracked->durable.exists = true;
    }
  }
  return verdict == Verdict::Fail ? SQLITE_IOERR_FSYNC : SQLITE_OK;
}

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
  if (self(file)->owner->decide(FileCall::FileSize) != Verdict::Pass) return SQLITE_IOERR_FSTAT;
  sqlite3_file* real = realOf(file);
  return real->pMethods->xFileSize(real, size);
}

int fileLock(sqlite3_file* file, int level) {
  if (self(file)->owner->decide(FileCall::Lock) != Verdict::Pass) return SQLITE_IOERR_LOCK;
  sqlite3_file* real = realOf(file);
  return real->pMethods->xLock(real, level);
}

int fileUnlock(sqlite3_file* file, int level) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xUnlock(real, level);
}

int fileCheckReservedLock(sqlite3_file* file, int* out) {
  if (self(file)->owner->decide(FileCall::Lock) != Verdict::Pass) {
    return SQLITE_IOERR_CHECKRESERVEDLOCK;
  }
  sqlite3_file* real = realOf(file);
  return real->pMethods->xCheckReservedLock(real, out);
}

int fileControl(sqlite3_file* file, int op, void* arg) {
  // SQLITE_NOTFOUND is the answer for an opcode a file doesn't know, so a stopped machine does
  // nothing here without reporting an I/O error. These calls aren't counted.
  if (self(file)->owner->poweredOff()) return SQLITE_NOTFOUND;
  sqlite3_file* real = realOf(file);
  return real->pMethods->xFileControl(real, op, arg);
}

int fileSectorSize(sqlite3_file* file) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xSectorSize(real);
}

int fileDeviceCharacteristics(sqlite3_file* file) {
  sqlite3_file* real = realOf(file);
  return real->pMethods->xDeviceCharacteristics(real);
}

int fileShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** out) {
  if (self(file)->owner->decide(FileCall::ShmMap) != Verdict::Pass) {
    *out = nullptr;
    return SQLITE_IOERR_SHMMAP;
  }
  sqlite3_file* real = realOf(file);
  return real->pMethods->xShmMap(real, page, pageSize, extend, out);
}

int fileShmLock(sqlite3_file* file, int offset, int n, int flags) {
  // Releasing goes straight through, even with the power off, so that connections can still let go
  // of their locks while closing. The flag test comes first to keep releases out of the counts.
  if ((flags & SQLITE_SHM_LOCK) != 0 &&
      self(file)->owner->decide(FileCall::ShmLock) != Verdict::Pass) {
    return SQLITE_IOERR_SHMLOCK;
  }
  sqlite3_file* real = realOf(file);
  return real->pMethods->xShmLock(real, offset, n, flags);
}

void fileShmBarrier(sqlite3_file* file) {
  sqlite3_file* real = realOf(file);
  real->pMethods->xShmBarrier(real);
}

int fileShmUnmap(sqlite3_file* file, int deleteFlag) {
  // A machine that has stopped deletes nothing.
  sqlite3_file* real = realOf(file);
  return real->pMethods->xShmUnmap(real, self(file)->owner->poweredOff() ? 0 : deleteFlag);
}

// No memory mapping: every read goes through xRead, where it can fail.
int fileFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
  *out = nullptr;
  // A null pointer with SQLITE_OK tells SQLite that no mapping is available and makes it fall back
  // to xRead.
  return SQLITE_OK;
}
int fileUnfetch(sqlite3_file*, sqlite3_int64, void*) {
  return SQLITE_OK;
}

// Filled by position, so the order must match sqlite3_io_methods. Version 3 is what makes SQLite
// look at the last two entries, fetch and unfetch.
const sqlite3_io_methods kFileMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

// --- The layer's methods --------------------------------------------------

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  FaultVfs* owner = ownerOf(vfs);
  FaultFile* faultFile = self(file);
  // SQLite calls xClose after a failed open if pMethods is set. Leaving it null until the end
  // keeps fileClose from running on a half-built file and lowering the open count.
  faultFile->base.pMethods = nullptr;
  faultFile->owner = owner;
  faultFile->tracked = nullptr;
  if (owner->decide(FileCall::Open) != Verdict::Pass) return SQLITE_CANTOPEN;

  // Files deleted on close leave nothing for a power loss to bring back.
  const bool trackIt = name != nullptr && (flags & SQLITE_OPEN_DELETEONCLOSE) == 0;
  std::error_code ec;
  // This check and track() must both come before the real open, which may create the file.
  // Afterwards a new file would look as if it had existed, and its empty content would be taken as
  // already durable.
  const bool existed = trackIt && std::filesystem::exists(name, ec);
  FaultVfs::TrackedFile* tracked = trackIt ? owner->track(name) : nullptr;
  sqlite3_file* real = realOf(file);
  const int rc = owner->real()->xOpen(owner->real(), name, real, flags, outFlags);
  if (rc != SQLITE_OK) {
    // The same xClose rule applies to the wrapped layer: if it set its methods despite failing, it
    // has to be closed here, as SQLite only sees the outer file.
    if (real->pMethods) real->pMethods->xClose(real);
    return rc;
  }
  if (tracked && !existed) tracked->unsynced.push_back(Change{Change::Kind::Create, 0, {}});
  faultFile->tracked = tracked;
  faultFile->base.pMethods = &kFileMethods;
  owner->opened();
  return SQLITE_OK;
}

int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncFolder) {
  FaultVfs* owner = ownerOf(vfs);
  if (owner->decide(FileCall::Delete) != Verdict::Pass) return SQLITE_IOERR_DELETE;
  // The folder sync is modelled, not done.
  const int rc = owner->real()->xDelete(owner->real(), name, 0);
  if (rc != SQLITE_OK) return rc;
  // Without a folder sync the old durable image stays, so settle() can bring the file back. If the
  // file is created again and synced, the replay runs Delete, Create and the writes in order.
  if (FaultVfs::TrackedFile* tracked = owner->tracked(name)) {
    if (syncFolder) {
      tracked->durable = Image{};
      tracked->unsynced.clear();
    } else {
      tracked->unsynced.push_back(Change{Change::Kind::Delete, 0, {}});
    }
  }
  return SQLITE_OK;
}

int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  FaultVfs* owner = ownerOf(vfs);
  if (owner->decide(FileCall::Access) != Verdict::Pass) return SQLITE_IOERR_ACCESS;
  return owner->real()->xAccess(owner->real(), name, flags, out);
}

int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  sqlite3_vfs* real = ownerOf(vfs)->real();
  // The wrapped layer gets its own sqlite3_vfs, not the outer one, because its methods may read
  // their own fields from it. The forwarders below do the same.
  return real->xFullPathname(real, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs* vfs, const char* name) {
  sqlite3_vfs* real = ownerOf(vfs)->real();
  return real->xDlOpen(real, name);
}
void vfsDlError(sqlite3_vfs* vfs, int size, char* out) {
  sqlite3_vfs* real = ownerOf(vfs)->real();
  real->xDlError(real, size, out);
}
void (*vfsDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  sqlite3_vfs* real = ownerOf(vfs)->real();
  return real->xDlSym(real, handle, symbol);
}
void vfsDlClose(sqlite3_vfs* vfs, void* handle) {
  sqlite3_vfs* real = ownerOf(vfs)->real();
  real->xDlClose(real, handle);
}
int vfsRandomness(sqlite3_vfs* vfs, int size, char* out) {
  sqlite3_vfs* real = ownerOf(vfs)->real();
  return real->xRandomness(real, size, out);
}
int vfsSleep(sqlite3_vfs* vfs, int microseconds) {
  sqlite3_vfs* real = ownerOf(vfs)->real();
  return real->xSleep(real, microseconds);
}
int vfsCurrentTime(sqlite3_vfs* vfs, double* out) {
  sqlite3_vfs* real = ownerOf(vfs)->real();
  return real->xCurrentTime(real, out);
}
int vfsGetLastError(sqlite3_vfs* vfs, int size, char* out) {
  sqlite3_vfs* real = ownerOf(vfs)->real();
  return real->xGetLastError ? real->xGetLastError(real, size, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  sqlite3_vfs* real = ownerOf(vfs)->real();
  return real->xCurrentTimeInt64(real, out);
}
int vfsSetSystemCall(sqlite3_vfs* vfs, const char* name, sqlite3_syscall_ptr call) {
  sqlite3_vfs* real = ownerOf(vfs)->real();
  return real->xSetSystemCall(real, name, call);
}
sqlite3_syscall_ptr vfsGetSystemCall(sqlite3_vfs* vfs, const char* name) {
  sqlite3_vfs* real = ownerOf(vfs)->real();
  return real->xGetSystemCall(real, name);
}
const char* vfsNextSystemCall(sqlite3_vfs* vfs, const char* name) {
  sqlite3_vfs* real = ownerOf(vfs)->real();
  return real->xNextSystemCall(real, name);
}

}  // namespace

std::string_view fileCallName(FileCall call) {
  // Indexed by the enum's value, so the names must follow the order of FileCall.
  static constexpr std::string_view kNames[kFileCallKinds] = {
      "open", "delete", "access", "read",    "write",    "truncate",
      "sync", "size",   "lock",   "shm map", "shm lock",
  };
  return kNames[static_cast<std::size_t>(call)];
}

// Looks up the default layer, fills in the callbacks and registers. The object must stay at its
// address afterwards, since SQLite keeps a pointer to vfs_, and vfs_ points to name_ and to this
// object.
FaultVfs::FaultVfs(std::string name) : name_(std::move(name)) {
  real_ = sqlite3_vfs_find(nullptr);
  assert(real_ && real_->iVersion >= 3 && "the default file layer is too old to wrap");
  vfs_.iVersion = 3;
  // SQLite allocates this many bytes per file, so it has to cover the header and the wrapped
  // layer's struct. If that one needs 120 bytes and the offset is 32, the sum is 152.
  vfs_.szOsFile = static_cast<int>(kRealOffset) + real_->szOsFile;
  vfs_.mxPathname = real_->mxPathname;
  vfs_.zName = name_.c_str();
  vfs_.pAppData = this;
  vfs_.xOpen = vfsOpen;
  vfs_.xDelete = vfsDelete;
  vfs_.xAccess = vfsAccess;
  vfs_.xFullPathname = vfsFullPathname;
  vfs_.xDlOpen = vfsDlOpen;
  vfs_.xDlError = vfsDlError;
  vfs_.xDlSym = vfsDlSym;
  vfs_.xDlClose = vfsDlClose;
  vfs_.xRandomness = vfsRandomness;
  vfs_.xSleep = vfsSleep;
  vfs_.xCurrentTime = vfsCurrentTime;
  vfs_.xGetLastError = vfsGetLastError;
  vfs_.xCurrentTimeInt64 = vfsCurrentTimeInt64;
  vfs_.xSetSystemCall = vfsSetSystemCall;
  vfs_.xGetSystemCall = vfsGetSystemCall;
  vfs_.xNextSystemCall = vfsNextSystemCall;
  sqlite3_vfs_register(&vfs_, 0);
}

FaultVfs::~FaultVfs() {
  assert(openFiles_ == 0 && "a connection outlived the fault layer");
  sqlite3_vfs_unregister(&vfs_);
}

void FaultVfs::reset() {
  // Open files hold pointers into files_, which is cleared below.
  assert(openFiles_ == 0);
  counts_.fill(0);
  plan_ = Plan::None;
  planKinds_ = FileCalls{};
  planAt_ = planSeen_ = 0;
  untilHealed_ = failing_ = poweredOff_ = false;
  writeError_ = SQLITE_IOERR_WRITE;
  firedAt_.reset();
  files_.clear();
}

std::uint64_t FaultVfs::count(FileCalls kinds) const {
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < kFileCallKinds; ++i) {
    if (kinds.has(static_cast<FileCall>(i))) total += counts_[i];
  }
  return total;
}

// Replaces an earlier plan. Counting for `n` starts at this call, not at reset(), and the totals
// in counts_ are left alone.
void FaultVfs::failAt(std::uint64_t n, FileCalls kinds, bool untilHealed) {
  plan_ = Plan::Fail;
  planKinds_ = kinds;
  planAt_ = n;
  planSeen_ = 0;
  untilHealed_ = untilHealed;
  failing_ = false;
  firedAt_.reset();
}

void FaultVfs::powerOffAt(std::uint64_t n, FileCalls kinds) {
  // Has to come first: failAt() clears the shared plan state but also sets the plan to Fail, which
  // the next line overrides.
  failAt(n, kinds);
  plan_ = Plan::PowerOff;
}

// Counts the call and moves the plan along. After failAt(3, {FileCall::Write}) two writes pass,
// reads in between don't matter, and the third write fails. The plan is then spent, and later
// writes pass unless untilHealed set failing_.
FaultVfs::Verdict FaultVfs::decide(FileCall call) {
  if (poweredOff_) return Verdict::Dead;
  ++counts_[static_cast<std::size_t>(call)];
  if (!planKinds_.has(call)) return Verdict::Pass;
  if (failing_) return Verdict::Fail;
  // The short circuit stops planSeen_ once no plan is pending.
  if (plan_ == Plan::None || ++planSeen_ != planAt_) return Verdict::Pass;
  firedAt_ = call;
  if (plan_ == Plan::PowerOff) {
    plan_ = Plan::None;
    poweredOff_ = true;
    return Verdict::Dead;
  }
  plan_ = Plan::None;
  failing_ = untilHealed_;
  return Verdict::Fail;
}

// Content found at the first sight of a path counts as already durable. Later calls return the
// same entry unchanged, and std::map keeps its address stable while other paths are added.
FaultVfs::TrackedFile* FaultVfs::track(const std::string& path) {
  auto [it, added] = files_.try_emplace(path);
  if (added) {
    if (auto bytes = readWhole(path)) it->second.durable = Image{true, std::move(*bytes)};
  }
  return &it->second;
}

FaultVfs::TrackedFile* FaultVfs::tracked(const std::string& path) {
  const auto it = files_.find(path);
  return it == files_.end() ? nullptr : &it->second;
}

bool FaultVfs::settle(Survivors survivors, unsigned seed) {
  if (openFiles_ != 0) return false;
  // One generator serves all files, visited in path order, so a seed reproduces the whole outcome.
  std::mt19937 random(seed);
  bool ok = true;
  for (auto& [path, file] : files_) {
    if (survivors == Survivors::All) {
      // The real file already holds every write, synced or not, so it becomes the new durable
      // image and nothing is rewritten.
      auto bytes = readWhole(path);
      file.durable = bytes ? Image{true, std::move(*bytes)} : Image{};
    } else {
      if (survivors == Survivors::SomeSectors) {
        file.durable = applySome(file.durable, file.unsynced, random);
      }
      // The write stands before `&& ok` so that one failure doesn't skip the remaining files.
      ok = writeWhole(path, file.durable) && ok;
    }
    file.unsynced.clear();
  }
  poweredOff_ = false;
  return ok;
}

std::optional<std::string> FaultVfs::durableImage(const std::filesystem::path& file) const {
  // The path must be spelled as SQLite passed it to xOpen, because the lookup compares plain
  // strings.
  const auto it = files_.find(file.string());
  if (it == files_.end() || !it->second.durable.exists) return std::nullopt;
  return it->second.durable.bytes;
}

}  // namespace tervanel::test_support
