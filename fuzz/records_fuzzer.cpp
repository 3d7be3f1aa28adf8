// A store's records, as read from its row of the save database: bytes that
// read are exactly what writing the rows back gives, and bytes that do not
// read leave the rows alone.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/store/store_records.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tervanel;
  const std::span<const unsigned char> bytes(data, size);

  std::vector<StoredRow> rows(1, StoredRow{"kept", 1, "tag"});
  std::string problem;
  if (!readRecords(bytes, rows, problem)) {
    if (problem.empty()) fuzz::broken("unreadable records without a reason");
    if (rows.size() != 1 || rows[0].key != "kept") fuzz::broken("a failed read changed the rows");
    return 0;
  }
  RecordWriter writer;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    writer.add(rows[i].key, rows[i].value, bytesOf(rows[i].tag));
  }
  const auto written = writer.bytes();
  if (!std::equal(written.begin(), written.end(), bytes.begin(), bytes.end())) {
    fuzz::broken("rows read do not write back to the same bytes");
  }
  return 0;
}
