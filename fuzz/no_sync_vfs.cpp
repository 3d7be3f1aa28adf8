/*
 * Registers an SQLite file layer that passes its work to the default one but skips syncing files.
 * The first call of noSyncVfsName runs makeVfs, which stores the default layer in `real` and
 * registers the table of vfs functions. From then on vfsOpen pairs each file with the default
 * layer's own file, and the file functions unwrap that pair and forward the call. A connection
 * gets this behaviour only by asking for the layer by name.
 */
#include "fuzz/no_sync_vfs.h"

#include <sqlite3.h>

#include <cstdlib>

namespace tervanel::fuzz {
namespace {

constexpr const char* kName = "tervanel-fuzz-nosync";

// Set by makeVfs before the layer is registered, so the vfs functions can use it without a check.
sqlite3_vfs* real = nullptr;  // the default layer everything goes to

// Our file, with the default layer's file right behind it in the same block.
struct File {
  // Must stay the first member: SQLite passes a pointer to this base, and inner() casts it back to
  // File.
  sqlite3_file base;
  sqlite3_file* inner;
};

// Valid only for a file that vfsOpen has set up, since that is where the pointer is filled in.
sqlite3_file* inner(sqlite3_file* file) {
  return reinterpret_cast<File*>(file)->inner;
}

// Closes the default layer's file and frees nothing, because the block holding both files belongs
// to SQLite.
int fileClose(sqlite3_file* f) {
  return inner(f)->pMethods->xClose(inner(f));
}
int fileRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  return inner(f)->pMethods->xRead(inner(f), out, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
  return inner(f)->pMethods->xWrite(inner(f), in, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return inner(f)->pMethods->xTruncate(inner(f), size);
}
// Reports success without forwarding. Writes have already gone to the default layer, so later
// reads see them; what is given up is the guarantee that they survive a power cut.
int fileSync(sqlite3_file*, int) {
  return SQLITE_OK;
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
  return inner(f)->pMethods->xFileSize(inner(f), size);
}
int fileLock(sqlite3_file* f, int level) {
  return inner(f)->pMethods->xLock(inner(f), level);
}
int fileUnlock(sqlite3_file* f, int level) {
  return inner(f)->pMethods->xUnlock(inner(f), level);
}
int fileCheckReservedLock(sqlite3_file* f, int* out) {
  return inner(f)->pMethods->xCheckReservedLock(inner(f), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
  return inner(f)->pMethods->xFileControl(inner(f), op, arg);
}
int fileSectorSize(sqlite3_file* f) {
  return inner(f)->pMethods->xSectorSize(inner(f));
}
int fileDeviceCharacteristics(sqlite3_file* f) {
  return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
}
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return inner(f)->pMethods->xShmMap(inner(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return inner(f)->pMethods->xShmLock(inner(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) {
  inner(f)->pMethods->xShmBarrier(inner(f));
}
int fileShmUnmap(sqlite3_file* f, int deleteFlag) {
  return inner(f)->pMethods->xShmUnmap(inner(f), deleteFlag);
}
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return inner(f)->pMethods->xFetch(inner(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return inner(f)->pMethods->xUnfetch(inner(f), offset, page);
}

// One table per version of the default layer's files: a version-1 file must
// not look as if it could share memory for the write-ahead log.
sqlite3_io_methods methodsOfVersion(int version) {
  // Zeroed first, so the entries a lower version does not have stay null.
  sqlite3_io_methods m{};
  m.iVersion = version;
  m.xClose = fileClose;
  m.xRead = fileRead;
  m.xWrite = fileWrite;
  m.xTruncate = fileTruncate;
  m.xSync = fileSync;
  m.xFileSize = fileSize;
  m.xLock = fileLock;
  m.xUnlock = fileUnlock;
  m.xCheckReservedLock = fileCheckReservedLock;
  m.xFileControl = fileControl;
  m.xSectorSize = fileSectorSize;
  m.xDeviceCharacteristics = fileDeviceCharacteristics;
  if (version >= 2) {
    m.xShmMap = fileShmMap;
    m.xShmLock = fileShmLock;
    m.xShmBarrier = fileShmBarrier;
    m.xShmUnmap = fileShmUnmap;
  }
  // Version 3 adds access to memory-mapped pages on top of the shared memory of version 2.
  if (version >= 3) {
    m.xFetch = fileFetch;
    m.xUnfetch = fileUnfetch;
  }
  return m;
}

// The index is the version minus one. An open file keeps a pointer into this array, so it must
// outlive every connection.
const sqlite3_io_methods methods[3] = {methodsOfVersion(1), methodsOfVersion(2),
                                       methodsOfVersion(3)};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* ours = reinterpret_cast<File*>(file);
  // The first byte after our struct. The room for it comes from szOsFile in makeVfs.
  ours->inner = reinterpret_cast<sqlite3_file*>(ours + 1);
  // Cleared first, so that an open that fails before setting the methods is not mistaken for an
  // open file.
  ours->inner->pMethods = nullptr;
  const int rc = real->xOpen(real, name, ours->inner, flags, outFlags);
  // The choice rests on this pointer and not on rc, because SQLite closes a file whose methods are
  // set even when the open failed. Version 1 takes table 0, version 2 table 1, and version 3 or
  // above table 2.
  const sqlite3_io_methods* innerMethods = ours->inner->pMethods;
  // With no methods the file is not open and SQLite will not close it.
  ours->base.pMethods = innerMethods ? &methods[innerMethods->iVersion >= 3   ? 2
                                                : innerMethods->iVersion == 2 ? 1
                                                                              : 0]
                                     : nullptr;
  return rc;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
  return real->xDelete(real, name, syncDir);
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return real->xAccess(real, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
  return real->xFullPathname(real, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) {
  return real->xDlOpen(real, name);
}
void vfsDlError(sqlite3_vfs*, int size, char* out) {
  real->xDlError(real, size, out);
}
// Returns a pointer to a function, which is why the parameter list sits inside the declarator.
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return real->xDlSym(real, handle, symbol);
}
void vfsDlClose(sqlite3_vfs*, void* handle) {
  real->xDlClose(real, handle);
}
int vfsRandomness(sqlite3_vfs*, int size, char* out) {
  return real->xRandomness(real, size, out);
}
int vfsSleep(sqlite3_vfs*, int microseconds) {
  return real->xSleep(real, microseconds);
}
int vfsCurrentTime(sqlite3_vfs*, double* out) {
  return real->xCurrentTime(real, out);
}
int vfsGetLastError(sqlite3_vfs*, int size, char* out) {
  // The default layer may leave this entry null; 0 then means there is no error code to report.
  return real->xGetLastError ? real->xGetLastError(real, size, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return real->xCurrentTimeInt64(real, out);
}

sqlite3_vfs* makeVfs() {
  // Makes sure the default layer is registered before it is looked up. Repeated calls do no harm.
  sqlite3_initialize();
  real = sqlite3_vfs_find(nullptr);
  // Version 2 is the first with xCurrentTimeInt64, which is forwarded below without a null check.
  if (!real || real->iVersion < 2) std::abort();
  // SQLite keeps this pointer and links the struct into its own list, so it must last as long as
  // the process.
  static sqlite3_vfs vfs{};
  vfs.iVersion = 2;
  // SQLite allocates this many bytes per file: if File takes 16 and the default layer asks for
  // 120, the block is 136 and the inner file starts at byte 16.
  vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
  vfs.mxPathname = real->mxPathname;
  vfs.zName = kName;
  vfs.xOpen = vfsOpen;
  vfs.xDelete = vfsDelete;
  vfs.xAccess = vfsAccess;
  vfs.xFullPathname = vfsFullPathname;
  vfs.xDlOpen = vfsDlOpen;
  vfs.xDlError = vfsDlError;
  vfs.xDlSym = vfsDlSym;
  vfs.xDlClose = vfsDlClose;
  vfs.xRandomness = vfsRandomness;
  vfs.xSleep = vfsSleep;
  vfs.xCurrentTime = vfsCurrentTime;
  vfs.xGetLastError = vfsGetLastError;
  vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
  // The 0 keeps the default layer as the default, so connections that name no layer are
  // unaffected.
  if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) std::abort();
  return &vfs;
}

}  // namespace

const char* noSyncVfsName() {
  // The static makes registration happen once, even when several threads call this first.
  static const sqlite3_vfs* vfs = makeVfs();
  return vfs->zName;
}

}  // namespace tervanel::fuzz
