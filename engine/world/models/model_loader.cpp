// Decodes glTF 2.0 binary files into ModelData. The glTF reader parses the
// file; everything it hands over is checked here before use (indices in
// range, accessors inside their buffers, counts that agree), and a fault is
// reported with the JSON pointer of the value at fault.

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/world/models/model_data.h"
#include "engine/world/models/model_file.h"

namespace tervanel::models {

namespace {

// What one accessor holds, read as floats (integers normalised where the
// accessor says so), `width` to an element.
struct FloatData {
  // Packed without gaps, whatever the stride in the file: component c of element e sits at e *
  // width + c, so the y of the second VEC3 is values[4].
  std::vector<float> values;
  int width = 0;
  // Stays 0 for an optional attribute the primitive lacks; readMesh then keeps the Vertex default.
  std::size_t count = 0;
};

// Turns one parsed document into a ModelData. decode picks the root nodes and readTree walks down
// from each; readNode adds a node and has readMesh read its mesh on first use. Clips come last,
// because readClip needs the finished map from glTF node numbers to ModelData ones. The document,
// the origin and the error string are held by reference and must outlive the decoder.
class Decoder {
 public:
  Decoder(const tinygltf::Model& gltf, const std::string& origin, std::string& error)
      : g_(gltf), origin_(origin), error_(error) {}

  std::optional<ModelData> decode(std::string name);

 private:
  // Returns false so that a reader can report and leave in one statement; the false then travels
  // up to decode, which answers with nothing.
  bool fail(const std::string& pointer, const std::string& what) {
    error_ = origin_ + ": " + pointer + ": " + what;
    return false;
  }

  bool accessorBytes(int index, const std::string& usedAt, std::size_t elementSize,
                     const unsigned char*& first, std::size_t& stride);
  bool readFloats(int index, const std::string& usedAt, std::initializer_list<int> widths,
                  bool allowIntegers, FloatData& out);
  bool readIndices(int index, const std::string& usedAt, std::size_t vertexCount,
                   std::vector<std::uint32_t>& out);
  bool readNode(int index, int parent, ModelData& model, std::vector<int>& newIndex);
  bool readTree(int root, ModelData& model, std::vector<int>& newIndex, std::vector<bool>& queued);
  bool readMesh(int index, ModelData& model);
  bool readClip(int index, const std::vector<int>& newIndex, ModelData& model);

  const tinygltf::Model& g_;
  const std::string& origin_;
  std::string& error_;
  std::vector<int> meshIndex_;  // glTF mesh -> ModelData mesh, -1 until read
};

// Adds an array position to a JSON pointer: at("/nodes", 3) gives "/nodes/3", and nested calls
// build longer ones such as "/meshes/0/primitives/2".
std::string at(std::string_view base, std::size_t index) {
  return std::string(base) + "/" + std::to_string(index);
}

// Matrix types fall to 0, a width no caller asks for, so readFloats turns them down with its type
// message.
int typeWidth(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR:
      return 1;
    case TINYGLTF_TYPE_VEC2:
      return 2;
    case TINYGLTF_TYPE_VEC3:
      return 3;
    case TINYGLTF_TYPE_VEC4:
      return 4;
    default:
      return 0;
  }
}

// 0 marks a component type that is not read; readFloats tests for it before the size is used.
std::size_t componentSize(int componentType) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      return 2;
    case TINYGLTF_COMPONENT_TYPE_INT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
      return 4;
    default:
      return 0;
  }
}

