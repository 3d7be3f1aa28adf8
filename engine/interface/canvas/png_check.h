#pragma once
// PNG files checked and read without the interface's renderer: what
// `tervanel check` and the scenario steps need of a picture (that it decodes
// whole, its size, one pixel), through the system's PNG library alone.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tervanel {

// Whether the file is a PNG picture that decodes whole, and its size.
struct PngCheck {
  bool ok = false;
  int width = 0;
  int height = 0;
  std::string error;  // when not ok
};
PngCheck checkPngFile(const std::filesystem::path& file);
// The same for a file's bytes; `error` says what is wrong as it would follow
// a file's name ("is not a PNG file", "does not decode: ...").
PngCheck checkPngBytes(std::string_view bytes);
// The header of a sprite's file alone: its claimed size within
// kLargestSpriteSide a side (png_header.h); nothing is decoded.
PngCheck checkSpriteHeader(const std::filesystem::path& file);
// checkSpriteHeader, then checkPngFile: a file whose header claims more than
// kLargestSpriteSide pixels a side is refused before it is decoded.
PngCheck checkSpriteFile(const std::filesystem::path& file);

// Red, green, blue, alpha of one pixel, 0 … 255.
struct PngPixel {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
};
// One pixel of a PNG file as decoded; none when the file does not decode or
// has no such pixel.
std::optional<PngPixel> pngPixel(const std::filesystem::path& file, int x, int y);

}  // namespace tervanel
