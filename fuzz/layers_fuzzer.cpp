// The project's layer names (content/layers.json), read twice: by the
// scenario parser (readProjectLayers) and by the runtime (layerFromName).
// Both must give a name the same number, or an "expect layer" line would
// check something other than what the game does.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/project_layers.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tervanel;
  using namespace tervanel::fuzz;
  const std::string text(textOf(data, size));
  const auto layers = readProjectLayers(text);

  ContentLibrary content = shippedLibraryInMemory();
  content.addData("layers", text);
  Sandbox sandbox(content);
  Runtime& runtime = sandbox.runtime();
  if (!layers) {
    (void)runtime.layerFromName("Water");
    return 0;
  }
  for (const ProjectLayer& layer : *layers) {
    const std::string shown = layerText(layer.number, layers);
    if (shown.rfind(std::to_string(layer.number), 0) != 0) {
      broken("a layer's text does not start with its number: " + shown);
    }
    if (runtime.layerFromName(layer.name) != layer.number) {
      broken("the runtime and the scenario parser give layer \"" + layer.name +
             "\" different numbers");
    }
  }
  return 0;
}
