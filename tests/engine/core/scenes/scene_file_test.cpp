/*
 * Parses scene text from memory and checks either the exact error lines, each with a JSON path, or
 * the description that comes out. Small builders wrap a fragment in a complete scene, and the
 * fixture registers a test component whose fields and operations give the parser typed targets.
 * Fault tables go through one parameterized test that compares whole error lists, while the
 * separate tests cover values at the limits, key order and malformed text. The last of them loads
 * broken scenes through the runtime and checks that the scene loaded before them stays active.
 */
#include "engine/core/scenes/scene_file.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/runtime/runtime_fixture.h"
#include "engine/core/scenes/content_json.h"

namespace tervanel {
namespace {

// With a path step as `part` this spells out a deep location: repeated("/children/0", 2) gives
// "/children/0/children/0".
std::string repeated(const std::string& part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

// A kind with one field of each numeric type and operations taking numbers.
class Gauge : public Component {
 public:
  // The C++ type of a registered field decides what the parser accepts and which alternative of
  // the parsed value holds it, so tests read this one back with std::get<int>.
  int count = 0;
  float level = 0.0f;
  glm::vec3 offset{0.0f};
  // A glm::vec4 field is checked as a colour, each channel from 0 to 1, whereas `level` and
  // `offset` may use the whole range of a float.
  glm::vec4 tint{1.0f};
  // The parameter type sets the check on a binding's argument: -1e39 is refused here for exceeding
  // a float, and 2.5 is refused by Step for not being an integer.
  void Set(float) {}
  void Step(int) {}
};

// Inheriting the runtime fixture gives each test its own registry, content and runtime as plain
// members, so scenes and log lines from one test can't reach another.
class SceneFileTest : public ::testing::Test, public testing::RuntimeFixture {
 protected:
  SceneFileTest() {
    // The names given here are the ones scene text must use; the parser looks them up in this
    // registry and reports a kind or field it doesn't find.
    registry.kind<Gauge>("Gauge")
        .field("count", &Gauge::count)
        .field("level", &Gauge::level)
        .field("offset", &Gauge::offset)
        .field("tint", &Gauge::tint)
        .operation("Set", &Gauge::Set)
        .operation("Step", &Gauge::Step);
  }

  // Returns the error lines for `text` and, on the way, checks the rule that a description comes
  // back exactly when there are no errors. A partly read scene next to an error therefore fails
  // the test, and so does an exception.
  std::vector<std::string> errorsOf(const std::string& text) {
    std::vector<std::string> errors;
    EXPECT_NO_THROW({
      auto description = parseSceneFile("mem.json", text, registry, errors);
      EXPECT_EQ(description.has_value(), errors.empty());
    });
    return errors;
  }

  // For text that should be valid. Errors are compared with an empty list, not just counted, so a
  // failure prints them. The result can still be empty then, so callers assert it before using it.
  std::optional<SceneDescription> parse(const std::string& text) {
    std::vector<std::string> errors;
    auto description = parseSceneFile("mem.json", text, registry, errors);
    EXPECT_EQ(errors, std::vector<std::string>{});
    return description;
  }
};

// One object "A" with one Gauge whose fields are `fields`.
std::string gaugeWith(const std::string& fields) {
  // `fields` is pasted in without its outer braces, as in "count":1.5, and the single component
  // gives its errors the path /objects/0/components/0/fields.
  return R"({"objects":[{"name":"A","components":[{"kind":"Gauge","fields":{)" + fields + "}}]}]}";
}

// One object "A" with a Gauge and a Button whose click calls Gauge.`operation`.
std::string clickCalling(const std::string& operation, const std::string& argument) {
  // The Button comes second, so its faults lie under /components/1. `argument` is pasted as raw
  // JSON text, which lets a test write numbers that no C++ type would carry unchanged.
  return R"({"objects":[{"name":"A","components":[{"kind":"Gauge"},{"kind":"Button","fields":{"onClick":[{"target":"A","kind":"Gauge","operation":")" +
         operation + R"(","argument":)" + argument + "}]}}]}]}";
}

