// The localized texts (content/localization.json): every fault is a line and
// what is read holds only languages the game has and texts in them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/interface/localization/localization_table.h"
#include "fuzz/fuzz_support.h"
#include "game/platform/localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tervanel;
  using namespace tervanel::fuzz;
  std::vector<std::string> errors;
  const LocalizationTable table = readLocalizationTable("localization.json", textOf(data, size), errors);
  for (const std::string& error : errors) {
    if (error.rfind("localization.json: /", 0) != 0) broken("a fault does not name its place: " + error);
  }
  for (const auto& [id, values] : table.texts) {
    for (const auto& [language, text] : values) {
      if (!table.languages.empty() &&
          std::find(table.languages.begin(), table.languages.end(), language) ==
              table.languages.end()) {
        broken("a text of \"" + id + "\" is in a language the file does not list");
      }
    }
  }
  return 0;
}
