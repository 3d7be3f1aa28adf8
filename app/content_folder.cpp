/*
 * Picks the default content folder: the one installed relative to the executable if it exists,
 * else the caller's fallback.
 */
#include "app/content_folder.h"

#include <filesystem>
#include <system_error>

namespace tervanel {

namespace fs = std::filesystem;

std::string executableFolder() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  // An empty result makes defaultContentFolder skip the installed folder.
  if (error) return {};
  return self.parent_path().string();
}

std::string defaultContentFolder(const std::string& executableFolder,
                                 const std::string& sourceContent) {
  if (!executableFolder.empty()) {
    const fs::path installed =
        fs::path(executableFolder) / ".." / "share" / "tervanel" / "content";
    std::error_code error;
    // From /usr/bin this gives /usr/share/tervanel/content.
    if (fs::is_directory(installed, error)) return installed.lexically_normal().string();
  }
  return sourceContent;
}

}  // namespace tervanel