template <class T>
T load(const unsigned char* at) {
  // Copied byte by byte because the address need not be aligned for T. The bytes are taken in the
  // machine's own order, which must be little-endian as glTF's is.
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// Finds where an accessor's elements start and how far apart they lie, after checking that they
// all fit. The caller must have checked index against the accessor list already, as readFloats and
// readIndices do. Use first and stride only when the result is true.
bool Decoder::accessorBytes(int index, const std::string& usedAt, std::size_t elementSize,
                            const unsigned char*& first, std::size_t& stride) {
  const tinygltf::Accessor& accessor = g_.accessors[static_cast<std::size_t>(index)];
  const std::string pointer = at("/accessors", static_cast<std::size_t>(index));
  if (accessor.sparse.isSparse) return fail(pointer + "/sparse", "sparse accessors are not read");
  if (accessor.bufferView < 0 ||
      static_cast<std::size_t>(accessor.bufferView) >= g_.bufferViews.size()) {
    return fail(pointer + "/bufferView", "no such buffer view (used at " + usedAt + ")");
  }
  const tinygltf::BufferView& view = g_.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
  const std::string viewPointer = at("/bufferViews", static_cast<std::size_t>(accessor.bufferView));
  if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= g_.buffers.size()) {
    return fail(viewPointer + "/buffer", "no such buffer");
  }
  const std::vector<unsigned char>& data = g_.buffers[static_cast<std::size_t>(view.buffer)].data;
  // Compares by subtraction, since offset plus length could wrap round. With a buffer of 100
  // bytes, an offset of 90 and a length of 20, 20 > 10 fails. The offset is tested first so that
  // the subtraction itself cannot wrap.
  if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset) {
    return fail(viewPointer, "reaches past the end of its buffer of " +
                                 std::to_string(data.size()) + " bytes");
  }
  // No stride given means the elements are packed: 12 bytes apart for a VEC3 of floats. A larger
  // stride is how interleaved attributes share one view.
  stride = view.byteStride != 0 ? view.byteStride : elementSize;
  if (stride < elementSize) return fail(viewPointer + "/byteStride", "narrower than an element");
  // Must come before the test below, where count - 1 would wrap to a huge number for a count of 0.
  if (accessor.count == 0) {
    first = data.data() + view.byteOffset;
    return true;
  }
  // The last element must end inside the view; counted without overflow.
  const std::size_t room = accessor.byteOffset <= view.byteLength ? view.byteLength - accessor.byteOffset : 0;
  // For a view of 48 bytes, an accessor offset of 12, 12-byte elements and a stride of 24, room is
  // 36 and (36 - 12) / 24 is 1, so two elements fit: the second takes bytes 36 to 47. A third
  // fails, as 2 > 1.
  if (accessor.byteOffset > view.byteLength || room < elementSize ||
      (accessor.count - 1) > (room - elementSize) / stride) {
    return fail(pointer, "reaches past the end of its buffer view of " +
                             std::to_string(view.byteLength) + " bytes");
  }
  first = data.data() + view.byteOffset + accessor.byteOffset;
  return true;
}

// Reads an accessor into packed floats. The index, the type and the component type are checked
// first, then accessorBytes checks the extent, and only then are values converted. widths lists
// the element widths the caller can use, and usedAt says in the messages who asked. A failure part
// way through leaves out partly filled, so it must not be used then.
bool Decoder::readFloats(int index, const std::string& usedAt, std::initializer_list<int> widths,
                         bool allowIntegers, FloatData& out) {
  if (index < 0 || static_cast<std::size_t>(index) >= g_.accessors.size()) {
    return fail(usedAt, "no such accessor");
  }
  const tinygltf::Accessor& accessor = g_.accessors[static_cast<std::size_t>(index)];
  const std::string pointer = at("/accessors", static_cast<std::size_t>(index));
  const int width = typeWidth(accessor.type);
  if (std::find(widths.begin(), widths.end(), width) == widths.end()) {
    std::string expected;
    for (int w : widths) {
      expected += (expected.empty() ? "" : " or ") +
                  std::string(w == 1 ? "SCALAR" : "VEC" + std::to_string(w));
    }
    return fail(pointer + "/type", "expected " + expected + " (used at " + usedAt + ")");
  }
  const int type = accessor.componentType;
  const bool integer = type != TINYGLTF_COMPONENT_TYPE_FLOAT;
  // Integers pass when the caller allows them, the accessor is marked normalised and they are 8 or
  // 16 bits wide. Colours and rotations allow them; positions, normals, key times, translations
  // and scales must be floats.
  if (componentSize(type) == 0 || (integer && !(allowIntegers && accessor.normalized &&
                                                type != TINYGLTF_COMPONENT_TYPE_INT &&
                                                type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))) {
    return fail(pointer + "/componentType",
                std::string("expected floats") +
                    (allowIntegers ? " or normalised bytes or shorts" : "") + " (used at " +
                    usedAt + ")");
  }
  const std::size_t size = componentSize(type);
  const unsigned char* first = nullptr;
  std::size_t stride = 0;
  if (!accessorBytes(index, usedAt, size * static_cast<std::size_t>(width), first, stride)) {
    return false;
  }
  out.width = width;
  out.count = accessor.count;
  // Sized only after accessorBytes has held the count against the bytes present, so a false count
  // in a small file fails there and not in a huge allocation.
  out.values.resize(accessor.count * static_cast<std::size_t>(width));
  for (std::size_t e = 0; e < accessor.count; ++e) {
    const unsigned char* element = first + e * stride;
    for (int c = 0; c < width; ++c) {
      const unsigned char* p = element + static_cast<std::size_t>(c) * size;
      float value = 0.0f;
      switch (type) {
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
          value = load<float>(p);
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
          value = static_cast<float>(*p) / 255.0f;
          break;
        case TINYGLTF_COMPONENT_TYPE_BYTE:
          // Signed types have one more step below zero than above: -128 / 127 is about -1.008, so
          // it is clamped to -1. The short below works the same way.
          value = std::max(static_cast<float>(static_cast<signed char>(*p)) / 127.0f, -1.0f);
          break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
          value = static_cast<float>(load<std::uint16_t>(p)) / 65535.0f;
          break;
        default:  // SHORT
          value = std::max(static_cast<float>(load<std::int16_t>(p)) / 32767.0f, -1.0f);
          break;
      }
      // Only float components can fail here. Later steps lean on it: the order of key times and
      // the bounds could not be worked out with a NaN among the values.
      if (!std::isfinite(value)) {
        return fail(pointer, "element " + std::to_string(e) + " is not a finite number");
      }
      out.values[e * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)] = value;
    }
  }
  return true;
}

