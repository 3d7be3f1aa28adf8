#pragma once
// Reads a whole regular file as text.

#include <filesystem>
#include <string>

namespace tervanel {

// False when the file is missing, not a regular file or cannot be read; then
// `error`, when given, holds the system's reason ("No such file or
// directory", "Is a directory", "Permission denied").
bool readTextFile(const std::filesystem::path& file, std::string& text,
                  std::string* error = nullptr);

}  // namespace tervanel
