// The item database (content/items.json): loaded by an ItemManager as a
// scene brings it up, then asked for items, granted and equipped.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/scenes/scene_file.h"
#include "fuzz/fuzz_support.h"
#include "game/platform/items.h"

namespace tervanel::fuzz {
namespace {

// Parsed once and reused for every input. The text is fixed, so a parse failure can't be blamed on
// the fuzzed bytes and stops the run.
const SceneDescription& itemScene() {
  static const SceneDescription scene = [] {
    std::vector<std::string> errors;
    auto parsed = parseSceneFile(
        "items-scene",
        R"({"objects": [{"name": "Items", "components": [{"kind": "ItemManager"}]}]})",
        gameRegistry(), errors);
    if (!parsed) broken("the item scene does not parse");
    return std::move(*parsed);
  }();
  return scene;
}

}  // namespace
}  // namespace tervanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tervanel;
  using namespace tervanel::fuzz;
  // The shared library is copied so that replacing the items does not carry over to the next
  // input.
  ContentLibrary content = shippedLibraryInMemory();
  content.addData("items", std::string(textOf(data, size)));
  Sandbox sandbox(content);
  Runtime& runtime = sandbox.runtime();
  runtime.activateScene("Items", itemScene());

  auto items = runtime.findFirstComponent(typeid(ItemManager));
  auto* manager = dynamic_cast<ItemManager*>(items.get());
  if (!manager) broken("the ItemManager did not come up");
  // Ids the fuzzed database does not know are skipped. The low bit picks area 0 or 1: 20 gives 0,
  // while 21 and -1 give 1.
  for (int id : {-1, 0, 1, 20, 21, 23, 29, 2147483647}) {
    if (!manager->knowsItem(id)) continue;
    manager->GrantItem(ItemRequest{id, 2, true, true, id & 1}, true);
    // Exactly 2 can be expected because the sandbox is new for each input and no id is granted
    // twice.
    if (manager->amountOwned(id) != 2) broken("a granted item is not owned");
    manager->UnequipArea(id & 1, true);
  }
  return 0;
}
