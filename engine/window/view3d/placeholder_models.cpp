#include "engine/window/view3d/placeholder_models.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <numbers>
#include <tuple>

namespace tervanel::view3d {

using models::Mesh;
using models::ModelData;
using models::Node;
using models::Vertex;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The corners go round the edge, counter-clockwise seen from the side the normal points to. Each
// quad has four vertices of its own, so neighbouring faces keep separate normals and hard edges.
// The vertices stay white; the colour is the mesh's base colour.
void addQuad(Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal) {
  const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
  for (glm::vec3 p : {a, b, c, d}) mesh.vertices.push_back(Vertex{p, normal, glm::vec4(1.0f)});
  // Two triangles sharing the diagonal from a to c. For the second quad of a mesh base is 4,
  // giving 4, 5, 6 and 4, 6, 7.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + i);
}

Mesh boxMesh(glm::vec3 centre, glm::vec3 size, glm::vec4 color) {
  Mesh mesh;
  mesh.baseColor = color;
  const glm::vec3 h = size * 0.5f;
  // Takes a corner as signs: -1 and 1 pick the two faces on an axis, so p(1, 1, 1) is the centre
  // plus half the size.
  auto p = [&](float x, float y, float z) { return centre + glm::vec3(x, y, z) * h; };
  // Counter-clockwise seen from outside.
  addQuad(mesh, p(1, -1, -1), p(1, 1, -1), p(1, 1, 1), p(1, -1, 1), {1, 0, 0});
  addQuad(mesh, p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1), p(-1, -1, -1), {-1, 0, 0});
  addQuad(mesh, p(-1, 1, -1), p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), {0, 1, 0});
  addQuad(mesh, p(-1, -1, 1), p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), {0, -1, 0});
  addQuad(mesh, p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1), p(-1, -1, 1), {0, 0, 1});
  addQuad(mesh, p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1), p(1, -1, -1), {0, 0, -1});
  return mesh;
}

// A surface of revolution about +y through the profile's (radius, height)
// points, bottom to top, smooth-shaded.
Mesh latheMesh(const std::vector<glm::vec2>& profile, int sides, glm::vec3 centre, glm::vec4 color) {
  Mesh mesh;
  mesh.baseColor = color;
  const int rows = static_cast<int>(profile.size());
  for (int r = 0; r < rows; ++r) {
    // The normal from the profile's slope around this point.
    const glm::vec2 before = profile[static_cast<std::size_t>(std::max(0, r - 1))];
    // The neighbours are clamped at both ends, so the first and last points use the slope of their
    // single segment.
    const glm::vec2 after = profile[static_cast<std::size_t>(std::min(rows - 1, r + 1))];
    const glm::vec2 slope = after - before;
    // The slope turned a quarter clockwise, which points outward when the profile runs bottom to
    // top. A straight wall with slope (0, 1) gives (1, 0); a floor running outward, (0.5, 0),
    // gives (0, -0.5), straight down. A profile listed top to bottom would turn the normals
    // inward.
    glm::vec2 out(slope.y, -slope.x);
    // Neighbours at the same place give no slope to normalize, so the normal points straight out.
    if (glm::length(out) < 1e-6f) out = {1.0f, 0.0f};
    out = glm::normalize(out);
    // Runs to `sides` inclusive: the last vertex of a row repeats the first one's place and closes
    // the ring, so the index loop needs no wrap-around.
    for (int s = 0; s <= sides; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
      const glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
      const glm::vec2 p = profile[static_cast<std::size_t>(r)];
      mesh.vertices.push_back(Vertex{centre + dir * p.x + glm::vec3(0.0f, p.y, 0.0f),
                                     glm::normalize(dir * out.x + glm::vec3(0.0f, out.y, 0.0f)),
                                     glm::vec4(1.0f)});
    }
  }
  // Vertices per row, counting the repeated one. With 10 sides it is 11, so row 1, side 2 has a =
  // 13 and b = 24, and its triangles are 13, 14, 25 and 13, 25, 24.
  const auto ring = static_cast<std::uint32_t>(sides + 1);
  for (int r = 0; r + 1 < rows; ++r) {
    for (int s = 0; s < sides; ++s) {
      const auto a = static_cast<std::uint32_t>(r) * ring + static_cast<std::uint32_t>(s);
      const std::uint32_t b = a + ring;
      for (std::uint32_t i : {a, a + 1, b + 1, a, b + 1, b}) mesh.indices.push_back(i);
    }
  }
  return mesh;
}

