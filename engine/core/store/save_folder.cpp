#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "engine/core/store/save_container.h"

namespace tervanel {
namespace {

// An environment value worth using: set, not empty, and an absolute path
// (relative XDG values are to be ignored).
const char* usable(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? value : nullptr;
}

std::filesystem::path homeFolder() {
  if (const char* home = usable("HOME")) return home;
  // No usable $HOME: ask the account database.
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return {};
}

}  // namespace

std::filesystem::path defaultSaveFolder() {
  if (const char* folder = std::getenv("TERVANEL_SAVE_DIR"); folder && folder[0] != '\0') {
    return folder;
  }
  if (const char* data = usable("XDG_DATA_HOME")) return std::filesystem::path(data) / "tervanel";
  const std::filesystem::path home = homeFolder();
  if (home.empty()) return {};
  return home / ".local" / "share" / "tervanel";
}

}  // namespace tervanel
