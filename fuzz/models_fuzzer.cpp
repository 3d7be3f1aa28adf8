// A model file (content/models/*.glb) as the model loader decodes it: the
// glTF reader's parse, then every index, accessor and count checked before
// use. A decoded model must keep its promises, and every blend of its clips
// must pose every node.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/world/models/model_data.h"
#include "engine/world/models/model_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tervanel;
  using namespace tervanel::fuzz;
  using namespace tervanel::models;
  std::string error;
  const auto model = decodeModel("fuzz.glb", "fuzz", std::span<const unsigned char>(data, size), error);
  if (!model) {
    if (error.rfind("fuzz.glb: /", 0) != 0) broken("a refusal names no pointer: " + error);
    return 0;
  }
  if (!error.empty()) broken("a decoded model with an error: " + error);
  for (std::size_t n = 0; n < model->nodes.size(); ++n) {
    const Node& node = model->nodes[n];
    if (node.parent >= static_cast<int>(n)) broken("a node before its parent");
    if (node.mesh >= static_cast<int>(model->meshes.size())) broken("a node's mesh past the meshes");
  }
  for (const Mesh& mesh : model->meshes) {
    if (mesh.indices.size() % 3 != 0) broken("indices that are not whole triangles");
    for (std::uint32_t i : mesh.indices) {
      if (i >= mesh.vertices.size()) broken("an index past the vertices");
    }
  }
  std::vector<ClipSample> samples;
  for (const Clip& clip : model->clips) {
    for (const Channel& channel : clip.channels) {
      if (channel.node < 0 || channel.node >= static_cast<int>(model->nodes.size())) {
        broken("a channel of no node");
      }
      if (channel.times.empty() || channel.times.size() != channel.values.size()) {
        broken("a channel whose keys and values differ in number");
      }
      if (channel.times.back() > clip.length) broken("a key past its clip's length");
    }
    samples.push_back({&clip, clip.length / 2, 1.0f});
  }
  if (poseNodes(*model, samples).size() != model->nodes.size()) broken("a pose without every node");
  return 0;
}