// `height` is the full height with both caps. Radius 0.5 and height 2 leave a straight part of 1
// and a profile from y = -1 to 1. A height below twice the radius gives a plain sphere of that
// radius.
Mesh capsuleMesh(glm::vec3 centre, float radius, float height, glm::vec4 color) {
  std::vector<glm::vec2> profile;
  const float straight = std::max(0.0f, height - 2.0f * radius);
  constexpr int kCap = 4;
  for (int i = 0; i <= kCap; ++i) {
    const float a = -kPi / 2 + kPi / 2 * static_cast<float>(i) / kCap;
    profile.push_back({radius * std::cos(a), -straight / 2 + radius * std::sin(a)});
  }
  // Starts at the equator again, at the upper end of the straight part; the wall is the segment
  // between the two equator points.
  for (int i = 0; i <= kCap; ++i) {
    const float a = kPi / 2 * static_cast<float>(i) / kCap;
    profile.push_back({radius * std::cos(a), straight / 2 + radius * std::sin(a)});
  }
  // The cosine of a rounded quarter turn is not exactly 0, so the poles are put on the axis by
  // hand to close the surface.
  profile.front().x = 0.0f;
  profile.back().x = 0.0f;
  return latheMesh(profile, 10, centre, color);
}

Mesh sphereMesh(glm::vec3 centre, float radius, glm::vec4 color) {
  return capsuleMesh(centre, radius, 2.0f * radius, color);
}

// `at` is relative to the parent, and a parent of -1 makes a root. The returned index is what
// children pass as their parent; a mesh of -1 makes a node that draws nothing and only carries
// others.
int addNode(ModelData& model, const std::string& name, int parent, glm::vec3 at, int mesh) {
  Node node;
  node.name = name;
  node.parent = parent;
  node.translation = at;
  node.mesh = mesh;
  model.nodes.push_back(node);
  return static_cast<int>(model.nodes.size()) - 1;
}

int addMesh(ModelData& model, Mesh mesh) {
  model.meshes.push_back(std::move(mesh));
  return static_cast<int>(model.meshes.size()) - 1;
}

// Measures each vertex where the rest pose puts it, so a mesh used by several nodes counts at each
// place. Anything added or reshaped afterwards is not covered.
void fitBounds(ModelData& model) {
  const std::vector<glm::mat4> pose = restPose(model);
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    const int m = model.nodes[n].mesh;
    if (m < 0) continue;
    for (const Vertex& v : model.meshes[static_cast<std::size_t>(m)].vertices) {
      const glm::vec3 p = glm::vec3(pose[n] * glm::vec4(v.position, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
  }
  model.boundsMin = lo;
  model.boundsMax = hi;
}

ModelData oneMesh(const std::string& name, Mesh mesh) {
  ModelData model;
  model.name = name;
  addNode(model, name, -1, glm::vec3(0.0f), addMesh(model, std::move(mesh)));
  fitBounds(model);
  return model;
}

// Scales the colour and leaves alpha alone. A factor above 1 brightens, and nothing is clamped.
glm::vec4 darker(glm::vec4 c, float f) {
  return {glm::vec3(c) * f, c.a};
}

}  // namespace

std::vector<glm::mat4> restPose(const ModelData& model) {
  return restPose(model.nodes);
}

// Returns each node's transform in model space. The local one scales first, then rotates, then
// translates.
std::vector<glm::mat4> restPose(const std::vector<Node>& nodes) {
  std::vector<glm::mat4> pose(nodes.size(), glm::mat4(1.0f));
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const Node& n = nodes[i];
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), n.translation) *
                            glm::mat4_cast(n.rotation) * glm::scale(glm::mat4(1.0f), n.scale);
    // The parent's entry is final only if it comes earlier in the list. A node whose parent index
    // is negative, its own or a later one is posed as a root.
    pose[i] = n.parent >= 0 && static_cast<std::size_t>(n.parent) < i
                  ? pose[static_cast<std::size_t>(n.parent)] * local
                  : local;
  }
  return pose;
}