// Appends a primitive's indices to out as 32-bit numbers, still counted from the primitive's own
// first vertex; readMesh shifts them to the merged mesh.
bool Decoder::readIndices(int index, const std::string& usedAt, std::size_t vertexCount,
                          std::vector<std::uint32_t>& out) {
  if (index < 0 || static_cast<std::size_t>(index) >= g_.accessors.size()) {
    return fail(usedAt, "no such accessor");
  }
  const tinygltf::Accessor& accessor = g_.accessors[static_cast<std::size_t>(index)];
  const std::string pointer = at("/accessors", static_cast<std::size_t>(index));
  const int type = accessor.componentType;
  if (accessor.type != TINYGLTF_TYPE_SCALAR ||
      (type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
       type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
       type != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)) {
    return fail(pointer, "expected unsigned integer scalars for indices (used at " + usedAt + ")");
  }
  // Three indices make a triangle, so 7 would leave one over and the renderer's list would be out
  // of step from there on.
  if (accessor.count % 3 != 0) {
    return fail(usedAt, std::to_string(accessor.count) + " indices, not whole triangles");
  }
  const std::size_t size = componentSize(type);
  const unsigned char* first = nullptr;
  std::size_t stride = 0;
  if (!accessorBytes(index, usedAt, size, first, stride)) return false;
  out.reserve(out.size() + accessor.count);
  for (std::size_t e = 0; e < accessor.count; ++e) {
    const unsigned char* p = first + e * stride;
    // The type check above leaves sizes 1, 2 and 4, so the last branch is the 32-bit one.
    const std::uint32_t value = size == 1   ? *p
                                : size == 2 ? load<std::uint16_t>(p)
                                            : load<std::uint32_t>(p);
    // Measured against this primitive's own vertices: with 4 of them, 3 is the last good index.
    // That keeps the shifted index inside the merged mesh as well.
    if (value >= vertexCount) {
      return fail(usedAt, "index " + std::to_string(value) + " at " + std::to_string(e) +
                              " is past the " + std::to_string(vertexCount) + " vertices");
    }
    out.push_back(value);
  }
  return true;
}

