/*
 * Tests the content check in process: a content tree is written to a temporary folder, checked
 * against a registry of component kinds, and the faults and counts in the returned report are
 * compared with the expected ones. The fixture supplies a small tree without faults, to which
 * tests add broken files or whose folders they damage before calling checkContent. faultOf picks
 * one file's fault out of the report, and the total number of faults shows that nothing else was
 * reported. Throughout, a bad file must neither stop the check nor bring faults on its neighbours.
 */
#include "app/content_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "engine/register_kits.h"
#include "game/platform/navigation.h"
#include "game/platform/registry.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using app_test::TempDir;
using app_test::writeFile;

class ContentCheckTest : public ::testing::Test {
 protected:
  // The kinds are registered before any check, since a kind the registry does not know is itself a
  // fault, as the Spaceship case shows. The three files written here are the one scene, one
  // template and one scenario that the counts start from.
  ContentCheckTest() {
    registerWidgets(registry);
    registerNavigation(registry);
    app_test::registerProbe(registry);
    writeFile(root / "scenes/Start.json", app_test::kStartScene);
    writeFile(root / "templates/Overlay.json", R"({"objects": [{"name": "Overlay"}]})");
    writeFile(root / "scenarios/fine.txt", "load Start\ntap Canvas/Play\n");
  }

  // The one fault that starts with this file's path, or "" when there is not exactly one.
  std::string faultOf(const ContentReport& report, const std::string& file) {
    // The colon ends the path, so a longer path that begins the same way does not match. What
    // follows it is returned: a fault "ROOT/scenarios/broken.txt:2: no scene" gives "2: no scene".
    const std::string prefix = (root / file).string() + ":";
    std::vector<std::string> found;
    std::copy_if(report.faults.begin(), report.faults.end(), std::back_inserter(found),
                 [&](const std::string& f) { return f.rfind(prefix, 0) == 0; });
    return found.size() == 1 ? found[0].substr(prefix.size()) : "";
  }

  Registry registry;
  TempDir root;
};

TEST_F(ContentCheckTest, CleanContentHasNoFaults) {
  const ContentReport report = checkContent(registry, root.path());
  // Compared with an empty list and not by size, so that a failure prints the faults themselves.
  EXPECT_EQ(report.faults, std::vector<std::string>{});
  EXPECT_EQ(report.scenes, 1);
  EXPECT_EQ(report.templates, 1);
  EXPECT_EQ(report.scenarios, 1);
}