// Centred on the origin, from -0.5 to 0.5 on each axis, so scaling it by a size gives a box of
// that size.
ModelData boxModel(glm::vec4 color) {
  return oneMesh("box", boxMesh(glm::vec3(0.0f), glm::vec3(1.0f), color));
}

// Diameter 1 and centred like the box, whereas the cone and the cylinder stand on y = 0 and reach
// up to 1.
ModelData sphereModel(glm::vec4 color) {
  return oneMesh("sphere", sphereMesh(glm::vec3(0.0f), 0.5f, color));
}

ModelData coneModel(glm::vec4 color) {
  return oneMesh("cone", latheMesh({{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 1.0f}}, 12, glm::vec3(0.0f), color));
}

ModelData cylinderModel(glm::vec4 color) {
  return oneMesh("cylinder", latheMesh({{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}},
                                       10, glm::vec3(0.0f), color));
}

// Each part's node sits at its joint and its mesh is offset from there. The arms hang from nodes
// at the shoulders, 0.9 + 0.58 = 1.48 up, so turning an arm's node swings it from there, and the
// sword or shield below it follows. The head ends at 0.9 + 0.62 + 0.3 = 1.82. The left side is +x.
ModelData humanoidModel(const std::string& name, glm::vec4 body, bool shield) {
  const glm::vec4 skin{0.86f, 0.66f, 0.52f, 1.0f};
  const glm::vec4 legs = darker(body, 0.45f);
  const glm::vec4 steel{0.78f, 0.8f, 0.84f, 1.0f};
  ModelData model;
  model.name = name;
  const int root = addNode(model, "Root", -1, glm::vec3(0.0f), -1);
  addNode(model, "LegLeft", root, {0.13f, 0.0f, 0.0f},
          addMesh(model, boxMesh({0.0f, 0.45f, 0.0f}, {0.17f, 0.9f, 0.2f}, legs)));
  addNode(model, "LegRight", root, {-0.13f, 0.0f, 0.0f},
          addMesh(model, boxMesh({0.0f, 0.45f, 0.0f}, {0.17f, 0.9f, 0.2f}, legs)));
  const int torso = addNode(model, "Torso", root, {0.0f, 0.9f, 0.0f},
                            addMesh(model, boxMesh({0.0f, 0.3f, 0.0f}, {0.46f, 0.62f, 0.26f}, body)));
  addNode(model, "Head", torso, {0.0f, 0.62f, 0.0f},
          addMesh(model, sphereMesh({0.0f, 0.15f, 0.0f}, 0.15f, skin)));
  const int armR = addNode(model, "ArmRight", torso, {-0.31f, 0.58f, 0.0f},
                           addMesh(model, boxMesh({0.0f, -0.3f, 0.0f}, {0.13f, 0.6f, 0.14f}, body)));
  // The blade runs forward from the hand: its box is 0.85 long and centred 0.42 ahead, so the node
  // lies at the hilt.
  addNode(model, "Sword", armR, {0.0f, -0.58f, 0.05f},
          addMesh(model, boxMesh({0.0f, 0.0f, 0.42f}, {0.05f, 0.06f, 0.85f}, steel)));
  const int armL = addNode(model, "ArmLeft", torso, {0.31f, 0.58f, 0.0f},
                           addMesh(model, boxMesh({0.0f, -0.3f, 0.0f}, {0.13f, 0.6f, 0.14f}, body)));
  if (shield) {
    addNode(model, "Shield", armL, {0.08f, -0.4f, 0.1f},
            addMesh(model, boxMesh({0.0f, 0.0f, 0.0f}, {0.06f, 0.5f, 0.4f}, darker(steel, 0.7f))));
  }
  fitBounds(model);
  return model;
}