// A glTF mesh's triangle primitives, merged into one mesh; each primitive's
// material colour is multiplied into its vertices, its glow kept for the mesh.
bool Decoder::readMesh(int index, ModelData& model) {
  const auto m = static_cast<std::size_t>(index);
  const tinygltf::Mesh& source = g_.meshes[m];
  Mesh mesh;
  bool first = true;
  for (std::size_t p = 0; p < source.primitives.size(); ++p) {
    const tinygltf::Primitive& primitive = source.primitives[p];
    const std::string pointer = at(at("/meshes", m) + "/primitives", p);
    // -1 stands for a mode that was not given, and glTF's default is triangles.
    if (primitive.mode != -1 && primitive.mode != TINYGLTF_MODE_TRIANGLES) {
      return fail(pointer + "/mode",
                  "expected triangles (4), found " + std::to_string(primitive.mode));
    }
    // Gives the accessor number of an attribute, or -1 when the primitive lacks it, so one test
    // for a negative number covers a missing attribute.
    const auto attribute = [&](const char* name) {
      const auto found = primitive.attributes.find(name);
      return found == primitive.attributes.end() ? -1 : found->second;
    };
    if (attribute("POSITION") < 0) return fail(pointer + "/attributes", "no POSITION");
    FloatData positions;
    if (!readFloats(attribute("POSITION"), pointer + "/attributes/POSITION", {3}, false,
                    positions)) {
      return false;
    }
    FloatData normals;
    FloatData colours;
    // An absent attribute is a success that leaves data empty. A present one must have a value for
    // each position, because the vertex loop below indexes all three arrays with the same v and
    // checks nothing more.
    const auto optional = [&](const char* name, std::initializer_list<int> widths, bool integers,
                              FloatData& data) {
      const int accessor = attribute(name);
      if (accessor < 0) return true;
      const std::string where = pointer + "/attributes/" + name;
      if (!readFloats(accessor, where, widths, integers, data)) return false;
      if (data.count == positions.count) return true;
      return fail(where, std::to_string(data.count) + " values, expected " +
                             std::to_string(positions.count) + " (one per POSITION)");
    };
    if (!optional("NORMAL", {3}, false, normals) || !optional("COLOR_0", {3, 4}, true, colours)) {
      return false;
    }
    // White leaves the vertex colours as they are, which is the outcome for a primitive without a
    // material.
    glm::vec4 factor{1.0f};
    if (primitive.material >= 0) {
      if (static_cast<std::size_t>(primitive.material) >= g_.materials.size()) {
        return fail(pointer + "/material", "no such material");
      }
      const tinygltf::Material& material = g_.materials[static_cast<std::size_t>(primitive.material)];
      const auto& base = material.pbrMetallicRoughness.baseColorFactor;
      if (base.size() == 4) {
        factor = glm::vec4(static_cast<float>(base[0]), static_cast<float>(base[1]),
                           static_cast<float>(base[2]), static_cast<float>(base[3]));
      }
      const auto& glow = material.emissiveFactor;
      // The glow belongs to the whole mesh, so among several glowing primitives the last one wins.
      // A black glow is passed over, so that it does not put out one set by an earlier primitive.
      if (glow.size() == 3 && (glow[0] > 0 || glow[1] > 0 || glow[2] > 0)) {
        mesh.emissive = glm::vec3(static_cast<float>(glow[0]), static_cast<float>(glow[1]),
                                  static_cast<float>(glow[2]));
      }
    }
    // One primitive keeps its material's colour as the mesh's; more are
    // baked into their vertices so that they can share a mesh.
    if (first && source.primitives.size() == 1) {
      // The factor goes back to white so that the colour is not applied twice: the mesh colour
      // multiplies the vertex colour when drawn, and 0.5 in both places would come out as 0.25.
      mesh.baseColor = factor;
      factor = glm::vec4(1.0f);
    }
    first = false;
    // The number of vertices from earlier primitives, by which this one's indices are shifted.
    // After a first primitive with 4 vertices, index 2 of the second becomes 6.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    for (std::size_t v = 0; v < positions.count; ++v) {
      Vertex vertex;
      vertex.position = glm::vec3(positions.values[3 * v], positions.values[3 * v + 1],
                                  positions.values[3 * v + 2]);
      if (normals.count) {
        vertex.normal =
            glm::vec3(normals.values[3 * v], normals.values[3 * v + 1], normals.values[3 * v + 2]);
      }
      // The width decides the step from one colour to the next: 3 or 4 floats. A three-part colour
      // has no alpha, so it gets 1, fully opaque.
      if (colours.count) {
        const auto w = static_cast<std::size_t>(colours.width);
        vertex.color = glm::vec4(colours.values[w * v], colours.values[w * v + 1],
                                 colours.values[w * v + 2], w == 4 ? colours.values[w * v + 3] : 1.0f);
      }
      vertex.color *= factor;
      mesh.vertices.push_back(vertex);
    }
    std::vector<std::uint32_t> indices;
    if (primitive.indices >= 0) {
      if (!readIndices(primitive.indices, pointer + "/indices", positions.count, indices)) {
        return false;
      }
    } else {
      // Without indices each three positions in a row form a triangle, so the count must divide by
      // three; the list 0, 1, 2 and so on is then made up, and the mesh is indexed in either case.
      if (positions.count % 3 != 0) {
        return fail(pointer + "/attributes/POSITION",
                    std::to_string(positions.count) + " positions without indices, not whole "
                                                      "triangles");
      }
      for (std::size_t v = 0; v < positions.count; ++v) indices.push_back(static_cast<std::uint32_t>(v));
    }
    for (std::uint32_t i : indices) mesh.indices.push_back(base + i);
  }
  // Taken before the push, so the size is the place the mesh is about to get. It is noted only
  // once the whole mesh has been read, and later nodes with the same mesh reuse it.
  meshIndex_[m] = static_cast<int>(model.meshes.size());
  model.meshes.push_back(std::move(mesh));
  return true;
}

