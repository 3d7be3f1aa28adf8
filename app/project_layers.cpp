/*
 * Turns the text of layers.json into a list of names and numbers, and writes a layer number
 * together with its name. The reading itself is left to readLayerTable; layerText then searches
 * the resulting list and falls back to the bare number.
 */
#include "app/project_layers.h"

#include "engine/core/scenes/content_json.h"

namespace tervanel {

std::optional<std::vector<ProjectLayer>> readProjectLayers(std::string_view json,
                                                           std::vector<std::string>* faults) {
  std::vector<std::string> found;
  const LayerTable table = readLayerTable("layers.json", json, found);
  // Handed over before the readable check, so the caller gets the faults even when the result is
  // nullopt.
  if (faults) faults->insert(faults->end(), found.begin(), found.end());
  if (!table.readable) return std::nullopt;
  std::vector<ProjectLayer> layers;
  layers.reserve(table.layers.size());
  for (const NamedLayer& layer : table.layers)
    layers.push_back(ProjectLayer{layer.name, layer.number});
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