// The proportions come from `shoulder` (heights) and `length` (along z). A shoulder of 1 gives
// legs of 0.62 and a body of 0.42, so the back is at 1.04.
ModelData quadrupedModel(const std::string& name, glm::vec4 coat, float shoulder, float length,
                         bool antlers) {
  const glm::vec4 hooves = darker(coat, 0.4f);
  ModelData model;
  model.name = name;
  const int root = addNode(model, "Root", -1, glm::vec3(0.0f), -1);
  const float legH = shoulder * 0.62f;
  const float bodyH = shoulder * 0.42f;
  const float width = length * 0.28f;
  const int body = addNode(model, "Body", root, {0.0f, legH, 0.0f},
                           addMesh(model, boxMesh({0.0f, bodyH * 0.5f, 0.0f},
                                                  {width, bodyH, length * 0.75f}, coat)));
  const float legX = width * 0.35f, legZ = length * 0.3f, legW = width * 0.28f;
  // Bit by bit: 0 and 1 are the front legs, 2 and 3 the hind ones, and odd numbers stand on the +x
  // side. Each leg reaches 0.04 into the body, so no gap shows between them.
  for (int i = 0; i < 4; ++i) {
    const glm::vec3 at{(i % 2 ? legX : -legX), 0.0f, (i < 2 ? legZ : -legZ)};
    addNode(model, "Leg" + std::to_string(i), root, at,
            addMesh(model, boxMesh({0.0f, legH * 0.5f + 0.02f, 0.0f}, {legW, legH + 0.04f, legW}, hooves)));
  }
  // The neck hangs on the body, and the head and antlers on the neck, so turning the neck's node
  // carries both along.
  const int neck = addNode(model, "Neck", body, {0.0f, bodyH * 0.7f, length * 0.34f},
                           addMesh(model, boxMesh({0.0f, shoulder * 0.2f, shoulder * 0.08f},
                                                  {width * 0.45f, shoulder * 0.5f, width * 0.5f}, coat)));
  addNode(model, "Head", neck, {0.0f, shoulder * 0.42f, shoulder * 0.12f},
          addMesh(model, boxMesh({0.0f, 0.0f, shoulder * 0.12f},
                                 {width * 0.42f, shoulder * 0.18f, shoulder * 0.36f}, coat)));
  if (antlers) {
    addNode(model, "Antlers", neck, {0.0f, shoulder * 0.55f, shoulder * 0.08f},
            addMesh(model, boxMesh({0.0f, shoulder * 0.1f, 0.0f},
                                   {width * 1.1f, shoulder * 0.2f, 0.04f}, darker(coat, 0.6f))));
  }
  addNode(model, "Tail", body, {0.0f, bodyH * 0.8f, -length * 0.38f},
          addMesh(model, boxMesh({0.0f, -shoulder * 0.12f, -0.04f},
                                 {width * 0.15f, shoulder * 0.3f, 0.08f}, darker(coat, 0.7f))));
  fitBounds(model);
  return model;
}

ModelData treeModel() {
  ModelData model;
  model.name = "tree";
  const int root = addNode(model, "Trunk", -1, glm::vec3(0.0f),
                           addMesh(model, latheMesh({{0.0f, 0.0f}, {0.22f, 0.0f}, {0.15f, 2.2f}, {0.0f, 2.2f}},
                                                    7, glm::vec3(0.0f), {0.38f, 0.26f, 0.16f, 1.0f})));
  const glm::vec4 leaves{0.16f, 0.4f, 0.18f, 1.0f};
  // Three stacked cones, 1.9 tall, starting at 1.6, 2.7 and 3.8, with radii 1.5, 1.15 and 0.8.
  // Each begins 0.8 below the tip of the one under it, and the lowest hides the trunk's top at
  // 2.2. The factors 1, 1.12 and 1.24 make the upper ones lighter.
  for (int i = 0; i < 3; ++i) {
    const float y = 1.6f + 1.1f * static_cast<float>(i);
    const float r = 1.5f - 0.35f * static_cast<float>(i);
    addNode(model, "Leaves" + std::to_string(i), root, {0.0f, y, 0.0f},
            addMesh(model, latheMesh({{0.0f, 0.0f}, {r, 0.0f}, {0.0f, 1.9f}}, 8, glm::vec3(0.0f),
                                     darker(leaves, 1.0f + 0.12f * static_cast<float>(i)))));
  }
  fitBounds(model);
  return model;
}

