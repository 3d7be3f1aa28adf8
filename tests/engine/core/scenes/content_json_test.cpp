/*
 * Feeds faulty JSON to the readers of the layer table and the item list, then checks which entries
 * survive and which error lines come out. The layer cases call readLayerTable directly with an
 * error list, while one test asks the runtime for layers and the item cases add an ItemManager, so
 * those two read the log instead. A layer number out of range costs just its own entry, but a
 * layer file that is too deep or holds a number beyond a double yields no layers at all.
 */
#include "engine/core/scenes/content_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime/runtime_fixture.h"
#include "engine/register_kits.h"
#include "game/platform/items.h"

namespace tervanel {
namespace {

// Builds the long paths of the depth cases: repeated("/0", 3) gives "/0/0/0", and zero times gives
// an empty string.
std::string repeated(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

struct LayersCase {
  const char* what;
  std::string text;
  std::vector<std::string> names;   // the layers read, in the file's order
  std::vector<std::string> errors;  // each after "layers.json: "
};

// 4294967300 is 2^32 + 4, so cutting it to 32 bits would turn it into a plausible layer 4; the
// error quotes it whole instead. In the depth case the outer object is level 1 and the array at
// /layers is level 2, so 127 further steps reach level 129, the first one refused.
TEST(LayerTable, OutOfRangeNumbersAreLeftOutAndNamed) {
  const std::vector<LayersCase> cases = {
      {"shipped shape",
       R"({"layers": {"Default": 0, "Water": 4, "UI": 5, "Last": 31}})",
       {"Default", "Water", "UI", "Last"},
       {}},
      {"beyond an unsigned 32-bit wrap",
       R"({"layers": {"Water": 4294967300, "UI": 5}})",
       {"UI"},
       {"/layers/Water: expected a layer number from 0 to 31, found 4294967300"}},
      {"-1 means no layer",
       R"({"layers": {"None": -1}})",
       {},
       {"/layers/None: expected a layer number from 0 to 31, found -1"}},
      {"32 is past the last",
       R"({"layers": {"a/b": 32}})",
       {},
       {"/layers/a~1b: expected a layer number from 0 to 31, found 32"}},
      {"no integer names no layer",
       R"({"layers": {"Odd": "x", "Half": 1.5, "UI": 5}})",
       {"UI"},
       {}},
      {"beyond a double",
       R"({"layers": {"UI": 5, "Far": 1e400}})",
       {},
       {"/layers/Far: the number 1e400 is beyond any usable range"}},
      {"no table",
       R"({"layer": {}})",
       {},
       {"/layers: expected an object of layer names and numbers"}},
      {"too deep",
       R"({"layers": )" + std::string(200, '[') + std::string(200, ']') + "}",
       {},
       {"/layers" + repeated("/0", 127) + ": nested deeper than 128 arrays and objects"}},
  };
  for (const LayersCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> errors;
    LayerTable table;
    // The table is declared outside the macro so that it outlives the checked statement.
    EXPECT_NO_THROW(table = readLayerTable("layers.json", c.text, errors));
    std::vector<std::string> names;
    for (const NamedLayer& layer : table.layers) names.push_back(layer.name);
    EXPECT_EQ(names, c.names);
    std::vector<std::string> expected;
    for (const std::string& e : c.errors) expected.push_back("layers.json: " + e);
    // Comparing the whole list also fails on an unexpected extra line, which is how the entries
    // "x" and 1.5 are shown to be skipped silently.
    EXPECT_EQ(errors, expected);
  }
}

TEST(LayerTable, TheRuntimeLogsAFaultyEntryAndKeepsTheOthers) {
  testing::RuntimeFixture fixture;
  fixture.content.addData("layers", R"({"layers": {"Water": 4294967300, "Triggers": 8}})");
  EXPECT_EQ(fixture.runtime().layerFromName("Triggers"), 8);
  EXPECT_EQ(fixture.runtime().layerFromName("Water"), -1);
  // Both look-ups come before this count, so a count of one means the fault isn't logged again per
  // look-up.
  EXPECT_EQ(fixture.runtime().log().count(
                LogLevel::Error,
                "layers.json: /layers/Water: expected a layer number from 0 to 31, found "
                "4294967300"),
            1u);
}

struct ItemsCase {
  const char* what;
  std::string text;
  std::vector<int> known;           // ids the database then knows
  std::vector<std::string> errors;  // error lines, after "ItemManager: items.json: "
};

TEST(ItemDatabase, AFaultyEntryIsLoggedAndLeftOutWithoutThrowing) {
  // The document in this case is itself the outermost array, level 1, so 128 steps down reach
  // level 129.
  const std::string deep = repeated("/0", 128);
  const std::vector<ItemsCase> cases = {
      // 4294967317 would become 21 ("Arrows") if it were cut to 32 bits.
      {"ids beyond int",
       R"({"items": [{"id": 4294967317, "name": "Wrapped"}, {"id": 21, "name": "Arrows"},
                    {"id": -2147483649, "name": "Low"}, {"id": 2.5, "name": "Half"}]})",
       {21},
       {"/items/0/id: expected an integer from -2147483648 to 2147483647, found 4294967317",
        "/items/2/id: expected an integer from -2147483648 to 2147483647, found -2147483649",
        "/items/3/id: expected an integer, found 2.5"}},
      {"id beyond a double",
       R"({"items": [{"id": 20, "name": "Bow"}, {"id": 1e400, "name": "Far"}]})",
       {},
       {"/items/1/id: the number 1e400 is beyond any usable range"}},
      {"nested too deep",
       std::string(20000, '[') + std::string(20000, ']'),
       {},
       {deep + ": nested deeper than 128 arrays and objects"}},
      {"no item list",
       R"({"things": []})",
       {},
       {R"(/: expected {"items": [{"id": N, "name": TEXT}]})"}},
  };
  for (const ItemsCase& c : cases) {
    SCOPED_TRACE(c.what);
    testing::RuntimeFixture fixture;
    registerItemManager(fixture.registry);
    fixture.content.addData("items", c.text);
    ObjectHandle hero = fixture.runtime().createObject("Hero");
    ComponentHandle handle;
    EXPECT_NO_THROW(handle = fixture.runtime().addComponent(hero, std::make_unique<ItemManager>()));
    const auto& items = static_cast<const ItemManager&>(*handle.get());
    for (int id : c.known) EXPECT_TRUE(items.knowsItem(id)) << id;
    // No case lists id 22, so a database that claims to know whatever it is asked fails here.
    EXPECT_FALSE(items.knowsItem(21 + 1));
    std::vector<std::string> expected;
    for (const std::string& e : c.errors) expected.push_back("ItemManager: items.json: " + e);
    std::vector<std::string> logged;
    for (const LogLine& line : fixture.runtime().log().lines()) logged.push_back(line.text);
    // The full log is compared, so creating the object and adding the component must not log
    // anything else.
    EXPECT_EQ(logged, expected);
  }
}

}  // namespace
}  // namespace tervanel
