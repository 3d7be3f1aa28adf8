#include "app/project_layers.h"

#include <nlohmann/json.hpp>

namespace tervanel {

std::optional<std::vector<ProjectLayer>> readProjectLayers(std::string_view json) {
  // Ordered, so that lists of names follow the file.
  const auto doc = nlohmann::ordered_json::parse(json, nullptr, false);
  if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object()) {
    return std::nullopt;
  }
  std::vector<ProjectLayer> layers;
  for (const auto& [name, number] : doc["layers"].items()) {
    if (number.is_number_integer()) layers.push_back(ProjectLayer{name, number.get<int>()});
  }
  return layers;
}

std::string layerText(int number, const std::optional<std::vector<ProjectLayer>>& layers) {
  std::string text = std::to_string(number);
  if (!layers) return text;
  for (const ProjectLayer& layer : *layers) {
    if (layer.number == number) return text + " (" + layer.name + ")";
  }
  return text;
}

}  // namespace tervanel
