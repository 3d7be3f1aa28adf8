// The sprites' nine-slice borders (content/sprites/borders.json): never
// throws, and every border read is whole pixels of at least 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/interface/canvas/nine_slice.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tervanel;
  using namespace tervanel::fuzz;
  std::vector<std::string> errors;
  const SliceBorderTable table = readSliceBorders("borders.json", textOf(data, size), errors);
  for (const auto& [name, borders] : table) {
    if (borders.left < 0 || borders.top < 0 || borders.right < 0 || borders.bottom < 0) {
      broken("a negative border for \"" + name + "\"");
    }
    std::string fault;
    (void)bordersFit(borders, {64, 64}, fault);
  }
  return 0;
}
