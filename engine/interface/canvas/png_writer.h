#pragma once
// Writes pictures held as 32-bit pixels (alpha, red, green, blue from the
// high byte down) as PNG files, one row at a time: nothing the size of the
// picture is made beside it, whatever its size.

#include <cstdint>
#include <cstdio>
#include <string>

namespace tervanel {

struct PngRows {
  const std::uint8_t* pixels = nullptr;  // the first row
  int width = 0;
  int height = 0;
  int pitch = 0;  // bytes from one row to the next
};

// Writes the rows to `stream` as an 8-bit RGBA PNG and flushes it; the
// stream stays the caller's to close. False with the system's reason in
// `error` when a write fails.
bool writePng(std::FILE* stream, const PngRows& rows, std::string& error);

}  // namespace tervanel