// Adds one glTF node to the model. index counts in the file's nodes, but parent is already a
// ModelData index, or -1 for a root, so the parent must have been added before.
bool Decoder::readNode(int index, int parent, ModelData& model, std::vector<int>& newIndex) {
  const auto n = static_cast<std::size_t>(index);
  const tinygltf::Node& source = g_.nodes[n];
  const std::string pointer = at("/nodes", n);
  Node node;
  node.name = source.name;
  node.parent = parent;
  // glTF gives a node either a matrix or separate parts. The 16 numbers run column by column, as
  // glm stores them: number 13 lands in matrix[3][1], the y of the translation.
  if (source.matrix.size() == 16) {
    glm::mat4 matrix;
    for (int c = 0; c < 16; ++c) matrix[c / 4][c % 4] = static_cast<float>(source.matrix[static_cast<std::size_t>(c)]);
    glm::vec3 skew;
    glm::vec4 perspective;
    // Node keeps translation, rotation and scale apart so that a clip can replace one of them,
    // hence the matrix is split. decompose also hands back skew and perspective, for which Node
    // has no place.
    if (!glm::decompose(matrix, node.scale, node.rotation, node.translation, skew, perspective)) {
      return fail(pointer + "/matrix", "not a transform of translation, rotation and scale");
    }
  } else {
    if (source.translation.size() == 3) {
      node.translation = glm::vec3(static_cast<float>(source.translation[0]),
                                   static_cast<float>(source.translation[1]),
                                   static_cast<float>(source.translation[2]));
    }
    // glTF writes x, y, z, w while glm's constructor takes w first, so element 3 leads: 0, 0, 0, 1
    // in the file becomes quat(1, 0, 0, 0), no turn.
    if (source.rotation.size() == 4) {
      node.rotation = glm::normalize(glm::quat(
          static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
          static_cast<float>(source.rotation[1]), static_cast<float>(source.rotation[2])));
    }
    if (source.scale.size() == 3) {
      node.scale = glm::vec3(static_cast<float>(source.scale[0]), static_cast<float>(source.scale[1]),
                             static_cast<float>(source.scale[2]));
    }
  }
  if (source.mesh >= 0) {
    if (static_cast<std::size_t>(source.mesh) >= g_.meshes.size()) {
      return fail(pointer + "/mesh", "no such mesh");
    }
    const auto m = static_cast<std::size_t>(source.mesh);
    // Meshes are read when a node first needs them, so one that no node in the tree uses is
    // neither checked nor kept. Nodes sharing a mesh get the same index.
    if (meshIndex_[m] < 0 && !readMesh(source.mesh, model)) return false;
    node.mesh = meshIndex_[m];
  }
  // Set before the push, when the size equals the index this node will have. readTree hands it to
  // the children as their parent, and readClip uses it to aim the channels.
  newIndex[n] = static_cast<int>(model.nodes.size());
  model.nodes.push_back(std::move(node));
  return true;
}

