#include "engine/interface/canvas/png_check.h"

#include <png.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/interface/canvas/png_header.h"

namespace tervanel {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The file decoded whole as RGBA rows; empty with `error` set when it does
// not decode.
std::vector<std::uint8_t> decodeRgba(const std::filesystem::path& file, int& width, int& height,
                                     std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint8_t> pixels;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    error = file.string() + " does not decode: " + image.message;
    png_image_free(&image);
    return pixels;
  }
  image.format = PNG_FORMAT_RGBA;
  pixels.resize(PNG_IMAGE_SIZE(image));
  if (pixels.empty() || !png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = file.string() + " does not decode: " +
            (pixels.empty() ? std::string("it has no pixels") : std::string(image.message));
    png_image_free(&image);
    pixels.clear();
    return pixels;
  }
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  png_image_free(&image);
  return pixels;
}

}  // namespace

PngCheck checkSpriteHeader(const std::filesystem::path& file) {
  PngCheck check;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    check.error = "no file " + file.string();
    return check;
  }
  std::string head(kPngHeaderBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  const PngHeader header = readPngHeader(head);
  if (!header.ok) {
    check.error = file.string() + ": " + header.error;
    return check;
  }
  if (header.width > kLargestSpriteSide || header.height > kLargestSpriteSide) {
    check.error = file.string() + ": its header claims " + std::to_string(header.width) + "x" +
                  std::to_string(header.height) + " pixels, more than the largest sprite (" +
                  std::to_string(kLargestSpriteSide) + "x" + std::to_string(kLargestSpriteSide) +
                  "); not decoded";
    return check;
  }
  check.ok = true;
  check.width = static_cast<int>(header.width);
  check.height = static_cast<int>(header.height);
  return check;
}

PngCheck checkSpriteFile(const std::filesystem::path& file) {
  const PngCheck header = checkSpriteHeader(file);
  if (!header.ok) return header;
  return checkPngFile(file);
}

PngCheck checkPngFile(const std::filesystem::path& file) {
  PngCheck check;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    check.error = "no file " + file.string();
    return check;
  }
  unsigned char head[8] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  if (in.gcount() != sizeof head || !std::equal(head, head + 8, kSignature)) {
    check.error = file.string() + " is not a PNG file";
    return check;
  }
  in.close();
  if (decodeRgba(file, check.width, check.height, check.error).empty()) return check;
  check.ok = true;
  return check;
}

std::optional<PngPixel> pngPixel(const std::filesystem::path& file, int x, int y) {
  int width = 0;
  int height = 0;
  std::string error;
  const std::vector<std::uint8_t> pixels = decodeRgba(file, width, height, error);
  if (pixels.empty() || x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) * 4;
  return PngPixel{pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

}  // namespace tervanel