TEST_F(ContentCheckTest, EachFaultNamesTheFileAndWhereInIt) {
  // A file to write and the start of the fault it must give. Faults in JSON, pictures and sounds
  // begin with a space after the colon, those in scripts with the line number.
  struct Case {
    std::string file;
    std::string text;
    std::string fault;  // after "FILE:"
  };
  // Some values sit just past a limit. Layer 4294967301 is 2^32 + 5, which cut to 32 bits would
  // pass as layer 5. In the deep tree the outer object, its array and the first object are 3
  // levels and each child adds an array and an object, so 63 steps down is 3 + 126 = 129, the
  // first object beyond 128. In the WAV files the first chunk follows a 12-byte RIFF header, and
  // data comes at 12 + 8 + 16 = 36.
  const std::vector<Case> cases = {
      {"scenes/UnknownKind.json",
       R"({"objects": [{"name": "A", "components": [{"kind": "Spaceship"}]}]})",
       " /objects/0/components/0/kind: unknown component kind \"Spaceship\""},
      {"scenes/WrongType.json",
       R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
           {"kind": "Button", "fields": {"interactable": 3}}]}]}]})",
       " /objects/0/children/0/components/0/fields/interactable: expected true or false"},
      {"scenes/Dangling.json",
       R"({"objects": [{"name": "A", "components": [{"kind": "Button", "fields": {"onClick": [
           {"target": "A/Gone", "kind": "Probe", "operation": "Click"}]}}]}]})",
       " /objects/0/components/0/fields/onClick/0/target: no object at path \"A/Gone\" in this "
       "file"},
      {"scenes/NotJson.json", "{\"objects\": [", " /: invalid JSON"},
      {"scenes/bad name.json", R"({"objects": []})", " the file name is not a usable name"},
      {"templates/TwoRoots.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})",
       " /objects: expected one root object in a template, found 2"},
      {"scenarios/broken.txt", "load Start\nload Nowhere\n",
       "2: no scene \"Nowhere\" in the content; expected: load SCENE"},
      {"scenarios/fields.txt", "expect field Probe.colour 1\n", "1: Probe has no field \"colour\""},
      // Faults the JSON library itself meets: a number beyond a double and
      // nesting that would exhaust a recursive reader. The files after them
      // are still checked.
      {"scenes/AHugeNumber.json", R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
       " /objects/0/position/0: the number 1e400 is beyond any usable range"},
      {"scenes/ADeepTree.json",
       [] {
         std::string text = R"({"objects":[)";
         for (int i = 0; i < 20000; ++i) text += R"({"name":"N","children":[)";
         for (int i = 0; i < 20000; ++i) text += "]}";
         return text + "]}";
       }(),
       [] {
         std::string fault = " /objects/0";
         for (int i = 0; i < 63; ++i) fault += "/children/0";
         return fault + ": nested deeper than 128 arrays and objects";
       }()},
      {"scenes/WrappedLayer.json", R"({"objects": [{"name": "A", "layer": 4294967301}]})",
       " /objects/0/layer: expected a layer from 0 to 31, found 4294967301"},
      // Navigation: a ground too small for a mesh, an agent beside the mesh.
      {"scenes/NoMesh.json", R"({"objects": [
         {"name": "G", "components": [{"kind": "NavigationGround", "fields": {"size": [0.3, 0.2, 0.3]}}]},
         {"name": "W", "components": [{"kind": "NavigationAgent"}]}]})",
       " navigation: the ground gives no navigation mesh"},
      {"scenes/OffMesh.json", R"({"objects": [
         {"name": "G", "components": [{"kind": "NavigationGround", "fields": {"size": [10, 0.2, 10]}}]},
         {"name": "W", "position": [50, 0, 0], "components": [{"kind": "NavigationAgent"}]}]})",
       " /objects/1/components/0: object \"W\": NavigationAgent at [50, 0, 0] is not on the "
       "navigation mesh"},
      {"sprites/borders.json", R"({"panel": {"left": 4, "right": 4}})",
       " /panel: expected a sprite of the folder: no file"},
      // Pictures and sounds: a 69-byte PNG claiming 65535 x 65535 pixels is
      // refused from its header, never decoded; WAV headers are read whole.
      {"sprites/bomb.png", app_test::pngClaiming(65535, 65535),
       " its header claims 65535x65535 pixels, more than the largest sprite (4096x4096); not "
       "decoded"},
      {"sprites/text.png", "hello", " not a PNG file"},
      {"sounds/silent.wav", app_test::wavWith(0, 22050, 16, 4, 4),
       " chunk \"fmt \" at byte 12: 0 channels, expected 1 to 8"},
      {"sounds/short.wav", app_test::wavWith(1, 22050, 16, 1000000, 4),
       " chunk \"data\" at byte 36 claims 1000000 bytes; the file has 4 after its header"},
  };
  // All the broken files go into one folder and are checked in a single pass, so a case that
  // stopped the check would make those after it fail too.
  for (const Case& c : cases) writeFile(root / c.file, c.text);
  const ContentReport report = checkContent(registry, root.path());
  // One fault for each case and none besides. This also covers what faultOf cannot tell apart, as
  // it returns "" both for no fault and for several.
  EXPECT_EQ(report.faults.size(), cases.size());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Only the start has to match, so a fault may go on with details, such as what the JSON reader
    // says after "invalid JSON".
    EXPECT_EQ(faultOf(report, c.file).rfind(c.fault, 0), 0u) << faultOf(report, c.file);
  }
  EXPECT_EQ(faultOf(report, "scenes/Start.json"), "");
}

TEST_F(ContentCheckTest, AFailureInOneFileIsReportedAndTheOthersAreStillChecked) {
  const std::vector<std::filesystem::path> files = {"a.json", "b.json", "c.json", "d.json"};
  std::vector<std::string> checked;
  ContentReport report;
  // Called directly with a checker that throws, so the names need no files behind them. a.json and
  // d.json stand before and after the failures to show that the loop goes on.
  checkEachFile(
      files,
      [&](const std::filesystem::path& file) {
        checked.push_back(file.string());
        if (file == "b.json") throw std::runtime_error("boom");
        // Not a std::exception, so there is no what() to quote and the fault expected for c.json
        // ends without a reason.
        if (file == "c.json") throw 7;
      },
      report);
  EXPECT_EQ(checked, (std::vector<std::string>{"a.json", "b.json", "c.json", "d.json"}));
  EXPECT_EQ(report.faults, (std::vector<std::string>{
                               "b.json: unexpected failure while checking: boom",
                               "c.json: unexpected failure while checking",
                           }));
}

TEST_F(ContentCheckTest, AFileOrFolderThatCannotBeReadSaysWhy) {
  std::filesystem::create_directories(root / "scenes/Folder.json");
  // The folder has to go first, since a file cannot be written under a name that a directory
  // holds.
  std::filesystem::remove_all(root / "templates");
  writeFile(root / "templates", "not a folder");
  const ContentReport report = checkContent(registry, root.path());
  EXPECT_EQ(faultOf(report, "scenes/Folder.json"), " cannot be read: Is a directory");
  EXPECT_EQ(faultOf(report, "templates"), " cannot be listed: Not a directory");
  // The file in place of the templates folder gives one fault and stops neither the scenes nor the
  // scenarios from being checked.
  EXPECT_EQ(report.faults.size(), 2u);
  // Start.json and Folder.json: a scene that cannot be read is still counted.
  EXPECT_EQ(report.scenes, 2);
  EXPECT_EQ(report.scenarios, 1);
}

}  // namespace
}  // namespace tervanel