// The nodes under one root, depth first with a stack of their own, so that
// a deep chain of nodes costs memory and not the call stack; each node comes
// after its parent, siblings in their order.
bool Decoder::readTree(int root, ModelData& model, std::vector<int>& newIndex,
                       std::vector<bool>& queued) {
  // The two numbers count in different lists: node in the file's nodes, parent in
  // ModelData::nodes.
  struct Pending {
    int node;
    int parent;
  };
  std::vector<Pending> stack{{root, -1}};
  while (!stack.empty()) {
    const Pending next = stack.back();
    stack.pop_back();
    if (!readNode(next.node, next.parent, model, newIndex)) return false;
    const auto n = static_cast<std::size_t>(next.node);
    const std::vector<int>& children = g_.nodes[n].children;
    for (std::size_t c = 0; c < children.size(); ++c) {
      const int child = children[c];
      const std::string childPointer = at(at("/nodes", n) + "/children", c);
      if (child < 0 || static_cast<std::size_t>(child) >= g_.nodes.size()) {
        return fail(childPointer, "no such node");
      }
      // A node is marked when it is queued, not when it is read, so a second parent or a loop back
      // to an ancestor is caught before it reaches the stack. Each node is thus read at most once
      // and the walk must end.
      if (queued[static_cast<std::size_t>(child)]) {
        return fail(childPointer, "node " + std::to_string(child) + " is already in the tree");
      }
      queued[static_cast<std::size_t>(child)] = true;
    }
    // Pushed last to first because the stack hands back the newest entry: for children 5 and 8, 8
    // goes in first and 5 is read first, with all below it, before 8.
    for (std::size_t c = children.size(); c-- > 0;) stack.push_back({children[c], newIndex[n]});
  }
  return true;
}

// Reads one animation as a clip, joining each channel with its sampler's keys. It may run only
// after all the trees have been read, as newIndex is still -1 for nodes not yet reached.
bool Decoder::readClip(int index, const std::vector<int>& newIndex, ModelData& model) {
  const auto a = static_cast<std::size_t>(index);
  const tinygltf::Animation& source = g_.animations[a];
  const std::string pointer = at("/animations", a);
  Clip clip;
  clip.name = source.name;
  for (std::size_t c = 0; c < source.channels.size(); ++c) {
    const tinygltf::AnimationChannel& channel = source.channels[c];
    const std::string channelPointer = at(pointer + "/channels", c);
    Channel out;
    // Each channel moves one property of a node. Morph target weights, the other path glTF knows,
    // have no counterpart in ModelData and are refused.
    if (channel.target_path == "translation") {
      out.path = ChannelPath::Translation;
    } else if (channel.target_path == "rotation") {
      out.path = ChannelPath::Rotation;
    } else if (channel.target_path == "scale") {
      out.path = ChannelPath::Scale;
    } else {
      return fail(channelPointer + "/target/path",
                  "expected translation, rotation or scale, found \"" + channel.target_path + "\"");
    }
    if (channel.target_node < 0 || static_cast<std::size_t>(channel.target_node) >= g_.nodes.size()) {
      return fail(channelPointer + "/target/node", "no such node");
    }
    // From here the channel speaks of the ModelData node. One that is skipped below does not count
    // towards the clip's length, and its sampler is not looked at.
    out.node = newIndex[static_cast<std::size_t>(channel.target_node)];
    if (out.node < 0) continue;  // a node outside the scene's tree is never drawn
    if (channel.sampler < 0 || static_cast<std::size_t>(channel.sampler) >= source.samplers.size()) {
      return fail(channelPointer + "/sampler", "no such sampler");
    }
    const auto s = static_cast<std::size_t>(channel.sampler);
    const tinygltf::AnimationSampler& sampler = source.samplers[s];
    const std::string samplerPointer = at(pointer + "/samplers", s);
    // Channel holds plain linear keys. A cubic spline would bring three values for each key and a
    // stepped sampler would need to jump, so neither can be stored as it is.
    if (sampler.interpolation != "LINEAR") {
      return fail(samplerPointer + "/interpolation",
                  "expected LINEAR, found \"" + sampler.interpolation + "\"");
    }
    FloatData times;
    FloatData values;
    const bool rotation = out.path == ChannelPath::Rotation;
    // Times are single floats. Rotations have four parts and may be stored as normalised integers;
    // translations and scales have three and must be floats.
    if (!readFloats(sampler.input, samplerPointer + "/input", {1}, false, times) ||
        !readFloats(sampler.output, samplerPointer + "/output", {rotation ? 4 : 3}, rotation,
                    values)) {
      return false;
    }
    if (times.count == 0) return fail(samplerPointer + "/input", "no keys");
    if (values.count != times.count) {
      return fail(samplerPointer + "/output", std::to_string(values.count) + " values for " +
                                                  std::to_string(times.count) + " key times");
    }
    // Times must strictly rise: two equal ones would leave a span of no length to interpolate
    // over. Times 0, 0.5, 0.5 fail at key 2.
    for (std::size_t k = 1; k < times.count; ++k) {
      if (!(times.values[k] > times.values[k - 1])) {
        return fail(samplerPointer + "/input", "key times do not increase at key " + std::to_string(k));
      }
    }
    out.times = std::move(times.values);
    out.values.resize(values.count);
    for (std::size_t k = 0; k < values.count; ++k) {
      const float* v = &values.values[k * static_cast<std::size_t>(values.width)];
      // Translation and scale use x, y and z, and their fourth part is a filler.
      out.values[k] = glm::vec4(v[0], v[1], v[2], rotation ? v[3] : 0.0f);
      if (rotation) {
        const float length = glm::length(out.values[k]);
        // Rotation keys are brought to unit length, since rounding to integers moves them off it:
        // two parts of 90 / 127 give a length of about 1.002. A zero key has no direction and
        // cannot be scaled, so it is refused before the division.
        if (!(length > 0.0f)) {
          return fail(samplerPointer + "/output", "rotation key " + std::to_string(k) + " is zero");
        }
        out.values[k] /= length;
      }
    }
    // A clip lasts until the latest key among its kept channels: with channels ending at 0.8 and
    // 1.2 s it is 1.2 s long. A clip with no channels left stays at 0.
    clip.length = std::max(clip.length, out.times.back());
    clip.channels.push_back(std::move(out));
  }
  model.clips.push_back(std::move(clip));
  return true;
}

