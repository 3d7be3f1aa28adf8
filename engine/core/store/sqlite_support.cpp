/*
 * Puts a failed SQLite call into words and tells whether the system was to blame. Both public
 * functions judge by the result code first and then by the errno SQLite kept. That errno belongs
 * to the connection's latest failure, so ask before using the connection again.
 */
#include "engine/core/store/sqlite_support.h"

#include <cerrno>
#include <cstring>

namespace tervanel::sqlite {
namespace {

// The system's error for the failed call. SQLite records it only for
// failures to open a file and for I/O errors.
int systemError(sqlite3* db, int rc) {
  // The low byte is the primary code: SQLITE_IOERR_WRITE, 778, becomes 10, SQLITE_IOERR.
  const int primary = rc & 0xff;
  if (!db || (primary != SQLITE_CANTOPEN && primary != SQLITE_IOERR)) return 0;
  return sqlite3_system_errno(db);
}

}  // namespace

bool systemCause(sqlite3* db, int rc) {
  switch (rc & 0xff) {
    case SQLITE_FULL:
    case SQLITE_READONLY:
      return true;
    default:
      switch (systemError(db, rc)) {
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOSPC:
        case EDQUOT:
          return true;
        default:
          return false;
      }
  }
}

std::string failureCause(sqlite3* db, int rc, const std::filesystem::path& file) {
  const std::string folder = file.parent_path().string();
  // Tested unmasked and first: its low byte is SQLITE_READONLY, whose broader message would
  // otherwise be given.
  if (rc == SQLITE_READONLY_DIRECTORY) {
    return "permission denied: no new file can be made in the save folder " + folder;
  }
  switch (rc & 0xff) {
    case SQLITE_FULL:
      return "no space left on the device that holds " + folder;
    case SQLITE_READONLY:
      return "permission denied: " + file.string() + " or its folder is read-only";
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return "the file is locked by another connection";
    default:
      break;
  }
  switch (const int err = systemError(db, rc)) {
    // No errno to go by. Without a connection only the code's general text is available.
    case 0:
      return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    case EACCES:
    case EPERM:
      return "permission denied";
    case EROFS:
      return "the file system that holds " + folder + " is read-only";
    case ENOSPC:
      return "no space left on the device that holds " + folder;
    case EDQUOT:
      return "the disk quota of " + folder + " is used up";
    default:
      return std::string(sqlite3_errstr(rc)) + " (" + std::strerror(err) + ")";
  }
}

}  // namespace tervanel::sqlite
