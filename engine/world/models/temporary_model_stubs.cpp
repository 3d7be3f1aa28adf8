// TEMPORARY, until the model loader lands: stand-ins for the model
// functions the 3D view calls, so that the engine links. poseNodes gives the
// rest pose whatever the clips; loadModelFile loads nothing. Delete this
// file when engine/models/ has the real ones.

#include <glm/gtc/matrix_transform.hpp>

#include "engine/world/models/model_data.h"

namespace tervanel::models {

const Clip* ModelData::findClip(std::string_view clipName) const {
  for (const Clip& clip : clips) {
    if (clip.name == clipName) return &clip;
  }
  return nullptr;
}

std::vector<glm::mat4> poseNodes(const ModelData& model, std::span<const ClipSample>) {
  std::vector<glm::mat4> pose(model.nodes.size(), glm::mat4(1.0f));
  for (std::size_t i = 0; i < model.nodes.size(); ++i) {
    const Node& n = model.nodes[i];
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), n.translation) *
                            glm::mat4_cast(n.rotation) * glm::scale(glm::mat4(1.0f), n.scale);
    pose[i] = n.parent >= 0 && static_cast<std::size_t>(n.parent) < i
                  ? pose[static_cast<std::size_t>(n.parent)] * local
                  : local;
  }
  return pose;
}

std::optional<ModelData> loadModelFile(const std::string& path, std::string& error) {
  error = path + ": model files cannot be read yet";
  return std::nullopt;
}

}  // namespace tervanel::models
