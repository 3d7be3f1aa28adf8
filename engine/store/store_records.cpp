/*
 * Packs a store's rows into one flat byte string, reads them back, and computes a checksum over
 * such a string. RecordWriter appends each record as key size, key, value, tag size and tag, and
 * readRecords walks the same order until the bytes run out. No marker or count separates the
 * fields, so writer and reader must change together.
 */
#include "engine/store/store_records.h"

#include <sodium.h>

#include <algorithm>
#include <cassert>
#include <limits>

namespace tervanel {
namespace {

// Low byte first whatever the machine's byte order: 258 goes out as 2, 1, 0, 0, and Reader::u32
// rebuilds it the same way.
void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

// at_ stays at or below the size, so the subtraction in the bounds checks cannot wrap. A failed
// read does not move it.
class Reader {
 public:
  explicit Reader(std::span<const unsigned char> bytes) : bytes_(bytes) {}
  bool atEnd() const { return at_ == bytes_.size(); }
  std::size_t offset() const { return at_; }

  bool u32(std::uint32_t& out) {
    if (bytes_.size() - at_ < 4) return false;
    out = 0;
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

// Lengths go in as fixed 8-byte fields, so no two rows feed the same bytes.
void hashPart(crypto_generichash_state& state, std::span<const unsigned char> bytes) {
  unsigned char length[8];
  auto n = static_cast<std::uint64_t>(bytes.size());
  for (unsigned char& b : length) {
    b = static_cast<unsigned char>(n & 0xffu);
    n >>= 8;
  }
  crypto_generichash_update(&state, length, sizeof length);
  crypto_generichash_update(&state, bytes.data(), bytes.size());
}

}  // namespace

RowChecksum rowChecksum(std::string_view store, std::span<const unsigned char> keyCheck,
                        std::span<const unsigned char> records) {
  static_assert(kRowChecksumBytes >= crypto_generichash_BYTES_MIN);
  crypto_generichash_state state;
  // The digest length is an input of the hash, so it must equal the length given to final.
  crypto_generichash_init(&state, nullptr, 0, kRowChecksumBytes);
  hashPart(state, bytesOf(store));
  hashPart(state, keyCheck);
  hashPart(state, records);
  RowChecksum out;
  crypto_generichash_final(&state, out.data(), out.size());
  return out;
}

bool checksumMatches(std::string_view store, std::span<const unsigned char> keyCheck,
                     std::span<const unsigned char> records,
                     std::span<const unsigned char> stored) {
  // std::equal reads as many stored bytes as expected holds, so a shorter value has to be refused
  // first.
  if (stored.size() != kRowChecksumBytes) return false;
  const RowChecksum expected = rowChecksum(store, keyCheck, records);
  return std::equal(expected.begin(), expected.end(), stored.begin());
}

// Key "gold" with value 5 and no tag takes 16 bytes: size 4, the four letters, the value, and a
// tag size of 0.
void RecordWriter::add(std::string_view key, std::int32_t value,
                       std::span<const unsigned char> tag) {
  assert(key.size() <= std::numeric_limits<std::uint32_t>::max());
  putU32(bytes_, static_cast<std::uint32_t>(key.size()));
  bytes_.insert(bytes_.end(), key.begin(), key.end());
  putU32(bytes_, static_cast<std::uint32_t>(value));
  putU32(bytes_, static_cast<std::uint32_t>(tag.size()));
  bytes_.insert(bytes_.end(), tag.begin(), tag.end());
}

// Records gather in a local list and reach rows only once all have parsed, so a failure leaves
// rows unchanged. Empty input succeeds with no records.
bool readRecords(std::span<const unsigned char> bytes, std::vector<StoredRow>& rows,
                 std::string& problem) {
  Reader in(bytes);
  std::vector<StoredRow> read;
  while (!in.atEnd()) {
    const std::size_t start = in.offset();
    StoredRow row;
    std::uint32_t keySize = 0;
    std::uint32_t value = 0;
    std::uint32_t tagSize = 0;
    if (!in.u32(keySize) || !in.text(keySize, row.key) || !in.u32(value) || !in.u32(tagSize) ||
        !in.text(tagSize, row.tag)) {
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
