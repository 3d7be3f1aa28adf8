/*
 * Turns a store's values into one run of bytes and back, and computes the checksum kept beside
 * them. RecordWriter appends records; readRecords walks the same layout through Reader, which
 * refuses to step past the end. The checksum is a separate step: readRecords does not look at it,
 * and notices only lengths that do not fit, not a changed value.
 */
#include "engine/core/store/store_records.h"

#include <sodium.h>

#include <algorithm>
#include <cassert>
#include <limits>

namespace tervanel {
namespace {

// Lowest byte first on any machine: 0x01020304 is written as 04 03 02 01. Returns the place for
// the next field.
unsigned char* putU32(unsigned char* out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) *out++ = static_cast<unsigned char>(v >> shift);
  return out;
}

// Keeps at_ no larger than the size, so the subtraction in each bounds check cannot wrap, even for
// a length of 4294967295. A failed read does not move at_.
class Reader {
 public:
  explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  bool atEnd() const { return at_ == bytes_.size(); }
  std::size_t offset() const { return at_; }

  bool u32(std::uint32_t& out) {
    if (bytes_.size() - at_ < 4) return false;
    out = 0;
    // Widened before the shift: a byte would become an int, and 0x80 shifted by 24 does not fit
    // one.
    for (int i = 0; i < 4; ++i) out |= std::uint32_t{bytes_[at_ + i]} << (8 * i);
    at_ += 4;
    return true;
  }
  bool text(std::uint32_t size, std::string& out) {
    if (bytes_.size() - at_ < size) return false;
    out.assign(reinterpret_cast<const char*>(bytes_.data() + at_), size);
    at_ += size;
    return true;
  }

 private:
  std::span<const unsigned char> bytes_;
  std::size_t at_ = 0;
};

void putU64(std::vector<unsigned char>& out, std::uint64_t v) {
  for (int shift = 0; shift < 64; shift += 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// The length in front keeps neighbours apart: "ab" then "c" must not hash like "a" then "bc".
void putPart(std::vector<unsigned char>& out, std::span<const unsigned char> bytes) {
  putU64(out, bytes.size());
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// Public: the checksum guards against damage only.
constexpr unsigned char kChecksumKey[crypto_shorthash_KEYBYTES] = {
    't', 'e', 'r', 'v', 'a', 'n', 'e', 'l', ' ', 's', 't', 'o', 'r', 'e', ' ', '2'};

}  // namespace

RowChecksum rowChecksum(std::string_view store, std::span<const unsigned char> keyCheck,
                        std::span<const unsigned char> records) {
  static_assert(kRowChecksumBytes == crypto_shorthash_BYTES);
  // The records are hashed where they lie; their hash and the row's other
  // parts, each with its length, make the small input of the final hash.
  RowChecksum recordsHash;
  crypto_shorthash(recordsHash.data(), records.data(), records.size(), kChecksumKey);
  std::vector<unsigned char> parts;
  // Three 8-byte lengths plus the parts: 24 + 5 + 0 + 8 = 37 bytes for the plain store.
  parts.reserve(3 * 8 + store.size() + keyCheck.size() + recordsHash.size());
  putPart(parts, bytesOf(store));
  putPart(parts, keyCheck);
  putU64(parts, records.size());
  parts.insert(parts.end(), recordsHash.begin(), recordsHash.end());
  RowChecksum out;
  crypto_shorthash(out.data(), parts.data(), parts.size(), kChecksumKey);
  return out;
}

bool checksumMatches(std::string_view store, std::span<const unsigned char> keyCheck,
                     std::span<const unsigned char> records,
                     std::span<const unsigned char> stored) {
  // std::equal reads as many bytes as `expected` has, so a shorter `stored` must be turned away
  // first.
  if (stored.size() != kRowChecksumBytes) return false;
  const RowChecksum expected = rowChecksum(store, keyCheck, records);
  return std::equal(expected.begin(), expected.end(), stored.begin());
}

void RecordWriter::add(std::string_view key, std::int32_t value,
                       std::span<const unsigned char> tag) {
  assert(key.size() <= std::numeric_limits<std::uint32_t>::max());
  const std::size_t start = bytes_.size();
  // 12 is the three 4-byte fields: key "gold" without a tag takes 16 bytes. The pointer is taken
  // after the resize, which may move the buffer.
  bytes_.resize(start + 12 + key.size() + tag.size());
  unsigned char* out = putU32(bytes_.data() + start, static_cast<std::uint32_t>(key.size()));
  out = std::copy(key.begin(), key.end(), out);
  out = putU32(out, static_cast<std::uint32_t>(value));
  out = putU32(out, static_cast<std::uint32_t>(tag.size()));
  std::copy(tag.begin(), tag.end(), out);
}

bool readRecords(std::span<const unsigned char> bytes, std::vector<StoredRow>& rows,
                 std::string& problem) {
  Reader in(bytes);
  // Gathered apart, so that a bad record leaves `rows` untouched. Empty input is a valid store
  // with no records.
  std::vector<StoredRow> read;
  while (!in.atEnd()) {
    const std::size_t start = in.offset();
    StoredRow row;
    std::uint32_t keySize = 0;
    std::uint32_t value = 0;
    std::uint32_t tagSize = 0;
    if (!in.u32(keySize) || !in.text(keySize, row.key) || !in.u32(value) || !in.u32(tagSize) ||
        !in.text(tagSize, row.tag)) {
      // Records count from 1 and bytes from 0: after one 16-byte record, a broken second is
      // "record 2 at byte 16".
      problem = "record " + std::to_string(read.size() + 1) + " at byte " + std::to_string(start) +
                " is cut short";
      return false;
    }
    row.value = static_cast<std::int32_t>(value);  // two's complement, as written
    read.push_back(std::move(row));
  }
  rows.insert(rows.end(), std::make_move_iterator(read.begin()),
              std::make_move_iterator(read.end()));
  return true;
}

}  // namespace tervanel
