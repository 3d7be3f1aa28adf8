#pragma once
// Writes pictures held as 32-bit pixels (alpha, red, green, blue from the
// high byte down) as PNG files, one row at a time: nothing the size of the
// picture is made beside it, whatever its size.

#include <cstdint>
#include <filesystem>
#include <string>

namespace tervanel {

struct PngRows {
  const std::uint8_t* pixels = nullptr;  // the first row
  int width = 0;
  int height = 0;
  int pitch = 0;  // bytes from one row to the next
};

// Writes the rows to `file` as an 8-bit RGBA PNG; false with `error` set when
// the file cannot be written (what was written of it stays, for the caller).
bool writePngFile(const std::filesystem::path& file, const PngRows& rows, std::string& error);

}  // namespace tervanel
