/*
 * Follows a model from the bytes of a .glb file to posed nodes: decodeModel() and loadModelFile()
 * build a ModelData, poseNodes() turns clip samples into one matrix per node, and ModelLibrary
 * keeps loaded models for a run. Tests on the shipped models hold them to fixed sizes, clip names
 * and end poses. Tests on small glTF documents built in memory check the decoder, with one field
 * changed at a time so that a fault can be matched to its exact text. A failed load gives an empty
 * result and fills the error string, so both are checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/core/runtime/runtime_fixture.h"
#include "engine/world/models/model_data.h"
#include "engine/world/models/model_file.h"
#include "engine/world/models/model_library.h"
#include "support/glb_fixture.h"
#include "support/temp_dir.h"

namespace tervanel::models {
namespace {

// Ends in a slash because loadShipped() appends the bare model name to it.
const std::string kModels = std::string(TERVANEL_CONTENT_DIR) + "/models/";

// A model that fails to load marks the test as failed with the loader's own message and yields an
// empty ModelData, so callers need not unwrap an optional.
ModelData loadShipped(const std::string& name) {
  std::string error;
  auto model = loadModelFile(kModels + name + ".glb", error);
  EXPECT_TRUE(model) << error;
  return model ? std::move(*model) : ModelData{};
}

// Gives an index and not a pointer, because poseNodes() returns its matrices in the order of the
// nodes and the same index serves both. An unknown name fails the test and gives 0.
int nodeNamed(const ModelData& model, const std::string& name) {
  for (std::size_t n = 0; n < model.nodes.size(); ++n) {
    if (model.nodes[n].name == name) return static_cast<int>(n);
  }
  ADD_FAILURE() << model.name << " has no node " << name;
  return 0;
}

// glm stores matrices by column, and the fourth column holds the translation.
glm::vec3 origin(const glm::mat4& m) {
  return glm::vec3(m[3]);
}

// The sRGB decoding curve: a straight line near black and a power curve above it. For 0x39, 57 /
// 255 is 0.224, which becomes about 0.041 in linear light.
float srgbToLinear(int byte) {
  const float c = static_cast<float>(byte) / 255.0f;
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

TEST(ModelLoader, ReadsAGeneratedSoldierWhole) {
  const ModelData soldier = loadShipped("soldier");
  EXPECT_EQ(soldier.name, "soldier");
  // Root, hips, torso, head, two arms and forearms, two legs and shins, shield, weapon.
  EXPECT_EQ(soldier.nodes.size(), 14u);
  for (std::size_t n = 0; n < soldier.nodes.size(); ++n) {
    // Parents come before their children, so one forward pass can place all nodes. For node 0 this
    // means a negative parent, the mark of a root.
    EXPECT_LT(soldier.nodes[n].parent, static_cast<int>(n)) << soldier.nodes[n].name;
  }
  std::vector<std::string> clips;
  for (const Clip& clip : soldier.clips) clips.push_back(clip.name);
  // Compares the order as well as the names, so reordering the clips in the file fails here.
  EXPECT_EQ(clips, (std::vector<std::string>{"SoldierIdle", "SoldierWalk", "SoldierRun",
                                             "SoldierAttack", "SoldierHit", "SoldierDead",
                                             "SoldierSwim"}));
  // The lengths the scenes give the clips.
  ASSERT_NE(soldier.findClip("SoldierRun"), nullptr);
  EXPECT_FLOAT_EQ(soldier.findClip("SoldierRun")->length, 0.8f);
  EXPECT_FLOAT_EQ(soldier.findClip("SoldierDead")->length, 1.5f);
  EXPECT_EQ(soldier.findClip("Fly"), nullptr);
  // The hips' first face is the trousers' colour, #39485c, in linear light.
  const Node& hips = soldier.nodes[static_cast<std::size_t>(nodeNamed(soldier, "Hips"))];
  // A negative index means a node without a mesh. The check must come before the cast, which would
  // turn -1 into a huge index.
  ASSERT_GE(hips.mesh, 0);
  const Mesh& mesh = soldier.meshes[static_cast<std::size_t>(hips.mesh)];
  ASSERT_FALSE(mesh.vertices.empty());
  const glm::vec4 colour = mesh.vertices[0].color;
  // The tolerance is one step of an 8-bit channel, room for a colour rounded to a byte.
  EXPECT_NEAR(colour.r, srgbToLinear(0x39), 1.0f / 255);
  EXPECT_NEAR(colour.g, srgbToLinear(0x48), 1.0f / 255);
  EXPECT_NEAR(colour.b, srgbToLinear(0x5c), 1.0f / 255);
  EXPECT_FLOAT_EQ(colour.a, 1.0f);
  EXPECT_EQ(mesh.indices.size() % 3, 0u);
  // A man's height, standing on the ground.
  EXPECT_NEAR(soldier.boundsMin.y, 0.0f, 0.02f);
  EXPECT_GT(soldier.boundsMax.y, 1.7f);
  EXPECT_LT(soldier.boundsMax.y, 1.95f);
}

TEST(ModelLoader, TheFlameGlows) {
  const ModelData torch = loadShipped("torch");
  const Node& flame = torch.nodes[static_cast<std::size_t>(nodeNamed(torch, "Flame"))];
  ASSERT_GE(flame.mesh, 0);
  EXPECT_GT(torch.meshes[static_cast<std::size_t>(flame.mesh)].emissive.r, 0.5f);
  const Node& pole = torch.nodes[0];
  // The pole's mesh in the same file has no glow at all, so the emissive colour is kept per mesh
  // and not spread over the model.
  EXPECT_EQ(torch.meshes[static_cast<std::size_t>(pole.mesh)].emissive, glm::vec3(0.0f));
}

// Two nodes: a root and a child one metre up it. "Turn" turns the root a
// quarter about Y over one second; "Lift" moves it 2 m up over two seconds.
ModelData twoNodes() {
  ModelData model;
  model.nodes.resize(2);
  model.nodes[0].name = "Root";
  model.nodes[1].name = "Child";
  model.nodes[1].parent = 0;
  model.nodes[1].translation = {0.0f, 1.0f, 0.0f};
  // The sine and cosine of 45 degrees, half the turn. A quaternion holds the half angle, so {0,
  // half, 0, half} in x, y, z, w order is 90 degrees about Y.
  const float half = std::sqrt(0.5f);
  Clip turn{"Turn", 1.0f, {Channel{0, ChannelPath::Rotation, {0.0f, 1.0f},
                                   {{0, 0, 0, 1}, {0, half, 0, half}}}}};
  // Keys are four wide for every path; a translation uses the first three and leaves the last at
  // 0.
  Clip lift{"Lift", 2.0f, {Channel{0, ChannelPath::Translation, {0.0f, 2.0f},
                                   {{0, 0, 0, 0}, {0, 2, 0, 0}}}}};
  model.clips = {turn, lift};
  return model;
}

// The angle about Y of a matrix's X axis, in degrees.
float yaw(const glm::mat4& m) {
  // A positive turn about Y carries the X axis towards -Z, hence the minus sign. After 90 degrees
  // the axis is (0, 0, -1), and atan2(1, 0) gives 90.
  return glm::degrees(std::atan2(-m[0][2], m[0][0]));
}

TEST(PoseNodes, SamplesAndBlendsClips) {
  const ModelData model = twoNodes();
  const Clip* turn = model.findClip("Turn");
  const Clip* lift = model.findClip("Lift");
  struct Case {
    const char* what;
    std::vector<ClipSample> samples;
    float yawDegrees;
    float rootHeight;
  };
  // A clip with no channel for a path counts there as the rest pose. At 50/50, Turn's 90 degrees
  // meets Lift's 0 and gives 45, while Lift's 2 m meets Turn's 0 and gives 1 m. Weights of 3 and 3
  // give the same result. In the last row the sample without a clip must lose its weight too: Lift
  // at 1 s stays at 1 m and does not drop to 0.5.
  const std::vector<Case> cases = {
      {"no samples: the rest pose", {}, 0.0f, 0.0f},
      {"at the clip's start", {{turn, 0.0f, 1.0f}}, 0.0f, 0.0f},
      {"half way", {{turn, 0.5f, 1.0f}}, 45.0f, 0.0f},
      {"at its end", {{turn, 1.0f, 1.0f}}, 90.0f, 0.0f},
      {"past its end: held", {{turn, 3.0f, 1.0f}}, 90.0f, 0.0f},
      {"before its start: held", {{turn, -1.0f, 1.0f}}, 0.0f, 0.0f},
      {"50/50 with the rest of another clip", {{turn, 1.0f, 0.5f}, {lift, 2.0f, 0.5f}}, 45.0f, 1.0f},
      {"weights are normalised", {{turn, 1.0f, 3.0f}, {lift, 2.0f, 3.0f}}, 45.0f, 1.0f},
      {"a weight of 0 counts for nothing", {{turn, 1.0f, 0.0f}, {lift, 2.0f, 1.0f}}, 0.0f, 2.0f},
      {"all weights 0: the rest pose", {{turn, 1.0f, 0.0f}}, 0.0f, 0.0f},
      {"no clip: skipped", {{nullptr, 1.0f, 1.0f}, {lift, 1.0f, 1.0f}}, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<glm::mat4> pose = poseNodes(model, c.samples);
    ASSERT_EQ(pose.size(), 2u);
    EXPECT_NEAR(yaw(pose[0]), c.yawDegrees, 1e-3f);
    EXPECT_NEAR(origin(pose[0]).y, c.rootHeight, 1e-5f);
    // The child rides on the root: one metre above it, turned with it.
    EXPECT_NEAR(origin(pose[1]).y, c.rootHeight + 1.0f, 1e-5f);
    // Neither clip has a channel for the child, so its turn can come only from its parent's
    // matrix.
    EXPECT_NEAR(yaw(pose[1]), c.yawDegrees, 1e-3f);
  }
}

TEST(PoseNodes, RotationsTakeTheShortWay) {
  ModelData model = twoNodes();
  // The same end turn written as its negative quaternion.
  const float half = std::sqrt(0.5f);
  // A quaternion and its negative are the same rotation, but this one has a negative dot product
  // with the first key. Blending without flipping the sign would go the long way round and stand
  // at -135 degrees half way, not 45.
  model.clips[0].channels[0].values[1] = {0, -half, 0, -half};
  const ClipSample sample{&model.clips[0], 0.5f, 1.0f};
  EXPECT_NEAR(yaw(poseNodes(model, {&sample, 1})[0]), 45.0f, 1e-3f);
}

TEST(ModelClips, EveryDeathEndsLyingOnTheGround) {
  struct Case {
    const char* model;
    const char* clip;
    const char* node;
    float restAbove;   // the node's height at rest is above this
    float deadBelow;   // and at the clip's end below this
  };
  const std::vector<Case> cases = {
      {"hero_korvan", "HeroDead", "Head", 1.4f, 0.35f},
      {"hero_valdor", "HeroDead", "Head", 1.4f, 0.35f},
      {"hero_zemrin", "HeroDead", "Head", 1.4f, 0.35f},
      {"soldier", "SoldierDead", "Head", 1.4f, 0.35f},
      {"enemy", "EnemyDead", "Head", 1.4f, 0.35f},
      {"villager", "VillagerDead", "Head", 1.4f, 0.35f},
      {"guide", "GuideDead", "Head", 1.4f, 0.35f},
      // A beast falls on its side: its body's middle comes down to half its width.
      {"deer", "DeerDead", "Body", 0.8f, 0.25f},
      {"wolf", "WolfDead", "Body", 0.6f, 0.25f},
      {"horse", "HorseDead", "Body", 1.2f, 0.35f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const ModelData model = loadShipped(c.model);
    const Clip* death = model.findClip(c.clip);
    ASSERT_NE(death, nullptr);
    const auto node = static_cast<std::size_t>(nodeNamed(model, c.node));
    // No samples gives the rest pose. Seeing the node high up first shows that the low reading
    // below comes from the clip and not from a node that was low all along.
    EXPECT_GT(origin(poseNodes(model, {})[node]).y, c.restAbove);
    // Sampled at exactly the clip's length, the pose in which a body stays once the clip has run
    // out.
    const ClipSample end{death, death->length, 1.0f};
    const std::vector<glm::mat4> pose = poseNodes(model, {&end, 1});
    EXPECT_LT(origin(pose[node]).y, c.deadBelow);
    EXPECT_GT(origin(pose[node]).y, 0.0f);  // on the ground, not in it
  }
}

TEST(ModelClips, LoopsEndWhereTheyBegin) {
  // A looping clip whose last pose differs from its first jumps at every turn.
  const char* models[] = {"hero_korvan", "soldier", "enemy", "villager", "guide",
                          "horse",       "deer",    "wolf"};
  // Matched as endings, since each model puts its own name in front: "SoldierRun" is a loop,
  // "SoldierDead" is not.
  const char* loops[] = {"Idle", "Walk", "Run", "Swim", "Ride"};
  for (const char* name : models) {
    const ModelData model = loadShipped(name);
    // Counted so that a model whose clip names match no ending fails, where it would otherwise
    // pass with nothing compared.
    int looped = 0;
    for (const Clip& clip : model.clips) {
      const bool loops_ = std::any_of(std::begin(loops), std::end(loops), [&](const char* suffix) {
        return clip.name.ends_with(suffix);
      });
      if (!loops_) continue;
      ++looped;
      SCOPED_TRACE(clip.name);
      const ClipSample first{&clip, 0.0f, 1.0f};
      // poseNodes() holds a clip at its end and does not wrap round, so this is truly the last
      // pose and not the first one again.
      const ClipSample last{&clip, clip.length, 1.0f};
      const std::vector<glm::mat4> a = poseNodes(model, {&first, 1});
      const std::vector<glm::mat4> b = poseNodes(model, {&last, 1});
      for (std::size_t n = 0; n < a.size(); ++n) {
        for (int c = 0; c < 4; ++c) {
          // The matrices include the parents' movement, so a gap in one joint shows up in the
          // nodes below it too. The first node named in the output is the place to look.
          for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[n][c][r], b[n][c][r], 1e-4f) << model.nodes[n].name;
        }
      }
    }
    EXPECT_GE(looped, 3) << name << ": idle, walk and run at least";
  }
}

TEST(ModelClips, ScaleThatReads) {
  // Heights of the rest pose, in metres.
  struct Case {
    const char* model;
    float low;
    float high;
  };
  // The ranges are for boundsMax.y. With the feet checked to be within 5 cm of the ground, that is
  // the model's height.
  const std::vector<Case> cases = {
      {"hero_korvan", 1.7f, 1.95f}, {"hero_valdor", 1.7f, 1.95f}, {"hero_zemrin", 1.7f, 1.95f},
      {"soldier", 1.7f, 1.95f},     {"enemy", 1.7f, 1.95f},       {"villager", 1.7f, 1.95f},
      {"guide", 1.95f, 2.2f},  // his staff stands above his head
      // The horse's back at 1.6 m, its head above; the deer's antlers above its head.
      {"horse", 1.9f, 2.6f},        {"deer", 1.3f, 2.0f},         {"wolf", 0.8f, 1.2f},
      {"house", 4.0f, 6.0f},        {"gate", 3.0f, 4.0f},         {"door", 2.4f, 3.2f},
      {"torch", 1.7f, 2.3f},        {"wagon", 1.2f, 2.0f},        {"rock_3x2", 1.4f, 1.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    const ModelData model = loadShipped(c.model);
    EXPECT_NEAR(model.boundsMin.y, 0.0f, 0.05f);  // standing on the ground
    EXPECT_GE(model.boundsMax.y, c.low);
    EXPECT_LE(model.boundsMax.y, c.high);
  }
  // The horse's shoulder: the top of its body, under the saddle.
  const ModelData horse = loadShipped("horse");
  const auto body = static_cast<std::size_t>(nodeNamed(horse, "Body"));
  float top = 0.0f;
  // Vertices are stored in the node's own space, so the rest pose has to place them before their
  // heights mean metres above the ground.
  const glm::mat4 place = poseNodes(horse, {})[body];
  for (const Vertex& v : horse.meshes[static_cast<std::size_t>(horse.nodes[body].mesh)].vertices) {
    const glm::vec3 p = glm::vec3(place * glm::vec4(v.position, 1.0f));
    if (std::abs(p.z) > 0.6f) top = std::max(top, p.y);  // clear of the saddle in the middle
  }
  EXPECT_NEAR(top, 1.6f, 0.05f);
}

// Each case swaps one piece of text in a sound triangle document and leaves the binary part alone,
// so the named fault is the only one there.
TEST(ModelLoader, FaultsNameTheFileAndThePointer) {
  struct Case {
    const char* what;
    std::string json;
    // Starts with a JSON pointer to the field at fault, with list positions counted from 0.
    std::string fault;  // after "FILE: "
  };
  using test_support::triangleGltfWith;
  // The sizes behind two cases: three VEC3 positions of 4-byte floats fill the 36-byte view, so a
  // count of 4 would need 48. With the count cut to 2, only vertices 0 and 1 exist, and the third
  // index, 2 at position 2, is out of range.
  const std::vector<Case> cases = {
      {"a node's mesh", triangleGltfWith(R"("mesh":0)", R"("mesh":4)"), "/nodes/0/mesh: no such mesh"},
      {"a child", triangleGltfWith(R"("mesh":0})", R"("mesh":0,"children":[7]})"),
       "/nodes/0/children/0: no such node"},
      {"a scene's root", triangleGltfWith(R"("nodes":[0]})", R"("nodes":[0,0]})"),
       "/scenes/0/nodes/1: node 0 is already in the tree"},
      {"the positions' accessor", triangleGltfWith(R"("POSITION":0)", R"("POSITION":9)"),
       "/meshes/0/primitives/0/attributes/POSITION: no such accessor"},
      {"no positions", triangleGltfWith(R"("POSITION":0)", R"("NORMAL":0)"),
       "/meshes/0/primitives/0/attributes: no POSITION"},
      {"lines", triangleGltfWith(R"("mode":4)", R"("mode":1)"),
       "/meshes/0/primitives/0/mode: expected triangles (4), found 1"},
      {"an accessor past its view", triangleGltfWith(R"("count":3,"type":"VEC3")", R"("count":4,"type":"VEC3")"),
       "/accessors/0: reaches past the end of its buffer view of 36 bytes"},
      {"positions that are no vectors", triangleGltfWith(R"("count":3,"type":"VEC3")", R"("count":3,"type":"VEC2")"),
       "/accessors/0/type: expected VEC3 (used at /meshes/0/primitives/0/attributes/POSITION)"},
      {"an index past the vertices",
       triangleGltfWith(R"("bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[1,1,0]})",
                        R"("bufferView":0,"componentType":5126,"count":2,"type":"VEC3","min":[0,0,0],"max":[1,0,0]})"),
       "/meshes/0/primitives/0/indices: index 2 at 2 is past the 2 vertices"},
      {"a clip's sampler", triangleGltfWith(R"("sampler":0)", R"("sampler":3)"),
       "/animations/0/channels/0/sampler: no such sampler"},
      {"a clip's node", triangleGltfWith(R"("node":0,"path")", R"("node":5,"path")"),
       "/animations/0/channels/0/target/node: no such node"},
      {"a morph target's weights", triangleGltfWith(R"("path":"rotation")", R"("path":"weights")"),
       "/animations/0/channels/0/target/path: expected translation, rotation or scale, found "
       "\"weights\""},
      {"stepped keys", triangleGltfWith(R"("interpolation":"LINEAR")", R"("interpolation":"STEP")"),
       "/animations/0/samplers/0/interpolation: expected LINEAR, found \"STEP\""},
      {"rotations as vectors of three",
       triangleGltfWith(R"("count":2,"type":"VEC4")", R"("count":2,"type":"VEC3")"),
       "/accessors/3/type: expected VEC4 (used at /animations/0/samplers/0/output)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    const auto bytes = test_support::makeGlb(c.json, test_support::triangleBin());
    // The first argument is the name that opens the error text; the second is the name of the
    // model.
    EXPECT_FALSE(decodeModel("broken.glb", "broken", bytes, error));
    // Compared whole, so any change to a message's wording or pointer has to be made here as well.
    EXPECT_EQ(error, "broken.glb: " + c.fault);
  }
}

// The base of the fault cases: were the unchanged document rejected, their errors would say
// nothing about the field that was swapped.
TEST(ModelLoader, TheFixtureItselfDecodes) {
  std::string error;
  const auto bytes = test_support::makeGlb(test_support::kTriangleGltf, test_support::triangleBin());
  const auto model = decodeModel("fine.glb", "fine", bytes, error);
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->meshes.size(), 1u);
  EXPECT_EQ(model->meshes[0].indices, (std::vector<std::uint32_t>{0, 1, 2}));
  // No COLOR_0: white.
  EXPECT_EQ(model->meshes[0].vertices[1].color, glm::vec4(1.0f));
  EXPECT_EQ(model->boundsMax, glm::vec3(1.0f, 1.0f, 0.0f));
  ASSERT_NE(model->findClip("Walk"), nullptr);
  EXPECT_FLOAT_EQ(model->findClip("Walk")->length, 1.0f);
}

TEST(ModelLoader, ADeepChainOfNodesLoadsInOrder) {
  // Each node the only child of the one before: deeper than a call stack would go.
  constexpr int kDepth = 100000;
  std::string json = R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[)";
  for (int n = 0; n < kDepth; ++n) {
    // Node n lists n + 1 as its child. The last node is an empty object with no comma after it,
    // which ends the JSON list correctly.
    json += n + 1 < kDepth ? R"({"children":[)" + std::to_string(n + 1) + "]}," : "{}";
  }
  json += "]}";
  std::string error;
  // The four zero bytes only fill the binary part; the document declares no buffer that would use
  // them.
  const auto model = decodeModel("deep.glb", "deep", test_support::makeGlb(json, {0, 0, 0, 0}), error);
  ASSERT_TRUE(model) << error;
  ASSERT_EQ(model->nodes.size(), static_cast<std::size_t>(kDepth));
  // The last node is 99999 and its parent 99998, so the order of parents before children holds
  // down the whole chain.
  EXPECT_EQ(model->nodes.back().parent, kDepth - 2);
}

TEST(ModelLoader, AFileThatIsNoModel) {
  struct Case {
    const char* what;
    std::vector<unsigned char> bytes;
  };
  const std::string json = test_support::kTriangleGltf;
  std::vector<unsigned char> cut = test_support::makeGlb(json, test_support::triangleBin());
  // Drops the last 40 bytes, so the lengths written in the file's headers promise more data than
  // there is.
  cut.resize(cut.size() - 40);
  const std::vector<Case> cases = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"cut short", cut},
      {"JSON that does not parse", test_support::makeGlb("{\"asset\":", test_support::triangleBin())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(decodeModel("odd.glb", "odd", c.bytes, error));
    // rfind() from position 0 tests for a prefix. The pointer is the bare root, as no single field
    // is to blame, and the rest of the message is left free.
    EXPECT_EQ(error.rfind("odd.glb: /: ", 0), 0u) << error;
  }
  std::string error;
  EXPECT_FALSE(loadModelFile("/nonexistent/deer.glb", error));
  // A file that cannot be read has no content to point into, so this message carries no pointer.
  EXPECT_EQ(error, "/nonexistent/deer.glb: cannot be read");
}

TEST(ModelLibrary, LoadsEachModelOnceAndKeepsItsFault) {
  test_support::TempDir folder;
  {
    const auto bytes = test_support::makeGlb(test_support::kTriangleGltf, test_support::triangleBin());
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the library looks for them.
    std::ofstream(folder / "fine.glb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(folder / "broken.glb") << "not a model";
  }
  ModelLibrary library(folder.path());
  // Names come without their extension, and "broken" is listed although it cannot be decoded:
  // being available does not mean being loadable.
  EXPECT_EQ(library.available(), (std::vector<std::string>{"broken", "fine"}));
  const ModelData* fine = library.model("fine");
  ASSERT_NE(fine, nullptr);
  EXPECT_EQ(fine->name, "fine");
  // Once loaded it stays: the file going away changes nothing.
  std::filesystem::remove(folder / "fine.glb");
  // The same pointer as before, so callers may hold on to it across calls and no second copy is
  // made.
  EXPECT_EQ(library.model("fine"), fine);
  EXPECT_TRUE(library.isLoaded("fine"));
  EXPECT_EQ(library.model("broken"), nullptr);
  EXPECT_EQ(library.error("broken").rfind((folder / "broken.glb").string() + ": /: ", 0), 0u)
      << library.error("broken");
  // A name is not a path: one with a folder step in it is refused with its own message, even
  // though it ends in a known model's name.
  EXPECT_EQ(library.model("../fine"), nullptr);
  EXPECT_NE(library.error("../fine").find("not a model name"), std::string::npos);
  // One model that cannot be loaded makes the whole call false. "fine" alone succeeds although its
  // file is gone, because the loaded copy answers.
  EXPECT_FALSE(library.preload({"fine", "missing"}));
  EXPECT_TRUE(library.preload({"fine"}));
}

TEST(ModelLibrary, OneLibraryARunOverItsContentFolder) {
  // A plain struct and not the test's own fixture, so that two runs can exist side by side in one
  // test.
  struct Run : public ::tervanel::testing::RuntimeFixture {
    // The content folder is set while the run is being built, ahead of the first
    // ModelLibrary::of(), which takes its folder from it.
    explicit Run(const std::filesystem::path& root) { content = ContentLibrary(root); }
  };
  test_support::TempDir root;
  std::filesystem::create_directories(root / "models");
  {
    const auto bytes = test_support::makeGlb(test_support::kTriangleGltf, test_support::triangleBin());
    std::ofstream(root / "models/fine.glb", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  Run first(root.path());
  Run second(root.path());
  ModelLibrary& library = ModelLibrary::of(first.runtime());
  EXPECT_EQ(library.folder(), root / "models");
  const ModelData* fine = library.model("fine");
  ASSERT_NE(fine, nullptr);
  // Asking again for the same runtime gives the same library, so the parts of a run share the
  // loaded models without passing the library around.
  EXPECT_EQ(&ModelLibrary::of(first.runtime()), &library);
  EXPECT_EQ(ModelLibrary::of(first.runtime()).model("fine"), fine);
  // Another run has its own.
  EXPECT_NE(&ModelLibrary::of(second.runtime()), &library);
  // Both runs read the same folder, yet what the first has loaded does not count as loaded in the
  // second.
  EXPECT_FALSE(ModelLibrary::of(second.runtime()).isLoaded("fine"));
}

}  // namespace
}  // namespace tervanel::models
