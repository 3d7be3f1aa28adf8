#pragma once
// Exclusive use of a save folder by one open container, held through a lock
// file for the container's life. The kernel drops the lock when the process
// ends, however it ends, so a crash never leaves the folder locked.

#include <filesystem>
#include <optional>
#include <string>

namespace tervanel {

class FolderLock {
 public:
  // The lock, or nothing with `error` set when the folder is in use or the
  // lock file cannot be opened.
  static std::optional<FolderLock> acquire(const std::filesystem::path& folder, std::string& error);

  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock();

  void release();

 private:
  explicit FolderLock(int fd) : fd_(fd) {}

  int fd_ = -1;
};

}  // namespace tervanel
