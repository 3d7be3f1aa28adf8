/*
 * Encodes 32-bit pixel rows as an RGBA PNG on an open stream. Each row is unpacked and filtered by
 * `filterRow`, fed to one running zlib stream, and sent out as IDAT chunks whenever compressed
 * bytes are ready, so only a few row buffers and one output buffer are held. The signature and
 * IHDR go before the first row and IEND after the compressed stream is finished. A failed write is
 * remembered by `PngFile`, which stops everything after it.
 */
#include "engine/interface/canvas/png_writer.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

namespace tervanel {

namespace {

// Compressed data is written in chunks of at most this many bytes.
constexpr std::size_t kChunkBytes = 1 << 20;

void putBigEndian(std::uint8_t* to, std::uint32_t value) {
  to[0] = static_cast<std::uint8_t>(value >> 24);
  to[1] = static_cast<std::uint8_t>(value >> 16);
  to[2] = static_cast<std::uint8_t>(value >> 8);
  to[3] = static_cast<std::uint8_t>(value);
}

// Borrows the stream and never closes it. The first short write clears `ok_` for good, and later
// writes do nothing, so callers may ignore single results and test `ok()` at the end.
class PngFile {
 public:
  explicit PngFile(std::FILE* file) : file_(file) {}

  bool write(const void* data, std::size_t size) {
    ok_ = ok_ && std::fwrite(data, 1, size, file_) == size;
    return ok_;
  }
  // One chunk: its length, type and data, and the CRC of type and data.
  bool chunk(const char type[4], const std::uint8_t* data, std::size_t size) {
    // The length goes in front but stays outside the CRC, which therefore starts at `head + 4`.
    std::uint8_t head[8];
    putBigEndian(head, static_cast<std::uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0L, head + 4, 4);
    // An empty chunk such as IEND passes a null pointer, for which zlib's crc32 returns its
    // starting value and would lose the CRC of the type.
    if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
    std::uint8_t tail[4];
    putBigEndian(tail, static_cast<std::uint32_t>(crc));
    return write(head, 8) && (size == 0 || write(data, size)) && write(tail, 4);
  }
  bool ok() const { return ok_; }

 private:
  std::FILE* file_;
  bool ok_ = true;
};

// A row's RGBA bytes from the pixels, and the row filtered for compression
// by the filter of the two (Sub, Up) whose output sums smallest, as signed
// bytes: flat runs and repeated rows become zeros.
void filterRow(const std::uint32_t* pixels, int width, std::vector<std::uint8_t>& rgba,
               const std::vector<std::uint8_t>& above, bool first, std::vector<std::uint8_t>& out) {
  // `rgba` and `above` need this many bytes and `out` one more, for the filter number in front.
  const std::size_t bytes = static_cast<std::size_t>(width) * 4;
  for (int x = 0; x < width; ++x) {
    const std::uint32_t p = pixels[x];
    std::uint8_t* at = &rgba[static_cast<std::size_t>(x) * 4];
    // A pixel of 0xFF102030 is stored as 10 20 30 FF.
    at[0] = static_cast<std::uint8_t>(p >> 16);
    at[1] = static_cast<std::uint8_t>(p >> 8);
    at[2] = static_cast<std::uint8_t>(p);
    at[3] = static_cast<std::uint8_t>(p >> 24);
  }
  // Distance from zero of the byte read as signed: 1 costs 1, and 255, which stands for -1, also
  // costs 1.
  const auto cost = [](std::uint8_t value) { return value < 128 ? value : 256 - value; };
  std::size_t subCost = 0, upCost = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    subCost += cost(static_cast<std::uint8_t>(rgba[i] - (i >= 4 ? rgba[i - 4] : 0)));
    if (!first) upCost += cost(static_cast<std::uint8_t>(rgba[i] - above[i]));
  }
  // The first row has no row above and takes Sub; a tie goes to Sub as well.
  const bool up = !first && upCost < subCost;
  // PNG numbers the filters 1 for Sub and 2 for Up.
  out[0] = up ? 2 : 1;
  for (std::size_t i = 0; i < bytes; ++i) {
    // The byte one pixel back is four bytes back, so the first pixel of a Sub row is stored
    // unchanged. The subtraction wraps modulo 256, which a decoder undoes by adding.
    const std::uint8_t before = up ? above[i] : (i >= 4 ? rgba[i - 4] : 0);
    out[i + 1] = static_cast<std::uint8_t>(rgba[i] - before);
  }
}

}  // namespace

bool writePng(std::FILE* stream, const PngRows& rows, std::string& error) {
  const auto fail = [&](const std::string& why) {
    error = why;
    return false;
  };
  if (rows.width < 1 || rows.height < 1 || !rows.pixels) return fail("the picture has no pixels");
  errno = 0;  // a failed write sets it
  PngFile png(stream);

  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::uint8_t header[13] = {};
  putBigEndian(header, static_cast<std::uint32_t>(rows.width));
  putBigEndian(header + 4, static_cast<std::uint32_t>(rows.height));
  header[8] = 8;  // bits a channel
  header[9] = 6;  // red, green, blue and alpha
  png.write(kSignature, sizeof kSignature);
  png.chunk("IHDR", header, sizeof header);

  z_stream zip{};
  if (deflateInit(&zip, Z_DEFAULT_COMPRESSION) != Z_OK) return fail("zlib cannot start");
  const std::size_t bytes = static_cast<std::size_t>(rows.width) * 4;
  std::vector<std::uint8_t> rgba(bytes), above(bytes), filtered(bytes + 1);
  std::vector<std::uint8_t> compressed(kChunkBytes);
  const auto drain = [&](int flush) {
    int status = Z_OK;
    // A full output buffer means deflate may hold more, so it is called again until it leaves
    // room. By then the row's input is used up and `filtered` can be refilled.
    do {
      zip.next_out = compressed.data();
      zip.avail_out = static_cast<uInt>(compressed.size());
      status = deflate(&zip, flush);
      const std::size_t made = compressed.size() - zip.avail_out;
      if (made > 0) png.chunk("IDAT", compressed.data(), made);
    } while (png.ok() && zip.avail_out == 0 && status != Z_STREAM_END);
    return png.ok() && status != Z_STREAM_ERROR;
  };
  bool ok = png.ok();
  for (int y = 0; y < rows.height && ok; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        rows.pixels + static_cast<std::ptrdiff_t>(y) * rows.pitch);
    filterRow(row, rows.width, rgba, above, y == 0, filtered);
    // The row just filtered becomes `above` for the next one, and the older buffer is overwritten
    // by it.
    std::swap(rgba, above);
    zip.next_in = filtered.data();
    zip.avail_in = static_cast<uInt>(filtered.size());
    ok = drain(Z_NO_FLUSH);
  }
  // Ends the zlib stream, which must be complete before IEND is written.
  ok = ok && drain(Z_FINISH);
  deflateEnd(&zip);
  // Flushing brings out errors that buffered writes have not shown yet.
  ok = ok && png.chunk("IEND", nullptr, 0) && std::fflush(stream) == 0;
  // A failure that left errno at 0 is reported as an input/output error.
  if (!ok) return fail(std::system_category().message(errno != 0 ? errno : EIO));
  return true;
}

}  // namespace tervanel
