/*
 * Moves a damaged save and its companion files to a fresh name in the same folder. The name is
 * built from the UTC time and probed until neither it nor its companion names are taken; only then
 * do the renames start, with the main file last.
 */
#include "engine/core/store/damaged_save.h"

#include <ctime>
#include <system_error>

namespace tervanel {
namespace {

constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// operator+= appends to the name itself, where operator/ would start a new path component.
std::filesystem::path withSuffix(const std::filesystem::path& file, const char* suffix) {
  std::filesystem::path out = file;
  out += suffix;
  return out;
}

// symlink_status does not follow links, so even a dangling link counts as taken.
bool anyExists(const std::filesystem::path& file) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
  for (const char* companion : kCompanions) {
    if (std::filesystem::exists(std::filesystem::symlink_status(withSuffix(file, companion), ec))) {
      return true;
    }
  }
  return false;
}

std::string utcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

std::optional<std::filesystem::path> setAsideDamagedSave(const std::filesystem::path& file,
                                                         std::string& error) {
  const std::string base = file.string() + ".corrupt-" + utcTimestamp();
  std::filesystem::path target = base;
  // Timestamps have one-second resolution, so two moves within a second need the counter. The
  // plain name and suffixes -2 to -1000 are tried, 1000 names in all.
  for (int n = 2; anyExists(target); ++n) {
    if (n > 1000) {
      error = "No free name to move the damaged save " + file.string() + " to";
      return std::nullopt;
    }
    target = base + "-" + std::to_string(n);
  }

  // Companions first: a log left behind would otherwise be replayed into the
  // fresh save that takes the file's place.
  std::error_code ec;
  for (const char* companion : kCompanions) {
    const std::filesystem::path from = withSuffix(file, companion);
    if (!std::filesystem::exists(std::filesystem::symlink_status(from, ec))) continue;
    // The suffix goes after the whole new name, as in "x.corrupt-<time>-2-wal", so the moved set
    // still matches by name.
    std::filesystem::rename(from, withSuffix(target, companion), ec);
    if (ec) {
      error = "Cannot move " + from.string() + " aside: " + ec.message();
      return std::nullopt;
    }
  }
  std::filesystem::rename(file, target, ec);
  if (ec) {
    error = "Cannot move the damaged save " + file.string() + " aside: " + ec.message();
    return std::nullopt;
  }
  return target;
}

}  // namespace tervanel
