#pragma once
// The size a PNG file claims, read from its first bytes before anything is
// decoded, so that a file claiming a huge picture is refused before it takes
// the memory it asks for.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tervanel {

// The largest sprite side the interface draws: a 4096 x 4096 picture is
// 64 MiB decoded, far above any shipped sprite (64 x 64).
inline constexpr std::uint32_t kLargestSpriteSide = 4096;

// The signature and the IHDR chunk: 8 + 8 + 13 bytes.
inline constexpr std::size_t kPngHeaderBytes = 29;

struct PngHeader {
  bool ok = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::string error;  // what is wrong, without the file's name, when not ok
};

// Reads the signature and the IHDR chunk's width and height from the first
// bytes of a file (at least kPngHeaderBytes of them for a true PNG).
PngHeader readPngHeader(std::string_view bytes);

}  // namespace tervanel
