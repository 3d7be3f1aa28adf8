/*
 * Runs scene loading through a runtime whose scenes, templates and data are JSON texts registered
 * by name, then feeds faulty texts straight to the scene parser, and last looks up layer names
 * from project data. The loading tests tell three moments apart by checking the active scene's
 * name around each step: at once for a direct load between frames, at the end of the frame for one
 * asked during it, and in the frame after permission for a background load. Handles taken before a
 * switch show which objects survived it.
 */
#include <gtest/gtest.h>

#include "engine/core/runtime/runtime_fixture.h"
#include "engine/core/scenes/scene_file.h"

namespace tervanel {
namespace {

using ::tervanel::testing::RuntimeFixture;

// Pastes the name into the JSON unescaped, so it must hold no quote or backslash.
// sceneWith("FirstRoot") gives one root object FirstRoot whose Text component also reads
// FirstRoot.
std::string sceneWith(const std::string& name) {
  return R"({"objects":[{"name":")" + name +
         R"(","components":[{"kind":"Text","fields":{"text":")" + name + R"("}}]}]})";
}

class SceneLoadingTest : public ::testing::Test, public RuntimeFixture {
 protected:
  // Both scenes are registered before the load, which runs outside any frame and so takes effect
  // here: each test starts with First active and FirstRoot present.
  SceneLoadingTest() {
    content.addScene("First", sceneWith("FirstRoot"));
    content.addScene("Second", sceneWith("SecondRoot"));
    runtime().scenes().loadScene("First");
  }
};

TEST_F(SceneLoadingTest, DirectLoadReplacesTheSceneAndKeptObjectsStay) {
  ObjectHandle kept = runtime().createObject("Kept");
  kept->keepAcrossScenes();
  ObjectHandle old = runtime().findActiveObject("FirstRoot");
  // Without this guard the check for a false handle below would also pass if FirstRoot had never
  // been found.
  ASSERT_TRUE(old);
  runtime().scenes().loadScene("Second");
  EXPECT_EQ(runtime().activeSceneName(), "Second");
  // The handle that was true before the load now tests false, which shows that the object itself
  // is gone and not merely its name.
  EXPECT_FALSE(old);
  EXPECT_TRUE(kept);
  EXPECT_TRUE(runtime().findActiveObject("SecondRoot"));
}

TEST_F(SceneLoadingTest, BackgroundLoadWaitsForActivationAndIsDoneOnlyOnceActive) {
  SceneLoadHandle load = runtime().scenes().loadSceneInBackground("Second");
  frames(10);
  EXPECT_FALSE(load.isDone());
  EXPECT_EQ(runtime().activeSceneName(), "First");
  EXPECT_TRUE(runtime().findActiveObject("FirstRoot"));
  load.allowActivation();
  // Permission alone switches nothing; the scene changes in the next frame, and only then does the
  // handle report done.
  EXPECT_FALSE(load.isDone());
  frames(1);
  EXPECT_TRUE(load.isDone());
  EXPECT_EQ(runtime().activeSceneName(), "Second");
  EXPECT_FALSE(runtime().findActiveObject("FirstRoot"));
}

TEST_F(SceneLoadingTest, UnknownSceneLogsAnErrorAndTheCurrentSceneStays) {
  runtime().scenes().loadScene("Nowhere");
  // The name looks like a path to a scene that exists, yet must fail: scenes are found by
  // registered name.
  SceneLoadHandle load = runtime().scenes().loadSceneInBackground("../scenes/First");
  load.allowActivation();
  frames(2);
  EXPECT_EQ(runtime().activeSceneName(), "First");
  EXPECT_TRUE(load.failed());
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "Scene \"Nowhere\" not found: the game has none of that name."),
            1u);
  // One line for each failed request, so allowing activation of a failed load and running two more
  // frames adds no further message.
  EXPECT_EQ(runtime().log().lines().size(), 2u);
}

TEST_F(SceneLoadingTest, DirectLoadDuringAFrameHappensAtTheEndOfTheFrame) {
  auto recorder = addRecorder("caller");
  // The object has to outlive the switch that its own callback asks for.
  recorder->object()->keepAcrossScenes();
  bool asked = false;
  recorder->onFrameAction = [&](testing::Recorder&) {
    // The kept object can get further frames, so the flag limits the request to one.
    if (asked) return;
    asked = true;
    runtime().scenes().loadScene("Second");
    // Still First inside the callback: the request is held until the frame ends, so the objects of
    // the running frame are not replaced under it.
    EXPECT_EQ(runtime().activeSceneName(), "First");
  };
  frames(1);
  EXPECT_EQ(runtime().activeSceneName(), "Second");
}

