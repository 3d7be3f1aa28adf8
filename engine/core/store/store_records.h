#pragma once
// The bytes a store keeps in its one row of the save database: every value
// of the store, one record after another, each
//   key length (u32, little-endian), key bytes,
//   value (i32, little-endian),
//   tag length (u32, little-endian), tag bytes (empty in the plain store).
// A whole store in one row makes a save one statement per store instead of
// one per key, which is most of a save's CPU time. Each row also carries a
// checksum of its bytes, so damage to a row is found when it is read.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tervanel {

// A value as found on disk, before the container checks it.
struct StoredRow {
  std::string key;
  std::int32_t value = 0;
  std::string tag;  // raw bytes; protected rows only
};

// Raw bytes kept in a string (as StoredRow::tag keeps them), for add().
inline std::span<const unsigned char> bytesOf(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

class RecordWriter {
 public:
  void clear() { bytes_.clear(); }
  void add(std::string_view key, std::int32_t value, std::span<const unsigned char> tag = {});
  std::span<const unsigned char> bytes() const { return bytes_; }

 private:
  std::vector<unsigned char> bytes_;  // kept between uses for its capacity
};

inline constexpr std::size_t kRowChecksumBytes = 8;
using RowChecksum = std::array<unsigned char, kRowChecksumBytes>;

// A 64-bit hash (SipHash under a fixed, public key) over a store's row: its
// store name, its key check (empty for the plain store) and its records. It
// finds damage (a flipped bit, bytes cut short), not tampering: anyone can
// recompute it, which is why protected values carry keyed tags as well.
RowChecksum rowChecksum(std::string_view store, std::span<const unsigned char> keyCheck,
                        std::span<const unsigned char> records);
bool checksumMatches(std::string_view store, std::span<const unsigned char> keyCheck,
                     std::span<const unsigned char> records, std::span<const unsigned char> stored);

// Appends the records in `bytes` to `rows`; false with `problem` saying where
// the bytes stop making sense (nothing is appended then).
bool readRecords(std::span<const unsigned char> bytes, std::vector<StoredRow>& rows,
                 std::string& problem);

}  // namespace tervanel