// `depth` objects, each the only child of the one before.
std::string nestedObjects(int depth) {
  // Each object opens two levels, itself and its `children` array, and the innermost array stays
  // empty. With the document object and the `objects` array that makes 2 * depth + 2 levels.
  std::string text = R"({"objects":[)";
  for (int i = 0; i < depth; ++i) text += R"({"name":"N","children":[)";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text + "]}";
}

// A value under `key` of the first object, nested `depth` arrays deep.
std::string nestedArraysAt(const std::string& where, int depth) {
  // `where` must bring its own quotes, since it is placed directly before the colon.
  return R"({"objects":[{"name":"A",)" + where + ":" + std::string(depth, '[') +
         std::string(depth, ']') + "}]}";
}

struct Fault {
  const char* what;
  std::string text;
  std::vector<std::string> errors;  // each after "mem.json: "
};

// googletest finds this by argument-dependent lookup and prints the label; without it a failing
// case would be shown as the raw bytes of the struct.
void PrintTo(const Fault& c, std::ostream* out) {
  *out << c.what;
}

// SceneFileTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SceneFaultTest : public SceneFileTest, public ::testing::WithParamInterface<Fault> {};

// The list is compared in order and in full, so a case fails on a missing, extra or reordered
// line. errorsOf also checks that no description came back.
TEST_P(SceneFaultTest, IsRefusedNamingTheJsonPathAndWhatWasExpected) {
  std::vector<std::string> expected;
  for (const std::string& e : GetParam().errors) expected.push_back("mem.json: " + e);
  EXPECT_EQ(errorsOf(GetParam().text), expected);
}

const std::string kIntRange = "from -2147483648 to 2147483647";
// These are the limits of a finite float, written with six significant digits as the messages
// print them.
const std::string kFloatRange = "from -3.40282e+38 to 3.40282e+38";

