// Scenario scripts: parsed and checked whole against the game's component
// kinds and the shipped content's names, as `tervanel check` and `run` do.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/script.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tervanel;
  using namespace tervanel::fuzz;
  static constexpr std::string_view kOrigin = "fuzz.txt";
  const std::string_view text = textOf(data, size);

  std::vector<std::string> errors;
  const auto script =
      parseScript(kOrigin, text, ScriptContext{gameRegistry(), shippedLibraryInMemory()}, errors);
  for (const std::string& error : errors) {
    if (error.rfind(std::string(kOrigin) + ":", 0) != 0) {
      broken("an error does not name the file: " + error);
    }
  }
  if (!script) {
    if (errors.empty()) broken("a refused script says nothing about why");
    return 0;
  }
  if (!errors.empty()) broken("an accepted script also has errors");
  int previous = 0;
  for (const ScriptLine& line : script->lines) {
    if (line.line <= previous) broken("script lines are out of order");
    previous = line.line;
  }
  return 0;
}
