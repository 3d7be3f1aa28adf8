/*
 * Reads the size a PNG claims from its opening bytes, decoding nothing. The checks run in a fixed
 * order, and the first that fails returns at once with `ok` still false and its reason in `error`.
 */
#include "engine/interface/canvas/png_header.h"

#include <algorithm>

namespace tervanel {

namespace {

// The caller makes sure four bytes exist from `at`. The unsigned cast keeps bytes of 0x80 and
// above from sign-extending; 00 00 10 00 gives 4096.
std::uint32_t bigEndian(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

}  // namespace

PngHeader readPngHeader(std::string_view bytes) {
  static constexpr std::string_view kSignature{"\x89PNG\r\n\x1a\n", 8};
  PngHeader header;
  if (bytes.size() < kSignature.size() || bytes.substr(0, kSignature.size()) != kSignature) {
    header.error = "not a PNG file";
    return header;
  }
  // Guards the fixed offsets read below.
  if (bytes.size() < kPngHeaderBytes) {
    header.error = "cut short before its header";
    return header;
  }
  if (bigEndian(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") {
    header.error = "its first chunk is not a 13-byte IHDR header";
    return header;
  }
  header.width = bigEndian(bytes, 16);
  header.height = bigEndian(bytes, 20);
  if (header.width == 0 || header.height == 0) {
    header.error = "its header gives a picture of " + std::to_string(header.width) + "x" +
                   std::to_string(header.height) + " pixels";
    return header;
  }
  header.ok = true;
  return header;
}

}  // namespace tervanel
