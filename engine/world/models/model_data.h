#pragma once
// A model as the renderer takes it: meshes of coloured triangles hung on a
// tree of nodes, and clips that move the nodes over time. Decoded from the
// glTF binary files in content/models/ by the model loader; nothing here
// knows about GL.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tervanel::models {

struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};
  glm::vec4 color{1.0f};  // linear RGBA, multiplied by the mesh's base colour
};

struct Mesh {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles
  glm::vec4 baseColor{1.0f};
  glm::vec3 emissive{0.0f};
};

struct Node {
  std::string name;
  int parent = -1;  // index into ModelData::nodes, -1 for a root
  glm::vec3 translation{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  int mesh = -1;  // index into ModelData::meshes, -1 for none
};

enum class ChannelPath { Translation, Rotation, Scale };

// Linear keys of one node property (rotation keys are slerped; their
// values are quaternions as x, y, z, w).
struct Channel {
  int node = 0;
  ChannelPath path = ChannelPath::Translation;
  std::vector<float> times;
  std::vector<glm::vec4> values;
};

struct Clip {
  std::string name;
  float length = 0.0f;
  std::vector<Channel> channels;
};

struct ModelData {
  std::string name;  // the file's stem: "hero_knight" for content/models/hero_knight.glb
  std::vector<Mesh> meshes;
  std::vector<Node> nodes;  // parents come before their children
  std::vector<Clip> clips;
  glm::vec3 boundsMin{0.0f};  // of the rest pose, in model space
  glm::vec3 boundsMax{0.0f};

  const Clip* findClip(std::string_view clipName) const;
};

// One clip's contribution to a pose: its time (wrapped or held by the
// caller) and its cross-fade weight.
struct ClipSample {
  const Clip* clip = nullptr;
  float time = 0.0f;
  float weight = 1.0f;
};

// Each node's model-space matrix for the blend of the samples (weights are
// normalised; with none, or all zero, the rest pose).
std::vector<glm::mat4> poseNodes(const ModelData& model, std::span<const ClipSample> samples);
// The same into `matrices`, reusing its storage.
void poseNodesInto(const ModelData& model, std::span<const ClipSample> samples, std::vector<glm::mat4>& matrices);

// Decodes a .glb file. On failure, nothing and `error` names the file and
// the JSON pointer of what was wrong ("content/models/deer.glb: /meshes/0/
// primitives/0/attributes/POSITION: no such accessor").
std::optional<ModelData> loadModelFile(const std::string& path, std::string& error);

}  // namespace tervanel::models
