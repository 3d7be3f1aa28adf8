#include "engine/core/store/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace tervanel {

std::optional<FolderLock> FolderLock::acquire(const std::filesystem::path& folder,
                                              std::string& error) {
  const std::filesystem::path file = folder / "progress.lock";
  // O_CLOEXEC keeps the lock from leaking into programs the game starts.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = "Cannot open the lock file " + file.string() + ": " + std::strerror(errno);
    return std::nullopt;
  }
  // flock() locks belong to the open file, so a second open in this same
  // process is refused as well as one from another process.
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) {
      error =
          "The save folder " + folder.string() + " is in use by another running copy of the game";
    } else {
      error = "Cannot lock the save folder " + folder.string() + ": " + std::strerror(err);
    }
    return std::nullopt;
  }
  return FolderLock(fd);
}

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FolderLock::~FolderLock() {
  release();
}

void FolderLock::release() {
  // Closing the last descriptor of the open file drops the lock.
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
}

}  // namespace tervanel