ModelData tentModel() {
  Mesh mesh;
  mesh.baseColor = glm::vec4(1.0f);
  const glm::vec3 l0(-0.5f, 0, -0.5f), l1(-0.5f, 0, 0.5f), r0(0.5f, 0, -0.5f), r1(0.5f, 0, 0.5f);
  const glm::vec3 t0(0, 1, -0.5f), t1(0, 1, 0.5f);
  // The roof rises 1 over a half width of 0.5, so its normal is (-1, 0.5, 0) before scaling: its
  // dot product with the slope (0.5, 1, 0) is 0.
  addQuad(mesh, l0, l1, t1, t0, glm::normalize(glm::vec3(-1, 0.5f, 0)));
  addQuad(mesh, r1, r0, t0, t1, glm::normalize(glm::vec3(1, 0.5f, 0)));
  // The two gables, the front one dark where it opens.
  for (const auto& [a, b, top, z] : {std::tuple{r0, l0, t0, -1.0f}, std::tuple{l1, r1, t1, 1.0f}}) {
    // Triangles of their own, since addQuad takes four corners and leaves them white, while a
    // gable needs its own shade.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const glm::vec4 shade = z > 0 ? glm::vec4(0.35f, 0.3f, 0.25f, 1.0f) : glm::vec4(1.0f);
    for (glm::vec3 p : {a, b, top}) mesh.vertices.push_back(Vertex{p, {0, 0, z}, shade});
    for (std::uint32_t i : {0u, 1u, 2u}) mesh.indices.push_back(base + i);
  }
  return oneMesh("tent", std::move(mesh));
}

ModelData rockModel() {
  // The reshaping works on the finished vertices and shifts them along z by 0.2 of their height,
  // 0.136 at the top. It has to come before oneMesh, which measures the bounds.
  Mesh mesh = latheMesh({{0.0f, 0.0f}, {0.6f, 0.0f}, {0.55f, 0.35f}, {0.3f, 0.62f}, {0.0f, 0.68f}}, 6,
                        glm::vec3(0.0f), {0.5f, 0.49f, 0.47f, 1.0f});
  // Squashed and skewed, so that it reads as a stone, not a dome.
  for (Vertex& v : mesh.vertices) v.position = {v.position.x * 1.3f, v.position.y, v.position.z * 0.9f + v.position.y * 0.2f};
  return oneMesh("rock", std::move(mesh));
}

ModelData grassModel() {
  Mesh mesh;
  mesh.baseColor = {0.3f, 0.52f, 0.2f, 1.0f};
  // Three upright blades through one axis, turned 0, 60 and 120 degrees; 180 would repeat the
  // first. Each narrows from 0.5 wide at the ground to 0.15 at a height of 0.45.
  for (int i = 0; i < 3; ++i) {
    const float a = kPi * static_cast<float>(i) / 3.0f;
    const glm::vec3 side(std::cos(a) * 0.25f, 0.0f, std::sin(a) * 0.25f);
    // Tilted upward from the blade's true normal, so the grass takes light from above as well as
    // from the side.
    const glm::vec3 normal(-std::sin(a), 0.3f, std::cos(a));
    addQuad(mesh, -side, side, side * 0.3f + glm::vec3(0.0f, 0.45f, 0.0f),
            -side * 0.3f + glm::vec3(0.0f, 0.45f, 0.0f), glm::normalize(normal));
  }
  return oneMesh("grass", std::move(mesh));
}

}  // namespace tervanel::view3d