// Several values are picked because a 32-bit cut would make them look valid: 4294967301 would
// become layer 5, -4294967295 would become 1 and 4294967296 would become 0. A number beyond a
// double gets the same message wherever it stands, even as the whole document, while one that fits
// a double but not a float gets the message of its field. Numbers are quoted as the file spells
// them, so 1e39 isn't expanded.
INSTANTIATE_TEST_SUITE_P(
    NumbersOutOfRange, SceneFaultTest,
    ::testing::Values(
        Fault{"layer beyond an unsigned 32-bit wrap",
              R"({"objects":[{"name":"A","layer":4294967301}]})",
              {"/objects/0/layer: expected a layer from 0 to 31, found 4294967301"}},
        Fault{"layer -1 means no layer",
              R"({"objects":[{"name":"A","layer":-1}]})",
              {"/objects/0/layer: expected a layer from 0 to 31, found -1"}},
        Fault{"layer 32",
              R"({"objects":[{"name":"A","layer":32}]})",
              {"/objects/0/layer: expected a layer from 0 to 31, found 32"}},
        Fault{"layer with a fraction",
              R"({"objects":[{"name":"A","layer":4.5}]})",
              {"/objects/0/layer: expected a layer, found 4.5"}},
        Fault{"position beyond a float",
              R"({"objects":[{"name":"A","position":[0,1e39,0]}]})",
              {"/objects/0/position/1: expected a number " + kFloatRange + ", found 1e39"}},
        Fault{"position beyond a double",
              R"({"objects":[{"name":"A","position":[1e400,0,0]}]})",
              {"/objects/0/position/0: the number 1e400 is beyond any usable range"}},
        Fault{"a document that is one huge number",
              "1e400",
              {"/: the number 1e400 is beyond any usable range"}},
        Fault{"negative number beyond a double",
              gaugeWith(R"("level":-1e400)"),
              {"/objects/0/components/0/fields/level: the number -1e400 is beyond any usable "
               "range"}},
        Fault{"integer field below int",
              gaugeWith(R"("count":-4294967295)"),
              {"/objects/0/components/0/fields/count: expected an integer " + kIntRange +
               ", found -4294967295"}},
        Fault{"integer field one past int",
              gaugeWith(R"("count":2147483648)"),
              {"/objects/0/components/0/fields/count: expected an integer " + kIntRange +
               ", found 2147483648"}},
        Fault{"integer field beyond 64 bits",
              gaugeWith(R"("count":99999999999999999999)"),
              {"/objects/0/components/0/fields/count: expected an integer " + kIntRange +
               ", found 99999999999999999999"}},
        Fault{"integer field with a fraction",
              gaugeWith(R"("count":1.5)"),
              {"/objects/0/components/0/fields/count: expected an integer, found 1.5"}},
        Fault{"number field beyond a float",
              gaugeWith(R"("level":1e300)"),
              {"/objects/0/components/0/fields/level: expected a number " + kFloatRange +
               ", found 1e300"}},
        Fault{"vector field beyond a float",
              gaugeWith(R"("offset":[0,0,-4e38])"),
              {"/objects/0/components/0/fields/offset/2: expected a number " + kFloatRange +
               ", found -4e38"}},
        Fault{"colour channels outside 0 to 1",
              gaugeWith(R"("tint":[2,-1,0,7])"),
              {"/objects/0/components/0/fields/tint/0: expected a colour channel from 0 to 1, "
               "found 2",
               "/objects/0/components/0/fields/tint/1: expected a colour channel from 0 to 1, "
               "found -1",
               "/objects/0/components/0/fields/tint/3: expected a colour channel from 0 to 1, "
               "found 7"}},
        Fault{
            "a widget's slider value",
            R"({"objects":[{"name":"A","components":[{"kind":"Slider","fields":{"value":1e300}}]}]})",
            {"/objects/0/components/0/fields/value: expected a number " + kFloatRange +
             ", found 1e300"}},
        Fault{
            "a widget's dropdown value",
            R"({"objects":[{"name":"A","components":[{"kind":"Dropdown","fields":{"value":-4294967295}}]}]})",
            {"/objects/0/components/0/fields/value: expected an integer " + kIntRange +
             ", found -4294967295"}},
        Fault{"integer argument beyond int",
              clickCalling("Step", "4294967296"),
              {"/objects/0/components/1/fields/onClick/0/argument: expected an integer argument " +
               kIntRange + ", found 4294967296"}},
        Fault{"number argument beyond a float",
              clickCalling("Set", "-1e39"),
              {"/objects/0/components/1/fields/onClick/0/argument: expected a number argument " +
               kFloatRange + ", found -1e39"}},
        Fault{"integer argument with a fraction",
              clickCalling("Step", "2.5"),
              {"/objects/0/components/1/fields/onClick/0/argument: expected an integer "
               "argument"}}),
    [](const ::testing::TestParamInfo<Fault>& info) {
      // googletest allows only letters, digits and underscores in these names, so "layer -1 means
      // no layer" becomes "layer__1_means_no_layer". Names must be unique within the suite, so two
      // labels can't differ in punctuation alone.
      std::string name = info.param.what;
      for (char& c : name) {
        // The cast matters because std::isalnum is undefined for negative values, which a plain
        // char may hold.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// Levels count from the document object as 1, which puts the first scene object at level 3. Each
// child adds two, so 63 steps of /children/0 reach 3 + 126 = 129, the first level refused. The
// array under "junk" is level 4, so it takes 125 steps, and its unknown key is reported before the
// depth. When fields come before their kind, the depth fault is placed at `fields` itself and not
// at the element that went too deep.
INSTANTIATE_TEST_SUITE_P(
    DeepNesting, SceneFaultTest,
    ::testing::Values(
        Fault{"objects nested 20000 deep",
              nestedObjects(20000),
              {"/objects/0" + repeated("/children/0", 63) +
               ": nested deeper than 128 arrays and objects"}},
        Fault{"arrays nested 20000 deep under an unknown key",
              nestedArraysAt(R"("junk")", 20000),
              {"/objects/0/junk: unknown key (expected name, tag, layer, active, "
               "keepAcrossScenes, position, rotation, scale, components or children)",
               "/objects/0/junk" + repeated("/0", 125) +
                   ": nested deeper than 128 arrays and objects"}},
        Fault{"arrays nested 20000 deep in fields read before the kind",
              R"({"objects":[{"name":"A","components":[{"fields":{"tint":)" +
                  std::string(20000, '[') + std::string(20000, ']') + R"(},"kind":"Gauge"}]}]})",
              {"/objects/0/components/0/fields: nested deeper than 128 arrays and objects"}}),
    [](const ::testing::TestParamInfo<Fault>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// Paths are JSON pointers, in which "~" is written "~0" and "/" is written "~1", so the key a/b~c
// appears as a~1b~0c. Fields read ahead of their kind still get errors at their own paths once the
// kind is known, but under an unknown kind only the kind is reported. In the sibling case A/B
// stands for the first B, which has no child C, so the path fails although the second B has one.
INSTANTIATE_TEST_SUITE_P(
    Structure, SceneFaultTest,
    ::testing::Values(
        Fault{"a key given twice",
              R"({"objects":[{"name":"A","name":"B"}]})",
              {"/objects/0/name: duplicate key \"name\""}},
        Fault{"a field given twice",
              gaugeWith(R"("count":1,"count":2)"),
              {"/objects/0/components/0/fields/count: duplicate key \"count\""}},
        Fault{"a key that needs escaping in the pointer",
              gaugeWith(R"("a/b~c":1)"),
              {"/objects/0/components/0/fields/a~1b~0c: unknown field \"a/b~c\" of Gauge"}},
        Fault{"an unknown kind after its fields",
              R"({"objects":[{"name":"A","components":[{"fields":{"x":1},"kind":"Nope"}]}]})",
              {"/objects/0/components/0/kind: unknown component kind \"Nope\""}},
        Fault{"fields but no kind",
              R"({"objects":[{"name":"A","components":[{"fields":{}}]}]})",
              {"/objects/0/components/0/kind: expected the component kind as text"}},
        Fault{
            "faults in fields read before the kind",
            R"({"objects":[{"name":"A","components":[{"fields":{"count":"x","tint":[0,0,0]},"kind":"Gauge"}]}]})",
            {"/objects/0/components/0/fields/count: expected an integer, found string",
             "/objects/0/components/0/fields/tint: expected an array of 4 numbers"}},
        Fault{
            "the first of two same-named siblings wins",
            R"({"objects":[{"name":"A","children":[{"name":"B"},{"name":"B","children":[{"name":"C"}]}],
                  "components":[{"kind":"Button","fields":{"onClick":[{"target":"A/B/C","kind":"Gauge","operation":"Set","argument":1}]}}]}]})",
            {"/objects/0/components/0/fields/onClick/0/target: no object at path \"A/B/C\" in "
             "this file"}},
        Fault{"syntax error",
              R"({"objects":[{"name":"A",}]})",
              {"/: invalid JSON: [json.exception.parse_error.101] parse error at line 1, column "
               "25: syntax error while parsing object key - unexpected '}'; expected string "
               "literal"}}),
    [](const ::testing::TestParamInfo<Fault>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// The accepted side of the limits: 2147483647 is taken here, while 2147483648, one more, is among
// the refused numbers.
TEST_F(SceneFileTest, NumbersAtTheEdgesOfTheirRangesAreTaken) {
  const auto description = parse(
      R"({"objects":[{"name":"A","layer":31,"position":[-3.4e38,0,3.4e38],"components":[
        {"kind":"Gauge","fields":{"count":-2147483648,"level":3.4e38,"tint":[0,1,0.5,1]}},
        {"kind":"Gauge","fields":{"count":2147483647,"level":1e-50}}]},
        {"name":"B","layer":0}]})");
  ASSERT_TRUE(description);
  const AuthoredObject& a = description->objects[0];
  EXPECT_EQ(a.layer, 31);
  EXPECT_EQ(a.transform.position, glm::vec3(-3.4e38f, 0.0f, 3.4e38f));
  // Fields are stored in the order the text gives them, so index 0 is `count`, 1 is `level` and 2
  // is `tint`.
  EXPECT_EQ(std::get<int>(a.components[0].fields[0].value), std::numeric_limits<int>::min());
  EXPECT_EQ(std::get<float>(a.components[0].fields[1].value), 3.4e38f);
  EXPECT_EQ(std::get<glm::vec4>(a.components[0].fields[2].value), glm::vec4(0, 1, 0.5f, 1));
  EXPECT_EQ(std::get<int>(a.components[1].fields[0].value), std::numeric_limits<int>::max());
  EXPECT_EQ(std::get<float>(a.components[1].fields[1].value), 0.0f);  // underflow is zero
  EXPECT_EQ(description->objects[1].layer, 0);
}

