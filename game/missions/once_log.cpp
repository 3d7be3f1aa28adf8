/*
 * Logs a line unless this object has already logged the same text; debug and error share one list.
 */
#include "game/missions/once_log.h"

#include <algorithm>

#include "game/platform/log.h"
#include "game/platform/world.h"

namespace tervanel {

void OnceLog::debug(World& world, std::string_view line) {
  if (firstTime(line)) world.log().debug(line);
}

void OnceLog::error(World& world, std::string_view line) {
  if (firstTime(line)) world.log().error(line);
}

bool OnceLog::firstTime(std::string_view line) {
  if (std::find(written_.begin(), written_.end(), line) != written_.end()) return false;
  // Stored as an owned copy, because callers may pass a temporary string.
  written_.emplace_back(line);
  return true;
}

}  // namespace tervanel
