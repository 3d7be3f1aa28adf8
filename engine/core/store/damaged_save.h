#pragma once
// Moving a damaged save out of the way, never deleting it, so that it can be
// looked at or recovered later.

#include <filesystem>
#include <optional>
#include <string>

namespace tervanel {

// Renames `file` and its -wal/-shm/-journal companions to
// "<file>.corrupt-<UTC timestamp>" (with "-2", "-3"... when that is taken).
// Returns the new path of the main file, or nothing with `error` set.
std::optional<std::filesystem::path> setAsideDamagedSave(const std::filesystem::path& file,
                                                         std::string& error);

}  // namespace tervanel