TEST_F(SceneFileTest, KeysMayComeInAnyOrder) {
  // Fields before their kind, children before the name and components,
  // binding keys shuffled: the same description as the usual order.
  const std::string usual = R"({"objects":[{"name":"A","components":[
      {"kind":"Gauge","enabled":false,"fields":{"count":3,"tint":[0,0.5,1,1]}},
      {"kind":"Button","fields":{"onClick":[{"target":"A/B","kind":"Gauge","operation":"Step","argument":4}]}}],
      "children":[{"name":"B","components":[{"kind":"Gauge"}]}]}]})";
  const std::string shuffled =
      R"({"objects":[{"children":[{"components":[{"kind":"Gauge"}],"name":"B"}],
      "components":[
      {"fields":{"tint":[0,0.5,1,1],"count":3},"enabled":false,"kind":"Gauge"},
      {"fields":{"onClick":[{"argument":4,"operation":"Step","kind":"Gauge","target":"A/B"}]},"kind":"Button"}],
      "name":"A"}]})";
  const auto a = parse(usual);
  const auto b = parse(shuffled);
  ASSERT_TRUE(a && b);
  // Objects form one flat list, with the child B as an entry of its own beside A. The sizes are
  // asserted first because the loop below indexes both lists.
  ASSERT_EQ(a->objects.size(), 2u);
  ASSERT_EQ(b->objects.size(), 2u);
  for (std::size_t o = 0; o < 2; ++o) {
    EXPECT_EQ(a->objects[o].name, b->objects[o].name);
    // B's text comes before A's name in the shuffled scene, so equal parents show that the links
    // don't depend on where a name is read.
    EXPECT_EQ(a->objects[o].parent, b->objects[o].parent);
    ASSERT_EQ(a->objects[o].components.size(), b->objects[o].components.size());
  }
  const AuthoredComponent& gauge = b->objects[0].components[0];
  EXPECT_FALSE(gauge.enabled);
  ASSERT_EQ(gauge.fields.size(), 2u);
  // Here `tint` comes first because the shuffled text writes it first; the usual text starts with
  // `count`, so field order is the one thing that differs between the two descriptions.
  EXPECT_EQ(std::get<glm::vec4>(gauge.fields[0].value), glm::vec4(0, 0.5f, 1, 1));
  EXPECT_EQ(std::get<int>(gauge.fields[1].value), 3);
  const AuthoredBinding& binding = b->objects[0].components[1].fields[0].bindings.at(0);
  // The target "A/B" has been resolved to B's index in the object list. The binding stands in A,
  // whose children were read before its components here.
  EXPECT_EQ(binding.object, 1);
  EXPECT_EQ(binding.operation, "Step");
  // Step takes an int, so the argument 4 is held as an int and not as a float.
  EXPECT_EQ(std::get<int>(binding.argument), 4);
}

