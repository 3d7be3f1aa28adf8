#pragma once
// The named layers of the project's settings (content/layers.json), read the
// way the runtime reads them, so that scripts can name layers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervanel {

struct ProjectLayer {
  std::string name;
  int number = 0;
};

// The layers in the file's order; nullopt when the text is not an object
// holding a "layers" object. Entries whose number is not an integer are left
// out, and so are integers outside 0 to 31, which are faults: with `faults`,
// each is added to it, naming the file and the JSON path.
std::optional<std::vector<ProjectLayer>> readProjectLayers(
    std::string_view json, std::vector<std::string>* faults = nullptr);

// "4 (Water)": the number with the first name the layers give it, or the
// number alone.
std::string layerText(int number, const std::optional<std::vector<ProjectLayer>>& layers);

}  // namespace tervanel
