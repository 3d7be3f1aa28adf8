// `tervanel bake` writes each scene's mesh beside it, only when its bytes
// change; its check and `tervanel check` name every file that is missing,
// stale, damaged or left over.

#include "app/navmesh_bake.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/content_check.h"
#include "app_test_support.h"
#include "engine/register_kits.h"
#include "game/platform/registry.h"

namespace tervanel {
namespace {

using app_test::TempDir;
using app_test::writeFile;

// A field with a wall at `wallX`.
std::string field(float wallX = 3.0f) {
  // Tests move the wall from 3 to 5 to get a scene whose baked mesh must differ, with all else
  // equal.
  return R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [
      {"kind": "NavigationGround", "fields": {"size": [30, 1, 30]}}]},
    {"name": "Wall", "position": [)" +
         std::to_string(wallX) + R"(, 1, 0], "components": [
      {"kind": "NavigationObstacle", "fields": {"size": [1, 2, 20]}}]}]})";
}

constexpr const char* kYard = R"({"objects": [
  {"name": "Ground", "components": [{"kind": "NavigationGround", "fields": {"size": [12, 1, 12]}}]}]})";

// Read in binary so that bytes compare exactly. A file that cannot be opened gives an empty
// string.
std::string bytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A file replaced by renaming a new one over it gets another inode even when its bytes are the
// same, which comparing contents would miss.
ino_t inodeOf(const std::filesystem::path& file) {
  // The word struct is needed because the function stat hides the type of the same name. The
  // braces zero it, so a failed call returns 0.
  struct stat status {};
  EXPECT_EQ(::stat(file.c_str(), &status), 0) << file;
  return status.st_ino;
}

// Three scenes are ready before each test: "Start" has no navigation, while "Field" and "Yard"
// each give a mesh. The counts in the tests rest on this.
class NavMeshBakeTest : public ::testing::Test {
 protected:
  NavMeshBakeTest() {
    registerWidgets(registry);
    registerNavigation(registry);
    app_test::registerProbe(registry);
    writeFile(root / "scenes/Start.json", app_test::kStartScene);
    writeFile(root / "scenes/Field.json", field());
    writeFile(root / "scenes/Yard.json", kYard);
  }

  std::filesystem::path scenes(const std::string& file) const { return root / "scenes" / file; }

  // The faults of `tervanel check` that name a baked mesh.
  std::vector<std::string> checkFaults() {
    std::vector<std::string> found;
    // The loop holds a member of the returned temporary, which keeps the whole report alive until
    // the loop ends.
    for (const std::string& fault : checkContent(registry, root.path()).faults) {
      // Faults about anything else in this small content folder are dropped, so the tests compare
      // only what concerns meshes.
      if (fault.find(".navmesh") != std::string::npos) found.push_back(fault);
    }
    return found;
  }

  Registry registry;
  TempDir root;
};

TEST_F(NavMeshBakeTest, WritesEachScenesMeshBesideItAndRewritesOnlyWhatChanged) {
  // The last argument chooses the mode: false writes the files, true only checks them.
  BakeReport first = bakeContent(registry, root.path(), false);
  EXPECT_EQ(first.faults, std::vector<std::string>{});
  EXPECT_EQ(first.scenes, 3);
  EXPECT_EQ(first.meshes, 2);
  EXPECT_EQ(first.written, 2);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(root / "scenes")) {
    files.push_back(entry.path().filename().string());
  }
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"Field.json", "Field.navmesh", "Start.json",
                                             "Yard.json", "Yard.navmesh"}))
      << "no mesh for a scene without navigation, no temporary file left";
  EXPECT_EQ(checkFaults(), std::vector<std::string>{});

  // Both are taken before the second bake, which replaces Field's mesh.
  const std::string fieldBytes = bytesOf(scenes("Field.navmesh"));
  const ino_t yard = inodeOf(scenes("Yard.navmesh"));
  writeFile(scenes("Field.json"), field(5.0f));
  const BakeReport second = bakeContent(registry, root.path(), false);
  EXPECT_EQ(second.faults, std::vector<std::string>{});
  // Only the wall in "Field" moved, so one mesh is written and Yard's counts as unchanged. The
  // report has a line for the written file alone.
  EXPECT_EQ(second.written, 1);
  EXPECT_EQ(second.unchanged, 1);
  EXPECT_EQ(second.lines.size(), 1u);
  // The size check above does not stop the test, so at() is used: it throws on an empty list where
  // an index would be undefined.
  EXPECT_NE(second.lines.at(0).find(scenes("Field.navmesh").string()), std::string::npos);
  EXPECT_NE(bytesOf(scenes("Field.navmesh")), fieldBytes);
  EXPECT_EQ(inodeOf(scenes("Yard.navmesh")), yard) << "an unchanged file is not written";
  EXPECT_EQ(bakeContent(registry, root.path(), true).faults, std::vector<std::string>{});
}