TEST_F(SceneFileTest, ObjectsNestedToTheLimitLoadAndActivate) {
  // 63 objects deep is 128 arrays and objects with the document's own two.
  const auto description = parse(nestedObjects(63));
  ASSERT_TRUE(description);
  EXPECT_EQ(description->objects.size(), 63u);
  runtime().activateScene("Deep", *description);
  EXPECT_EQ(runtime().liveObjectCount(), 63u);
  // One object more needs 2 * 64 + 2 = 130 levels. Reading stops at the first level past 128, so
  // there is one error and not one for each level.
  EXPECT_EQ(errorsOf(nestedObjects(64)).size(), 1u);
}

// The texts mix broken syntax, valid JSON of the wrong shape, an unpaired surrogate escape and
// brackets that are never closed. A reader that called itself once per bracket would need 300000
// nested calls for the last two.
TEST_F(SceneFileTest, NoMalformedTextThrowsAndEachIsReported) {
  const std::vector<std::string> texts = {
      "",
      "[]",
      "null",
      "\"objects\"",
      "{\"objects\": [",
      "{\"objects\": {}}",
      "{\"objects\": [1, [], null, {}]}",
      "{\"objects\": [{\"name\": \"A\", \"components\": [[], 3, {\"kind\": 3}]}]}",
      "{\"objects\": [{\"name\": \"A\", \"position\": {\"x\": 1}, \"scale\": [1, [2], 3]}]}",
      "{\"objects\": [{\"name\": \"\\ud800\"}]}",
      "{\"objects\": [{\"name\": \"A\"}]} trailing",
      "{\"objects\": [{\"name\": \"A\", \"layer\": 1e400}]}",
      std::string(300000, '['),
      std::string(300000, '{'),
  };
  for (const std::string& text : texts) {
    // The trace is cut to 80 characters because the longest texts have 300000; substr from 0 is
    // also valid on the empty text.
    SCOPED_TRACE(text.substr(0, 80));
    // Any error will do here, as the wording isn't pinned; errorsOf adds the checks that nothing
    // was thrown and no description was returned.
    EXPECT_FALSE(errorsOf(text).empty());
  }
}

