#pragma once
// Reads a whole regular file as text.

#include <filesystem>
#include <string>

namespace tervanel {

// False when the file is missing, not a regular file or cannot be read.
bool readTextFile(const std::filesystem::path& file, std::string& text);

}  // namespace tervanel