// Runs the steps in the order they depend on each other: the roots, the trees under them, the
// clips, then the bounds, which need both the nodes and the meshes.
std::optional<ModelData> Decoder::decode(std::string name) {
  ModelData model;
  model.name = std::move(name);
  meshIndex_.assign(g_.meshes.size(), -1);
  std::vector<int> roots;
  std::string rootsAt;
  // Only one scene is read: the default one, or the first when no valid default is named. Nodes
  // that belong to other scenes alone are left out.
  if (!g_.scenes.empty()) {
    const std::size_t scene =
        g_.defaultScene >= 0 && static_cast<std::size_t>(g_.defaultScene) < g_.scenes.size()
            ? static_cast<std::size_t>(g_.defaultScene)
            : 0;
    roots = g_.scenes[scene].nodes;
    rootsAt = at("/scenes", scene) + "/nodes";
  } else {
    // Without a scene, every node that no other node holds is a root.
    std::vector<bool> held(g_.nodes.size(), false);
    for (const tinygltf::Node& node : g_.nodes) {
      for (int child : node.children) {
        // A child number out of range is passed over here just to keep the access inside held;
        // readTree reports it when it reaches the parent.
        if (child >= 0 && static_cast<std::size_t>(child) < held.size()) held[static_cast<std::size_t>(child)] = true;
      }
    }
    for (std::size_t n = 0; n < g_.nodes.size(); ++n) {
      if (!held[n]) roots.push_back(static_cast<int>(n));
    }
    rootsAt = "/nodes";
  }
  // Both lists count in the file's nodes. queued is set as soon as a node is due to be read,
  // newIndex once it has been; the two serve all the roots together.
  std::vector<int> newIndex(g_.nodes.size(), -1);
  std::vector<bool> queued(g_.nodes.size(), false);
  for (std::size_t r = 0; r < roots.size(); ++r) {
    const int root = roots[r];
    if (root < 0 || static_cast<std::size_t>(root) >= g_.nodes.size()) {
      fail(at(rootsAt, r), "no such node");
      return std::nullopt;
    }
    // Catches a root listed twice and one that already hangs below an earlier root. Either would
    // put the node in the model a second time.
    if (queued[static_cast<std::size_t>(root)]) {
      fail(at(rootsAt, r), "node " + std::to_string(root) + " is already in the tree");
      return std::nullopt;
    }
    queued[static_cast<std::size_t>(root)] = true;
    if (!readTree(root, model, newIndex, queued)) return std::nullopt;
  }
  for (std::size_t a = 0; a < g_.animations.size(); ++a) {
    if (!readClip(static_cast<int>(a), newIndex, model)) return std::nullopt;
  }
  // The rest pose's bounds.
  const std::vector<glm::mat4> rest = poseNodes(model, {});
  // The first vertex sets both corners. Starting from the zero defaults would pull the box to the
  // origin: vertices from x = 2 to x = 3 would give 0 to 3. A model without vertices keeps the
  // zeros.
  bool any = false;
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    if (model.nodes[n].mesh < 0) continue;
    // A mesh shared by several nodes is measured once for each, as each node puts it in a
    // different place.
    for (const Vertex& vertex : model.meshes[static_cast<std::size_t>(model.nodes[n].mesh)].vertices) {
      const glm::vec3 p = glm::vec3(rest[n] * glm::vec4(vertex.position, 1.0f));
      model.boundsMin = any ? glm::min(model.boundsMin, p) : p;
      model.boundsMax = any ? glm::max(model.boundsMax, p) : p;
      any = true;
    }
  }
  return model;
}