TEST_F(SceneFileTest, ABadSceneIsLoggedAndTheGameGoesOn) {
  content.addScene("Good", R"({"objects":[{"name":"Kept"}]})");
  content.addScene("Huge", R"({"objects":[{"name":"A","position":[1e400,0,0]}]})");
  content.addScene("Deep", nestedObjects(20000));
  // The good scene is loaded first so that there is something to lose: if a failed load cleared or
  // replaced it, the checks on the active name and on "Kept" would fail.
  runtime().scenes().loadScene("Good");
  EXPECT_NO_THROW(runtime().scenes().loadScene("Huge"));
  EXPECT_NO_THROW(runtime().scenes().loadScene("Deep"));
  EXPECT_NO_THROW(frames(1));
  EXPECT_EQ(runtime().activeSceneName(), "Good");
  EXPECT_TRUE(runtime().findActiveObject("Kept"));
  // The parser's line is logged once, with the scene's content path where the direct tests have
  // "mem.json".
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "<memory>/scenes/Huge.json: /objects/0/position/0: the number "
                                  "1e400 is beyond any usable range"),
            1u);
  // Besides the parser's own errors, a failed load logs this line, which names the scene that was
  // asked for.
  EXPECT_EQ(runtime().log().count(LogLevel::Error, "Scene \"Deep\" could not be loaded."), 1u);
}

}  // namespace
}  // namespace tervanel
