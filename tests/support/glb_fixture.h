#pragma once
// Small glTF binary files for tests: one triangle on a node named "Root",
// and a clip "Walk" that turns it a quarter about Y in one second. A test
// breaks one thing in the JSON text to see how the loader answers.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tervanel::test_support {

inline const std::string kTriangleGltf =
    R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)"
    R"("nodes":[{"name":"Root","mesh":0}],)"
    R"("meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1,"mode":4}]}],)"
    R"("accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]},)"
    R"({"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"},)"
    R"({"bufferView":2,"componentType":5126,"count":2,"type":"SCALAR","min":[0],"max":[1]},)"
    R"({"bufferView":3,"componentType":5126,"count":2,"type":"VEC4"}],)"
    R"("bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6},)"
    R"({"buffer":0,"byteOffset":44,"byteLength":8},{"buffer":0,"byteOffset":52,"byteLength":32}],)"
    R"("buffers":[{"byteLength":84}],)"
    R"("animations":[{"name":"Walk","channels":[{"sampler":0,"target":{"node":0,"path":"rotation"}}],)"
    R"("samplers":[{"input":2,"output":3,"interpolation":"LINEAR"}]}]})";

// The BIN chunk that kTriangleGltf describes.
inline std::vector<unsigned char> triangleBin() {
  std::vector<unsigned char> bin(84, 0);
  const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const std::uint16_t indices[3] = {0, 1, 2};
  const float times[2] = {0, 1};
  const float half = 0.70710678f;
  const float rotations[8] = {0, 0, 0, 1, 0, half, 0, half};
  std::memcpy(bin.data(), positions, sizeof positions);
  std::memcpy(bin.data() + 36, indices, sizeof indices);
  std::memcpy(bin.data() + 44, times, sizeof times);
  std::memcpy(bin.data() + 52, rotations, sizeof rotations);
  return bin;
}

// A glTF binary file of the JSON text and the BIN chunk.
inline std::vector<unsigned char> makeGlb(std::string json, std::vector<unsigned char> bin) {
  while (json.size() % 4) json += ' ';
  while (bin.size() % 4) bin.push_back(0);
  std::vector<unsigned char> out;
  const auto word = [&](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
  };
  word(0x46546C67);
  word(2);
  word(static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
  word(static_cast<std::uint32_t>(json.size()));
  word(0x4E4F534A);
  out.insert(out.end(), json.begin(), json.end());
  word(static_cast<std::uint32_t>(bin.size()));
  word(0x004E4942);
  out.insert(out.end(), bin.begin(), bin.end());
  return out;
}

// kTriangleGltf with `from` replaced once by `to`.
inline std::string triangleGltfWith(const std::string& from, const std::string& to) {
  std::string json = kTriangleGltf;
  const auto at = json.find(from);
  if (at != std::string::npos) json.replace(at, from.size(), to);
  return json;
}

}  // namespace tervanel::test_support
