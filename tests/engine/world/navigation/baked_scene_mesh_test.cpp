// A scene of the content folder takes the baked mesh beside it; without a
// usable one it builds its mesh and says in one line which file and why.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/core/scenes/scene_file.h"
#include "engine/world/navigation/baked_mesh_file.h"
#include "engine/world/navigation/navigation_fixture.h"
#include "support/temp_dir.h"

namespace tervanel {
namespace {

using testing::agent;
using testing::ground;
using testing::obstacle;

// A ground with a wall across most of it, the wall at `wallX`, and a deer.
std::vector<nlohmann::json> walled(float wallX = 3.0f) {
  return {ground("Ground", {30, 1, 30}), obstacle("Wall", {1, 2, 20}, wallX, 0),
          agent("Deer", {-8, 0, 0})};
}

void writeBytes(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

class BakedSceneMeshTest : public ::testing::Test, public testing::NavigationFixture {
 protected:
  BakedSceneMeshTest() {
    std::filesystem::create_directories(root / "scenes");
    content = ContentLibrary(root.path());
  }

  // Writes scenes/NAME.json of these objects.
  std::filesystem::path writeScene(const std::string& name,
                                   const std::vector<nlohmann::json>& objects) {
    const std::filesystem::path file = root / "scenes" / (name + ".json");
    std::ofstream(file) << nlohmann::json{{"objects", objects}}.dump();
    return file;
  }

  SceneDescription parsed(const std::vector<nlohmann::json>& objects) {
    std::vector<std::string> errors;
    std::optional<SceneDescription> scene =
        parseSceneFile("scene.json", nlohmann::json{{"objects", objects}}.dump(), registry, errors);
    EXPECT_TRUE(scene) << errors.front();
    return scene ? std::move(*scene) : SceneDescription{};
  }
  NavGeometry geometryOf(const std::vector<nlohmann::json>& objects) {
    const std::optional<NavGeometry> geometry =
        sceneNavGeometry(registry, content, parsed(objects));
    EXPECT_TRUE(geometry);
    return geometry.value_or(NavGeometry{});
  }
  std::vector<unsigned char> bakeOf(const std::vector<nlohmann::json>& objects) {
    NavMeshBake bake = bakeNavMesh(geometryOf(objects));
    EXPECT_FALSE(bake.bytes.empty()) << bake.error;
    return std::move(bake.bytes);
  }

  // The log lines from the `from`th on that name a baked mesh file, with their level.
  std::vector<std::string> bakedMeshLines(std::size_t from = 0) {
    std::vector<std::string> lines;
    const std::vector<LogLine>& log = runtime().log().lines();
    for (std::size_t i = from; i < log.size(); ++i) {
      const LogLine& line = log[i];
      if (line.text.find(".navmesh") == std::string::npos) continue;
      lines.push_back((line.level == LogLevel::Error ? "error " : "debug ") + line.text);
    }
    return lines;
  }

  test_support::TempDir root{"tervanel-baked"};
};

TEST_F(BakedSceneMeshTest, AMissingStaleOrDamagedMeshIsRebuiltWithOneLineSayingWhy) {
  const std::vector<unsigned char> fresh = bakeOf(walled());
  std::vector<unsigned char> flipped = fresh;
  flipped[flipped.size() - 40] ^= 0x10;
  struct Case {
    const char* name;
    std::optional<std::vector<unsigned char>> file;  // none: no file
    std::string line;                                // "" when none is expected
  };
  const Case cases[] = {
      {"Fresh", fresh, ""},
      {"Missing", std::nullopt, "debug %: no baked navigation mesh; the mesh is built at load"},
      {"Stale", bakeOf(walled(5.0f)),
       "debug %: stale: the ground, obstacles or agent settings changed since it was baked; the "
       "mesh is built at load"},
      {"Damaged", flipped, "error %: its mesh data is damaged; the mesh is built at load"},
      {"Foreign", std::vector<unsigned char>(80, '{'),
       "error %: not a baked navigation mesh (no \"TVNM\" header); the mesh is built at load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path scene = writeScene(c.name, walled());
    const std::filesystem::path meshFile = root / "scenes" / (std::string(c.name) + ".navmesh");
    if (c.file) writeBytes(meshFile, *c.file);
    const std::size_t before = runtime().log().lines().size();
    runtime().scenes().loadScene(c.name);
    const std::vector<std::string> lines = bakedMeshLines(before);
    std::string expected = c.line;
    if (const std::size_t at = expected.find('%'); at != std::string::npos) {
      expected.replace(at, 1, meshFile.string());
    }
    EXPECT_EQ(lines,
              expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
    ASSERT_TRUE(navigation().mesh()) << navigation().buildError();
    EXPECT_TRUE(navigation().buildError().empty());
    EXPECT_TRUE(agentOn("Deer").setDestination({8, 0, 0})) << "the deer stands on the mesh";
  }
}

// What stands in the file's place is never read as a mesh, nor waited on.
TEST_F(BakedSceneMeshTest, AFileThatCannotBeReadIsAnErrorAndTheMeshIsBuilt) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    std::string why;
  };
  const Case cases[] = {
      {"Folder", [](const auto& file) { std::filesystem::create_directories(file); },
       "Is a directory"},
      {"Pipe", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       "not a regular file"},
      {"Huge",
       [](const auto& file) {
         std::ofstream{file};
         std::filesystem::resize_file(file, kMaxBakedMeshBytes + 1);  // sparse: no disk used
       },
       std::to_string(kMaxBakedMeshBytes + 1) + " bytes, more than a baked mesh may hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeScene(c.name, walled());
    const std::filesystem::path meshFile = root / "scenes" / (std::string(c.name) + ".navmesh");
    c.make(meshFile);
    const std::size_t before = runtime().log().lines().size();
    runtime().scenes().loadScene(c.name);
    const std::vector<std::string> lines = bakedMeshLines(before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("error " + meshFile.string() + ": cannot be read: " + c.why, 0), 0u)
        << lines[0];
    EXPECT_TRUE(navigation().mesh());
  }
}

// The file is what the scene gets: a mesh of other boxes, filed under this
// scene's inputs, is the mesh the scene plays on.
TEST_F(BakedSceneMeshTest, AMatchingFileIsReadNotBuilt) {
  const std::vector<nlohmann::json> small = {ground("Ground", {12, 1, 12})};
  const std::vector<nlohmann::json> large = {ground("Ground", {40, 1, 40})};
  std::vector<unsigned char> bytes = bakeOf(large);
  // The header: "TVNM", the layout (4 bytes), then the input hash.
  const std::uint64_t smallHash = navInputHash(geometryOf(small));
  std::memcpy(bytes.data() + 8, &smallHash, sizeof smallHash);
  writeScene("Level", small);
  writeBytes(root / "scenes" / "Level.navmesh", bytes);
  runtime().scenes().loadScene("Level");
  ASSERT_TRUE(navigation().mesh());
  EXPECT_EQ(bakedMeshLines(), std::vector<std::string>{});
  EXPECT_GT(navigation().mesh()->boundsMax().x, 15.0f) << "the large ground's mesh";
}

// A level walks the same on its baked mesh as on the mesh built at load.
TEST_F(BakedSceneMeshTest, AnAgentWalksTheSameOnTheBakedAndTheBuiltMesh) {
  writeScene("Level", walled());
  auto walk = [&] {
    runtime().scenes().loadScene("Level");
    agentOn("Deer").setDestination({8, 0, 4});
    std::vector<glm::vec3> track;
    for (int i = 0; i < 240; ++i) {
      runtime().frame(1.0f / 60.0f);
      track.push_back(positionOf("Deer"));
    }
    return track;
  };
  const std::vector<glm::vec3> built = walk();
  writeBytes(root / "scenes" / "Level.navmesh", bakeOf(walled()));
  const std::vector<glm::vec3> baked = walk();
  EXPECT_EQ(bakedMeshLines().size(), 1u) << "only the first load, without a file, says so";
  EXPECT_EQ(baked, built);
  EXPECT_GT(glm::length(built.back() - built.front()), 10.0f) << "the deer went round the wall";
}

// Scenes outside the content's scenes folder (a script's own, one held in
// memory) have no baked mesh to miss: theirs is built without a word.
TEST_F(BakedSceneMeshTest, AScriptsOwnSceneOrOneInMemoryBuildsQuietly) {
  std::filesystem::create_directories(root / "scripts");
  std::vector<std::string> errors;
  const std::optional<SceneDescription> own =
      parseSceneFile((root / "scripts" / "own.json").string(),
                     nlohmann::json{{"objects", walled()}}.dump(), registry, errors);
  ASSERT_TRUE(own);
  runtime().activateScene("own", *own);
  EXPECT_TRUE(navigation().mesh());
  load("InMemory", walled());
  EXPECT_TRUE(navigation().mesh());
  EXPECT_EQ(runtime().log().lines().size(), 0u) << runtime().log().lines().front().text;
}

}  // namespace
}  // namespace tervanel
