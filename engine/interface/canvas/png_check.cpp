/*
 * Checks PNG files at two depths: from the header alone, which is cheap and gives the claimed
 * size, or by decoding every pixel with libpng. The sprite checks put the header and its size
 * limit first, while the general checks go straight to decoding. Decoding yields RGBA bytes in
 * memory, from which a single pixel can also be read. Failures come back as text in the result, or
 * as nullopt for a pixel, not as exceptions of their own.
 */
#include "engine/interface/canvas/png_check.h"

#include <png.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/interface/canvas/png_header.h"

namespace tervanel {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// The file's bytes; false with `error` set when it cannot be read.
bool readBytes(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "no file " + file.string();
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  if (in.bad()) {
    error = "cannot read " + file.string();
    return false;
  }
  return true;
}

// The picture decoded whole as RGBA rows; empty with `error` set (what is
// wrong, without a file's name) when it does not decode.
std::vector<std::uint8_t> decodeRgba(std::string_view bytes, int& width, int& height,
                                     std::string& error) {
  png_image image{};
  // libpng's simplified reader requires the version to be set before the first call.
  image.version = PNG_IMAGE_VERSION;
  std::vector<std::uint8_t> pixels;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = image.message;
    png_image_free(&image);
    return pixels;
  }
  // Set between the begin and finish calls: it makes libpng convert whatever the file holds to
  // four bytes a pixel, and PNG_IMAGE_SIZE below depends on it.
  image.format = PNG_FORMAT_RGBA;
  pixels.resize(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means rows packed without padding, which the index in pngPixel relies on. No
  // background colour is needed because the alpha channel is kept.
  if (pixels.empty() || !png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = pixels.empty() ? std::string("it has no pixels") : std::string(image.message);
    png_image_free(&image);
    // An empty vector is the sign of failure for callers, so partly decoded rows must not be
    // returned.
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
  // A file shorter than a header is cut to the bytes really read, so that the padding zeros are
  // not taken for its content.
  head.resize(static_cast<std::size_t>(in.gcount()));
  const PngHeader header = readPngHeader(head);
  if (!header.ok) {
    check.error = file.string() + ": " + header.error;
    return check;
  }
  // Compared before the casts to int below; one side over the limit is enough to refuse.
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
  // The header goes first because decoding allocates four bytes for each claimed pixel: 20000 x
  // 20000 would take 1.6 GB.
  const PngCheck header = checkSpriteHeader(file);
  if (!header.ok) return header;
  return checkPngFile(file);
}

PngCheck checkPngBytes(std::string_view bytes) {
  PngCheck check;
  // The length is tested first, as the comparison reads eight bytes.
  if (bytes.size() < sizeof kSignature ||
      !std::equal(kSignature, kSignature + sizeof kSignature,
                  reinterpret_cast<const unsigned char*>(bytes.data()))) {
    check.error = "is not a PNG file";
    return check;
  }
  if (decodeRgba(bytes, check.width, check.height, check.error).empty()) {
    check.error = "does not decode: " + check.error;
    check.width = check.height = 0;
    return check;
  }
  check.ok = true;
  return check;
}

PngCheck checkPngFile(const std::filesystem::path& file) {
  PngCheck check;
  std::string bytes;
  if (!readBytes(file, bytes, check.error)) return check;
  check = checkPngBytes(bytes);
  // checkPngBytes words its errors to follow a name, as in "lock.png is not a PNG file".
  if (!check.ok) check.error = file.string() + " " + check.error;
  return check;
}

// Reads and decodes the whole file on each call. An unreadable file, a failed decoding and a
// position outside the picture all give nullopt alike.
std::optional<PngPixel> pngPixel(const std::filesystem::path& file, int x, int y) {
  std::string bytes;
  std::string error;
  if (!readBytes(file, bytes, error)) return std::nullopt;
  int width = 0;
  int height = 0;
  const std::vector<std::uint8_t> pixels = decodeRgba(bytes, width, height, error);
  if (pixels.empty() || x < 0 || y < 0 || x >= width || y >= height) return std::nullopt;
  // In a picture 10 wide, x 3 and y 2 give (2 * 10 + 3) * 4 = 92, the red byte; green, blue and
  // alpha follow it.
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(x)) * 4;
  return PngPixel{pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
}

}  // namespace tervanel