// Image data is never used by the game's models: any image is skipped.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
  // True tells the reader that the image was dealt with, so a model that carries one still loads.
  return true;
}

// Nor is any other file: a model holds its data in its own BIN chunk.
bool noFile(const std::string&, void*) {
  return false;
}
std::string sameName(const std::string& name, void*) {
  return name;
}
bool readNoFile(std::vector<unsigned char>*, std::string* err, const std::string& name, void*) {
  // The text ends up in the error that decodeModel reports, so the author of the model sees which
  // buffer was meant.
  if (err) *err += "the buffer \"" + name + "\" is outside the file; a model holds its own data\n";
  return false;
}
bool writeNoFile(std::string*, const std::string&, const std::vector<unsigned char>&, void*) {
  return false;
}

// Errors are kept to one line. Trailing line ends go first, then the text is cut at the next one:
// "a\nb\n" gives "a".
std::string firstLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const auto end = text.find('\n');
  return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace

std::optional<ModelData> decodeModel(const std::string& origin, std::string name,
                                     std::span<const unsigned char> bytes, std::string& error) {
  // The reader takes the length as an unsigned int, so a larger size would be cut short by the
  // cast below.
  if (bytes.size() > std::numeric_limits<unsigned int>::max()) {
    error = origin + ": /: the file is too large";
    return std::nullopt;
  }
  tinygltf::TinyGLTF reader;
  reader.SetImageLoader(skipImage, nullptr);
  // Replaces the reader's own file access, so that decoding depends on the given bytes and nothing
  // on disk.
  reader.SetFsCallbacks(tinygltf::FsCallbacks{noFile, sameName, readNoFile, writeNoFile, nullptr});
  tinygltf::Model gltf;
  std::string err;
  std::string warn;
  bool parsed = false;
  // Whatever the reader throws on broken input becomes an error text, and parsed stays false, so a
  // bad file takes the same way out as any other failure.
  try {
    parsed = reader.LoadBinaryFromMemory(&gltf, &err, &warn, bytes.data(),
                                         static_cast<unsigned int>(bytes.size()), "");
  } catch (const std::exception& e) {
    err = e.what();
  } catch (...) {
    err = "unreadable";
  }
  if (!parsed) {
    // Some failures may leave only a warning, so that is used when there is no error text.
    error = origin + ": /: not a glTF binary file: " + firstLine(err.empty() ? warn : err);
    return std::nullopt;
  }
  // The decoder refers to gltf and origin without copying them; both live until this function
  // returns, and the ModelData it gives back holds its own data.
  Decoder decoder(gltf, origin, error);
  return decoder.decode(std::move(name));
}

std::optional<ModelData> loadModelFile(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
  // A read that breaks off part way would otherwise look like a shorter file and be reported as a
  // bad model.
  if (file.bad()) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  // The stem becomes the model's name: "content/models/deer.glb" gives "deer". The full path
  // serves as the origin in messages.
  return decodeModel(path, std::filesystem::path(path).stem().string(), bytes, error);
}

}  // namespace tervanel::models