TEST_F(SceneLoadingTest, TemplatesInstantiateIntoTheSceneWithTheirReferences) {
  // The target path starts at the template's own root, so Widget/Target means the child of the new
  // instance.
  content.addTemplate("Widget", R"({"objects":[{"name":"Widget","components":[
      {"kind":"Button","fields":{"onClick":[{"target":"Widget/Target","kind":"Recorder","operation":"Count","argument":7}]}}],
      "children":[{"name":"Target","components":[{"kind":"Recorder","fields":{"label":"t"}}]}]}]})");
  ObjectHandle widget = runtime().instantiateTemplate("Widget");
  ASSERT_TRUE(widget);
  ObjectHandle target = widget->findChild("Target");
  auto recorder = target->getComponent<testing::Recorder>();
  ASSERT_TRUE(recorder);
  // The JSON sets only the label; the journal is a pointer, so it is connected here, before the
  // click that writes to it. Label t, operation Count and argument 7 then give "t.Count 7".
  recorder->journal = &journal;
  ASSERT_TRUE(widget->getComponent<Button>()->click());
  EXPECT_EQ(journal, (std::vector<std::string>{"t.Count 7"}));
  EXPECT_FALSE(runtime().instantiateTemplate("Missing"));
}

struct BadScene {
  const char* what;
  const char* text;
  const char* expected;  // part of the message, after "mem.json: "
};

// GoogleTest finds this overload through the namespace of BadScene and prints the short
// description in place of the raw bytes of the struct.
void PrintTo(const BadScene& c, std::ostream* out) {
  *out << c.what;
}

class BadSceneTest : public ::testing::TestWithParam<BadScene>, public RuntimeFixture {};

TEST_P(BadSceneTest, NamesTheFileTheJsonPathAndWhatWasExpected) {
  std::vector<std::string> errors;
  auto description = parseSceneFile("mem.json", GetParam().text, registry, errors);
  EXPECT_FALSE(description);
  // Stops the test here, since front() on an empty vector is undefined.
  ASSERT_FALSE(errors.empty());
  // Only the first error is compared, and text may follow the expected part. The prefix ties the
  // JSON path to the file name, as in "mem.json: /objects/0/colour: unknown key".
  EXPECT_NE(errors.front().find(std::string("mem.json: ") + GetParam().expected), std::string::npos)
      << errors.front();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BadSceneTest,
    ::testing::Values(
        BadScene{"invalid json", R"({"objects": [)", "/: invalid JSON"},
        BadScene{"unknown kind", R"({"objects":[{"name":"A","components":[{"kind":"Nope"}]}]})",
                 "/objects/0/components/0/kind: unknown component kind \"Nope\""},
        BadScene{
            "unknown field",
            R"({"objects":[{"name":"A","components":[{"kind":"Text","fields":{"txt":"x"}}]}]})",
            "/objects/0/components/0/fields/txt: unknown field \"txt\" of Text"},
        BadScene{"wrong type",
                 R"({"objects":[{"name":"A","components":[{"kind":"Text","fields":{"text":5}}]}]})",
                 "/objects/0/components/0/fields/text: expected a text, found number"},
        BadScene{
            "dangling reference",
            R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"kind":"Button","fields":{"onClick":[{"target":"A/C","kind":"Recorder","operation":"Ping"}]}}]}]}]})",
            "/objects/0/children/0/components/0/fields/onClick/0/target: no object at path "
            "\"A/C\""},
        BadScene{
            "unknown operation",
            R"({"objects":[{"name":"A","components":[{"kind":"Recorder"},{"kind":"Button","fields":{"onClick":[{"target":"A","kind":"Recorder","operation":"Nope"}]}}]}]})",
            "/objects/0/components/1/fields/onClick/0/operation: unknown operation \"Nope\" of "
            "Recorder"},
        BadScene{
            "argument of the wrong type",
            R"({"objects":[{"name":"A","components":[{"kind":"Recorder"},{"kind":"Button","fields":{"onClick":[{"target":"A","kind":"Recorder","operation":"Count","argument":"x"}]}}]}]})",
            "/objects/0/components/1/fields/onClick/0/argument: expected an integer argument"},
        BadScene{"unknown object key", R"({"objects":[{"name":"A","colour":1}]})",
                 "/objects/0/colour: unknown key"}),
    [](const ::testing::TestParamInfo<BadScene>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names and needs them
      // unique. Only spaces are replaced, so "invalid json" becomes invalid_json, while a hyphen
      // in a new description would be rejected.
      std::string name = info.param.what;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

}  // namespace
}  // namespace tervanel

namespace tervanel {
namespace {

TEST(ProjectLayers, NamedLayersComeFromTheProjectSettings) {
  testing::RuntimeFixture fixture;
  fixture.content.addData("layers", R"({"layers": {"Water": 4, "Triggers": 8}})");
  EXPECT_EQ(fixture.runtime().layerFromName("Water"), 4);
  EXPECT_EQ(fixture.runtime().layerFromName("Triggers"), 8);
  // An unknown name yields -1 and one logged error, whereas known names return their number from
  // the settings unchanged.
  EXPECT_EQ(fixture.runtime().layerFromName("Lava"), -1);
  EXPECT_EQ(fixture.runtime().log().count(LogLevel::Error,
                                          "No layer named \"Lava\" in the project's settings."),
            1u);
}

}  // namespace
}  // namespace tervanel
