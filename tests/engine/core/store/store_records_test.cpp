// The byte layout of a store's row: what is written reads back exactly, and
// bytes cut short anywhere are refused whole.

#include "engine/core/store/store_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace tervanel {
namespace {

// The rows cover the extremes: a 32-byte tag, an empty key, no tag, the smallest and largest
// values, a key outside ASCII, and zero bytes in a key and a tag. Those with zero bytes are built
// with an explicit length, 10 and 2, since a plain literal would end at the first zero.
const std::vector<StoredRow> kRows = {
    {"CurrentMoney", 1200, std::string(32, '\x5a')},
    {"", std::numeric_limits<std::int32_t>::min(), ""},
    {std::string("Kilic\0Acik", 10), -1, std::string("\x00\xff", 2)},
    {"SatınAl", std::numeric_limits<std::int32_t>::max(), ""},
};

std::vector<unsigned char> encode(const std::vector<StoredRow>& rows) {
  RecordWriter writer;
  for (const StoredRow& row : rows) {
    writer.add(row.key, row.value, bytesOf(row.tag));
  }
  return {writer.bytes().begin(), writer.bytes().end()};
}

TEST(StoreRecords, ReadBackExactlyAsWritten) {
  const std::vector<unsigned char> bytes = encode(kRows);
  std::vector<StoredRow> rows;
  std::string problem;
  ASSERT_TRUE(readRecords(bytes, rows, problem)) << problem;
  // ASSERT, because the loop below indexes kRows by the size of `rows`.
  ASSERT_EQ(rows.size(), kRows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].key, kRows[i].key) << i;
    EXPECT_EQ(rows[i].value, kRows[i].value) << i;
    EXPECT_EQ(rows[i].tag, kRows[i].tag) << i;
  }
  rows.clear();
  EXPECT_TRUE(readRecords({}, rows, problem)) << "an empty store";
  EXPECT_TRUE(rows.empty());
}

TEST(StoreRecords, LittleEndianFieldsOneAfterAnother) {
  RecordWriter writer;
  writer.add("ab", 0x01020304, std::vector<unsigned char>{0xee});
  // A four-byte key length, the key, a four-byte value, a four-byte tag length and the tag: 4 + 2
  // + 4 + 4 + 1 = 15 bytes.
  const std::vector<unsigned char> expected = {2,    0,    0, 0, 'a', 'b', 0x04, 0x03,
                                               0x02, 0x01, 1, 0, 0,   0,   0xee};
  EXPECT_EQ(std::vector<unsigned char>(writer.bytes().begin(), writer.bytes().end()), expected);
}

TEST(StoreRecords, BytesCutShortAnywhereAreRefusedWhole) {
  const std::vector<unsigned char> bytes = encode(kRows);
  // A cut between two records leaves a valid, shorter store.
  std::vector<std::size_t> boundaries = {0};
  for (const StoredRow& row : kRows) {
    // 12 is the three four-byte fields of a record. The first row ends at 12 + 12 + 32 = 56, the
    // second, with an empty key and tag, at 68.
    boundaries.push_back(boundaries.back() + 12 + row.key.size() + row.tag.size());
  }
  ASSERT_EQ(boundaries.back(), bytes.size());
  for (std::size_t size = 0; size <= bytes.size(); ++size) {
    SCOPED_TRACE(size);
    // Starts with one row already in place, to show that reading appends and that a refusal leaves
    // earlier rows alone.
    std::vector<StoredRow> rows = {{"kept", 1, ""}};
    std::string problem;
    const bool read = readRecords(std::span(bytes.data(), size), rows, problem);
    const auto boundary = std::find(boundaries.begin(), boundaries.end(), size);
    if (boundary != boundaries.end()) {
      EXPECT_TRUE(read) << problem;
      // The boundary's index is the number of whole records before the cut: a size of 56 is
      // boundary 1, so one row joins the one already there.
      EXPECT_EQ(rows.size(), 1u + static_cast<std::size_t>(boundary - boundaries.begin()));
    } else {
      EXPECT_FALSE(read);
      EXPECT_EQ(rows.size(), 1u) << "nothing appended";
      // The last boundary not beyond the cut is where the broken record starts. At size 60 that is
      // 56, boundary 1, so the message must name record 2 at byte 56.
      const auto record = std::upper_bound(boundaries.begin(), boundaries.end(), size) - 1;
      EXPECT_EQ(problem, "record " + std::to_string(record - boundaries.begin() + 1) + " at byte " +
                             std::to_string(*record) + " is cut short");
    }
  }
}

}  // namespace
}  // namespace tervanel