// Each way a committed mesh can fall behind its scene, as the check of the
// bake and `tervanel check` see it; checking writes nothing.
TEST_F(NavMeshBakeTest, ChecksNameEachFileThatIsMissingStaleDamagedOrLeftOver) {
  ASSERT_EQ(bakeContent(registry, root.path(), false).faults, std::vector<std::string>{});
  writeFile(root / "scenes/Wood.json", kYard);  // never baked
  writeFile(scenes("Field.json"), field(5.0f));
  std::string yard = bytesOf(scenes("Yard.navmesh"));
  // Flips one bit near the end, which changes the byte whatever it was and keeps the file's
  // length. The file must have at least 20 bytes for the index to be valid.
  yard[yard.size() - 20] ^= 0x04;
  writeFile(scenes("Yard.navmesh"), yard);
  writeFile(scenes("Start.navmesh"), "left over");
  auto at = [&](const char* file) { return scenes(file).string() + ": "; };

  // The bake's check compares with what it would write now, so a moved wall and a flipped bit get
  // the same words. The faults come in the order of the file names.
  EXPECT_EQ(bakeContent(registry, root.path(), true).faults,
            (std::vector<std::string>{
                at("Field.navmesh") +
                    "not what a bake of the scene writes now; tervanel bake writes it again",
                at("Start.navmesh") + "the scene has no navigation; tervanel bake removes it",
                at("Wood.navmesh") + "missing; tervanel bake writes it",
                at("Yard.navmesh") +
                    "not what a bake of the scene writes now; tervanel bake writes it again",
            }));
  // The damaged bytes are still there and "Wood" still has no mesh, so checking repaired nothing.
  EXPECT_EQ(bytesOf(scenes("Yard.navmesh")), yard);
  EXPECT_FALSE(std::filesystem::exists(scenes("Wood.navmesh")));

  // The content check tells the two apart: "Field" is stale because its scene changed, "Yard" is
  // damaged though its scene is the same.
  EXPECT_EQ(checkFaults(),
            (std::vector<std::string>{
                at("Field.navmesh") +
                    "stale: the ground, obstacles or agent settings changed since it was "
                    "baked; tervanel bake writes it again",
                at("Start.navmesh") + "the scene has no navigation; tervanel bake removes it",
                at("Wood.navmesh") +
                    "missing: the scene's navigation mesh is not baked, so it is built at every "
                    "load; tervanel bake writes it",
                at("Yard.navmesh") + "its mesh data is damaged; tervanel bake writes it again",
            }));

  // One bake mends all four: Field, Wood and Yard are written, and the file beside "Start" is
  // removed.
  const BakeReport bake = bakeContent(registry, root.path(), false);
  EXPECT_EQ(bake.written, 3);
  EXPECT_EQ(bake.removed, 1);
  EXPECT_FALSE(std::filesystem::exists(scenes("Start.navmesh")));
  EXPECT_EQ(checkFaults(), std::vector<std::string>{});
}

// The two scenes fail at different points: "Broken" is faulty as a scene, while "Ledge" is read
// but its ground of 0.6 by 0.6 yields no mesh.
TEST_F(NavMeshBakeTest, ASceneThatGivesNoMeshIsAFaultAndTheOthersAreStillBaked) {
  writeFile(root / "scenes/Ledge.json", R"({"objects": [
    {"name": "Ledge", "components": [{"kind": "NavigationGround", "fields": {"size": [0.6, 1, 0.6]}}]}]})");
  writeFile(root / "scenes/Broken.json", R"({"objects": [{"name": "A", "layer": "top"}]})");
  const BakeReport report = bakeContent(registry, root.path(), false);
  ASSERT_EQ(report.faults.size(), 2u);
  // Searching backwards from position 0 can match only at the start, so this tests a prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(report.faults[0].rfind(
                scenes("Broken.json").string() + ": not baked: the scene is faulty", 0),
            0u)
      << report.faults[0];
  EXPECT_EQ(
      report.faults[1].rfind(
          scenes("Ledge.json").string() + ": navigation: the ground gives no navigation mesh", 0),
      0u)
      << report.faults[1];
  EXPECT_FALSE(std::filesystem::exists(scenes("Ledge.navmesh")));
  // These are Field and Yard, baked although two other scenes failed.
  EXPECT_EQ(report.written, 2);
}

}  // namespace
}  // namespace tervanel
