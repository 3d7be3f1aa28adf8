/*
 * Checks a WAV file's layout and reads its sample format. readWavFile tests the size on disk,
 * loads the bytes and hands them to readWavHeader, which walks the chunks until it has a valid
 * format chunk and then a data chunk. The first broken rule ends the walk with a message, and a
 * header is ok only once its data chunk has passed.
 */
#include "engine/world/audio/wav_header.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace tervanel {

namespace {

std::uint32_t littleEndian(std::string_view bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;) {
    // Goes from the last byte to the first, so the hex bytes 44 AC give AC44, or 44100. The
    // unsigned cast keeps bytes from hex 80 up from being sign-extended. The caller must make sure
    // the bytes exist, as [] does not check.
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  }
  return value;
}

// Starts from a fresh header, so fields read before the fault are dropped and ok stays false.
WavHeader fault(std::string text) {
  WavHeader header;
  header.error = std::move(text);
  return header;
}

}  // namespace

WavHeader readWavHeader(std::string_view file) {
  if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE") {
    return fault("not a WAV file (no RIFF WAVE header)");
  }
  WavHeader header;
  bool haveFormat = false;
  // Chunks follow the 12-byte RIFF header, each an id, a size and its bytes
  // padded to an even length.
  std::size_t at = 12;
  while (at + 8 <= file.size()) {
    const std::string_view id = file.substr(at, 4);
    const std::uint32_t size = littleEndian(file, at + 4, 4);
    const std::size_t body = at + 8;
    const std::string where = "chunk \"" + std::string(id) + "\" at byte " + std::to_string(at);
    // The loop condition keeps body within the file, so the subtraction can't wrap, whereas body +
    // size could where size_t has 32 bits.
    if (size > file.size() - body) {
      return fault(where + " claims " + std::to_string(size) + " bytes; the file has " +
                   std::to_string(file.size() - body) + " after its header");
    }
    if (id == "fmt ") {
      if (size < 16) return fault(where + ": a format chunk needs 16 bytes, has " + std::to_string(size));
      header.format = static_cast<int>(littleEndian(file, body, 2));
      header.channels = static_cast<int>(littleEndian(file, body + 2, 2));
      // A rate beyond the int range turns negative in the cast and is refused by the range test
      // below.
      header.rate = static_cast<int>(littleEndian(file, body + 4, 4));
      header.bits = static_cast<int>(littleEndian(file, body + 14, 2));
      if (header.format != 1 && header.format != 3) {
        return fault(where + ": sample format " + std::to_string(header.format) +
                     ", expected 1 (integers) or 3 (floats)");
      }
      if (header.channels < 1 || header.channels > kMostChannels) {
        return fault(where + ": " + std::to_string(header.channels) +
                     " channels, expected 1 to " + std::to_string(kMostChannels));
      }
      if (header.rate < kLowestRate || header.rate > kHighestRate) {
        return fault(where + ": " + std::to_string(header.rate) + " samples a second, expected " +
                     std::to_string(kLowestRate) + " to " + std::to_string(kHighestRate));
      }
      const bool integerBits = header.format == 1 &&
                               (header.bits == 8 || header.bits == 16 || header.bits == 24 ||
                                header.bits == 32);
      const bool floatBits = header.format == 3 && (header.bits == 32 || header.bits == 64);
      if (!integerBits && !floatBits) {
        return fault(where + ": " + std::to_string(header.bits) + " bits a sample, expected " +
                     (header.format == 1 ? "8, 16, 24 or 32" : "32 or 64"));
      }
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return fault(where + ": samples before the format chunk");
      // Neither factor can be 0 after the format checks, so the remainder below is defined. Two
      // channels of 16 bits make 4-byte frames, and 10 bytes of data would be refused.
      const std::uint32_t frame =
          static_cast<std::uint32_t>(header.channels) * static_cast<std::uint32_t>(header.bits / 8);
      if (size % frame != 0) {
        return fault(where + ": " + std::to_string(size) + " bytes is not a whole number of " +
                     std::to_string(frame) + "-byte sample frames");
      }
      header.dataBytes = size;
      header.ok = true;
      return header;
    }
    // A 5-byte chunk takes 6. If the file lacks its last padding byte, at lands one past the end
    // and the loop stops.
    at = body + size + (size & 1);
  }
  return fault(haveFormat ? "no data chunk" : "no format chunk");
}

bool readWavFile(const std::filesystem::path& file, std::string& bytes, std::string& fault) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    fault = "cannot be read: " + ec.message();
    return false;
  }
  // Tested before reading, so a file found too large is not loaded.
  if (size > kLargestSoundFile) {
    fault = std::to_string(size) + " bytes, more than the largest sound (" +
            std::to_string(kLargestSoundFile) + ")";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that failed to open is neither good nor at its end, so it is caught here.
  if (!in.good() && !in.eof()) {
    fault = "cannot be read";
    return false;
  }
  const WavHeader header = readWavHeader(bytes);
  if (!header.ok) fault = header.error;
  return header.ok;
}

}  // namespace tervanel
