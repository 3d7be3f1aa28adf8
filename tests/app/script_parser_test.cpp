/*
 * Checks how script text becomes either a list of steps or a list of faults that point at their
 * lines. The fixture tests feed text to parseScript together with a small registry of component
 * kinds and a content library, because scene names, kinds, fields and layer names are judged while
 * parsing, before a step runs. The tests after them hold the verb table against itself and against
 * the scenario document, so a new verb has to bring a unique name, a matching form, a description
 * and an example. The last test takes the tokenizer alone, on whose words and comment handling the
 * parser's results rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/line_tokens.h"
#include "app/script.h"
#include "app/text_file.h"
#include "app/verbs/verb_table.h"
#include "app_test_support.h"
#include "engine/core/scenes/content.h"
#include "game/platform/registry.h"

namespace tervanel {
namespace {

using app_test::kOtherScene;
using app_test::kStartScene;

// gtest builds a fresh fixture for each TEST_F, so a test starts with the same kinds, scenes and
// layers whatever ran before it.
class ScriptParserTest : public ::testing::Test {
 protected:
  // The two scenes are what the "did you mean" cases lean on: "start" and "Othr" are near misses
  // of names added here. The layers data likewise supplies Default, Water and Triggers, which the
  // unknown-layer fault lists.
  ScriptParserTest() {
    app_test::registerTestKinds(registry);
    content.addScene("Start", std::string(kStartScene));
    content.addScene("Other", std::string(kOtherScene));
    content.addData("layers", std::string(app_test::kLayers));
  }

  // Parses the text under the name t.txt, which opens the faults the tests look for, and hands the
  // faults back. An empty result means the text parsed.
  std::vector<std::string> faults(const std::string& text) {
    std::vector<std::string> errors;
    const auto script = parseScript("t.txt", text, ScriptContext{registry, content}, errors);
    // A script comes back exactly when there is no fault. With the check placed here, each test
    // that goes through this helper also proves that a faulty script yields nothing to run. It is
    // an EXPECT, so the faults are still returned for the caller's own checks.
    EXPECT_EQ(script.has_value(), errors.empty());
    return errors;
  }

  Registry registry;
  ContentLibrary content;
};

// One fault per line is the rule: each bad line stands between two sound ones, and the fault has
// to give that line's number, the offending word where there is one, and usually the form that was
// expected.
TEST_F(ScriptParserTest, BadLinesNameTheLineAndTheExpectedForm) {
  struct Case {
    std::string line;
    // Matched as a substring, so a case may give just the part that matters, such as the expected
    // form, and leave out the rest of the fault.
    std::string message;  // what the fault says after "t.txt:2: "
  };
  // Many cases sit one step past a bound: a seed goes up to 4294967295, so 4294967296 is refused,
  // and a frame count of 10000001 is one over its limit. The same number can also fail differently
  // by form. 1e39 given to frametime breaks that form's own range of 0.001 to 1, while given to
  // timescale, which has no such range, it is reported as too large a number. The sign counts too:
  // for hit, -1e39 is faulted as below 0, not as out of range.
  const std::vector<Case> cases = {
      {"tapp Canvas",
       "unknown verb \"tapp\" (did you mean tap?); expected one of savedir, seed, device"},
      {"jump", "unknown verb \"jump\"; expected one of savedir, seed, device"},
      {"seed -1", "\"-1\" is not a whole number from 0 to 4294967295; expected: seed N"},
      {"seed 4294967296", "expected: seed N"},
      {"device maybe",
       "\"maybe\" is not something of the device to set; expected: device "
       "online|offline|language L|memory MB|screen W H"},
      {"device online now", "unexpected \"now\""},
      {"device language Klingon", "\"Klingon\" is not a language: a name such as Turkish"},
      {"device language 43", "\"43\" is not a language"},
      {"device memory -1", "\"-1\" is not a whole number from 0 to 16777216"},
      {"device screen 0 1080", "\"0\" is not a whole number from 1 to 16384"},
      {"device screen 1920", "missing words"},
      {"load", "missing words; expected: load SCENE"},
      {"load Nowhere", "no scene \"Nowhere\" in the content; expected: load SCENE"},
      {"load start",
       "no scene \"start\" in the content (did you mean Start?); expected: load SCENE"},
      {"load Othr", "no scene \"Othr\" in the content (did you mean Other?)"},
      {"load Start Other", "unexpected \"Other\"; expected: load SCENE"},
      {"frametime 0", "\"0\" is not a number of seconds from 0.001 to 1; expected: frametime S"},
      {"frametime 1e39",
       "\"1e39\" is not a number of seconds from 0.001 to 1; expected: frametime S"},
      {"frametime inf", "\"inf\" is not a number of seconds from 0.001 to 1"},
      {"frametime 0.0009", "\"0.0009\" is not a number of seconds from 0.001 to 1"},
      {"frametime 1.5", "\"1.5\" is not a number of seconds from 0.001 to 1"},
      {"frame 0", "\"0\" is not a whole number from 1 to 10000000; expected: frame [N]"},
      {"frame 10000001", "\"10000001\" is not a whole number from 1 to 10000000"},
      {"frame 1000000000000", "is not a whole number from 1 to 10000000; expected: frame [N]"},
      {"frame 2.5", "expected: frame [N]"},
      {"advance -1", "\"-1\" is not a number of seconds from 0 to 86400; expected: advance S"},
      {"advance nan", "\"nan\" is not a number of seconds from 0 to 86400"},
      {"advance 86400.5", "\"86400.5\" is not a number of seconds from 0 to 86400"},
      {"advance 1e300", "\"1e300\" is not a number of seconds from 0 to 86400"},
      {"call Probe", "\"Probe\" is not a component kind and a name joined by a dot"},
      {"call Nope.Click", "unknown component kind \"Nope\"; expected: call KIND.OPERATION [ARG]"},
      {"call Prob.Click",
       "unknown component kind \"Prob\" (did you mean Probe?); expected: call KIND.OPERATION "
       "[ARG]"},
      {"call HeroControler.Damage",
       "unknown component kind \"HeroControler\" (did you mean HeroController"},
      {"call Probe.Jump", "Probe has no operation \"Jump\" (it has Click, Add, SetSpeed"},
      {"call Probe.Add", "Probe.Add takes an integer; expected: call KIND.OPERATION [ARG]"},
      {"call Probe.Add many", "Probe.Add takes an integer, not \"many\""},
      {"call Probe.SetSpeed fast", "Probe.SetSpeed takes a number, not \"fast\""},
      {"call Probe.Click 1", "Probe.Click takes no argument"},
      {"call Probe.Go", "Probe.Go takes a text"},
      {"tap", "missing words; expected: tap OBJECT"},
      {"set plain K", "missing words; expected: set plain|protected KEY VALUE"},
      {"set secret K 1", "\"secret\" is neither plain nor protected"},
      {"set plain K 2147483648", "is not a whole number from -2147483648 to 2147483647"},
      {"show plain", "expected: show plain|protected KEY"},
      {"save now", "unexpected \"now\"; expected: save"},
      {"quit 1", "expected: quit"},
      {"expect", "missing what to expect"},
      {"expect weather sunny", "unknown expectation \"weather\"; expected expect followed by"},
      {"expect scenes Start",
       "unknown expectation \"scenes\" (did you mean scene?); expected expect followed by"},
      {"expect scene Nowhere",
       "no scene \"Nowhere\" in the content or loaded from a scene file on an earlier line; "
       "expected: expect scene NAME"},
      {"expect scene other",
       "no scene \"other\" in the content or loaded from a scene file on an earlier line (did "
       "you mean Other?)"},
      {"expect plain K x", "expected: expect plain|protected KEY VALUE"},
      {"expect active", "expected: expect active|inactive|absent OBJECT"},
      {"expect text Canvas/Label", "expected: expect text OBJECT \"TEXT\""},
      {"expect log \"x\" -1", "is not a whole number of times; expected: expect log \"LINE\" [N]"},
      {"expect no logs \"x\"", "expected: expect no log \"LINE\""},
      {"expect timescale fast", "\"fast\" is not a number; expected: expect timescale V"},
      // A number written right but too large is named as such.
      {"expect timescale 1e39",
       "\"1e39\" is a number out of range (at most 3.4e38 either side of 0); expected: expect "
       "timescale V"},
      {"expect timescale -1e400", "\"-1e400\" is a number out of range"},
      {"hit Wolf 1e39", "\"1e39\" is a number out of range"},
      {"hit Wolf -1e39", "\"-1e39\" is not a number of at least 0"},
      {"call Probe.SetSpeed 1e39", "Probe.SetSpeed takes a number, and \"1e39\" is a number out"},
      {"expect field Probe.weight 1", "Probe has no field \"weight\" (it has clicks, bumps"},
      {"expect field Probe.clicks 1.5", "expected: expect field KIND.FIELD VALUE"},
      {"expect field Probe.speed yes", "\"yes\" is not a number"},
      {"expect field Probe.size 1", "Probe.size holds 2 numbers"},
      {"expect field Button.onClick 1", "Button.onClick holds an array of bindings"},
      {"expect field Image.color 1 1 1 x", "\"x\" is not a number"},
      {"expect alpha Canvas/Play", "expected: expect alpha OBJECT V"},
      {"expect haskey plain K true", "only the protected store can lack a key"},
      {"expect haskey protected K yes", "expected: expect haskey protected KEY true|false"},
      {"tap \"Canvas", "has no closing quote"},
      {"expect log \"a\\n\"", "unknown escape"},
      {"expect log \"a\"b", "expected a blank after the closing quote"},
      {"tap Can\"vas\"", "a quote inside a word"},
      {"savedir fresh", "the save folder can only be chosen before the game starts, and line 1"},
      {"tap Canvas//Play", "\"Canvas//Play\" is not an object name or a \"Parent/Child\" path"},
      {"expect active /Canvas", "path; expected: expect active|inactive|absent OBJECT"},
      {"expect alpha Canvas/ 1",
       "is not an object name or a \"Parent/Child\" path; expected: expect alpha"},
      {"hero hurt 5",
       "\"hurt\" is none of damage, heal and health; expected: hero damage|heal|health N"},
      {"hero damage -5",
       "\"-5\" is not a number of at least 0; expected: hero damage|heal|health N"},
      {"hero health inf", "\"inf\" is not a number of at least 0"},
      {"hero heal", "missing words; expected: hero damage|heal|health N"},
      {"hit Enemies/Wolf", "missing words; expected: hit OBJECT N"},
      {"hit Wolf lots", "\"lots\" is not a number of at least 0; expected: hit OBJECT N"},
      {"hit Wolf -1", "\"-1\" is not a number of at least 0"},
      {"hit Enemies/ 5",
       "\"Enemies/\" is not an object name or a \"Parent/Child\" path; expected: hit"},
      {"kill Wolf now", "unexpected \"now\"; expected: kill OBJECT"},
      {"kill \"\"", "\"\" is not an object name"},
      {"reward maybe", "\"maybe\" is neither grant nor decline; expected: reward grant|decline"},
      {"reward", "missing words; expected: reward grant|decline"},
      {"expect banner visible",
       "\"visible\" is neither shown nor hidden; expected: expect banner shown|hidden"},
      {"expect interstitials -1",
       "is not a whole number of times; expected: expect interstitials N"},
      {"expect interstitials", "missing words; expected: expect interstitials N"},
      {"expect event", "missing words; expected: expect event NAME [N]"},
      {"expect event Won x",
       "\"x\" is not a whole number of times; expected: expect event NAME [N]"},
      {"expect event \"\"", "an event has a name"},
      {"expect hud", "missing words; expected: expect hud \"TEXT\""},
      {"expect hud Ready Go", "unexpected \"Go\"; expected: expect hud \"TEXT\""},
      {"expect button LT pressed",
       "\"pressed\" is neither down nor up; expected: expect button NAME down|up"},
      {"expect button \"\" up", "a button has a name"},
      {"expect scale Controls/Bar wide",
       "\"wide\" is not a number; expected: expect scale OBJECT X"},
      {"expect scale 0.5", "missing words; expected: expect scale OBJECT X"},
      {"expect interactable Controls/Aim yes",
       "\"yes\" is neither true nor false; expected: expect interactable OBJECT true|false"},
      {"expect health", "missing words; expected: expect health [OBJECT] V"},
      {"expect health full", "\"full\" is not a number; expected: expect health [OBJECT] V"},
      {"expect health Wolf full", "\"full\" is not a number"},
      {"expect health /Wolf 1", "is not an object name"},
      {"expect health Wolf 1 2", "unexpected \"2\""},
      {"expect maxhealth 99.5",
       "is not a whole number from -2147483648 to 2147483647; expected: expect maxhealth N"},
      {"expect item arrows 1",
       "\"arrows\" is not a whole number from -2147483648 to 2147483647; expected: expect item ID "
       "N"},
      {"expect item 21", "missing words; expected: expect item ID N"},
      {"expect equipped -1 21", "\"-1\" is not an equip area (a whole number of at least 0)"},
      {"expect equipped 0 bow",
       "\"bow\" is neither an item id nor none; expected: expect equipped AREA ID|none"},
      {"expect enabled Hero true",
       "unknown component kind \"Hero\"; expected: expect enabled KIND true|false"},
      {"expect enabled Tex true", "unknown component kind \"Tex\" (did you mean Text"},
      {"expect enabled Probe off", "\"off\" is neither true nor false"},
      {"expect enabled Probe", "missing words; expected: expect enabled KIND true|false"},
      {"mount now", "unexpected \"now\"; expected: mount"},
      {"dismount Horse", "unexpected \"Horse\"; expected: dismount"},
      {"water enter", "missing words; expected: water enter|leave hero|horse"},
      {"water dive hero",
       "\"dive\" is neither enter nor leave; expected: water enter|leave hero|horse"},
      {"water leave boat", "\"boat\" is neither hero nor horse"},
      {"water enter hero now", "unexpected \"now\""},
      {"footstep 0", "\"0\" is not a whole number from 1 to 10000; expected: footstep [N]"},
      {"footstep 10001", "\"10001\" is not a whole number from 1 to 10000"},
      {"footstep 1.5", "expected: footstep [N]"},
      {"expect layer Water", "missing words; expected: expect layer OBJECT N|NAME"},
      {"expect layer Water Lava",
       "no layer \"Lava\" in the project's layers (it has Default, Water, Triggers); expected: "
       "expect layer OBJECT N|NAME"},
      {"expect layer Water Odd", "no layer \"Odd\""},  // its number is no integer
      {"expect layer Water -1", "\"-1\" is not a layer number (at least 0)"},
      {"expect layer Water/ 4", "is not an object name"},
      {"expect picture Controls/Switch", "missing words; expected: expect picture OBJECT \"NAME\""},
      {"expect rebinds Hero/Bow once",
       "\"once\" is not a whole number of times; expected: expect rebinds OBJECT N"},
      {"expect flag riding true",
       "\"riding\" is neither mount nor swimming; expected: expect flag mount|swimming true|false"},
      {"expect flag mount yes", "\"yes\" is neither true nor false"},
      {"expect footsteps walked 1",
       "\"walked\" is neither played nor skipped; expected: expect footsteps played|skipped N"},
      {"expect footsteps skipped -1", "is not a whole number of times"},
      {"expect leavewater", "missing words; expected: expect leavewater N"},
      {"set value Canvas", "missing words; expected: set value OBJECT KIND.FIELD VALUE"},
      {"set valeu Canvas Probe.speed 1",
       "\"valeu\" is neither plain nor protected (nor value, for set value OBJECT"},
      {"set value Canvas Probe.sped 1", "Probe has no field \"sped\" (it has clicks, bumps"},
      {"set value Canvas Probe.speed fast", "\"fast\" is not a number"},
      {"set value Canvas Probe.size 1", "Probe.size holds 2 numbers; give them one by one"},
      {"set value Canvas/Play Image.color 1 1 1 2",
       "\"2\" is not a colour channel from 0 to 1; expected: set value OBJECT KIND.FIELD VALUE"},
      {"remove", "missing words; expected: remove OBJECT"},
      {"remove Canvas Play", "unexpected \"Play\"; expected: remove OBJECT"},
      {"expect material Torch _EmissionColor 1 1 1",
       "missing words; expected: expect material OBJECT PROPERTY R G B A"},
      {"expect material Torch _EmissionColor 1 1 x 1", "\"x\" is not a number"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure, since all cases share the assertions below.
    SCOPED_TRACE(c.line);
    // A sound line around the bad one: only the bad line is named.
    const auto errors = faults("load Start\n" + c.line + "\nframe\n");
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 can match at the very start alone, so this reads "starts with". The
    // bad line is the second of the three, hence the 2.
    EXPECT_EQ(errors[0].rfind("t.txt:2: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  }
}

// Script text can hold any bytes, and a fault quotes it, so control bytes and broken UTF-8 are
// written as \x escapes and long names are shortened. Well-formed letters outside ASCII, as in
// Başlangıç, have to come through unchanged.
TEST_F(ScriptParserTest, NamesInFaultsAreEscapedAndCut) {
  struct Case {
    std::string line;
    std::string message;
  };
  // A million bytes in one name. The fault should show the first 80, then an ellipsis (the bytes
  // E2 80 A6) after the closing quote, then the full length in bytes.
  const std::string huge(1'000'000, 'S');
  // The first case passes its length because a std::string made from a plain literal would stop at
  // the NUL. The 12 is "load Start" with 10 bytes, the NUL, and the x after it.
  const std::vector<Case> cases = {
      // A NUL would end the name where a terminal shows it: "Start".
      {std::string("load Start\0x", 12), "no scene \"Start\\0x\" in the content"},
      {"load Sc\xFFne", "no scene \"Sc\\xFFne\" in the content"},
      {"load " + huge,
       "no scene \"" + std::string(80, 'S') + "\"\xE2\x80\xA6 (1000000 bytes) in the content"},
      {"tapp\x1B[2J", "unknown verb \"tapp\\x1B[2J\""},
      {"load Başlangıç", "no scene \"Başlangıç\" in the content"},
  };
  for (const Case& c : cases) {
    // Traces the message and not the line as elsewhere: the line may hold a NUL or a million
    // letters.
    SCOPED_TRACE(c.message);
    const auto errors = faults(c.line + "\n");
    ASSERT_EQ(errors.size(), 1u);
    // The printed fault is cut to 300 bytes, so that a failure of the shortening itself does not
    // flood the test output.
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0].substr(0, 300);
    // Bounds the whole fault in bytes, not just the quoted name. It would catch the long name
    // being repeated in a later part of the message.
    EXPECT_LT(errors[0].size(), 400u);
  }
}

// The mark is the three bytes EF BB BF. In the second script the literal is split after \xBF
// because the f of "frame" is a hex digit and would otherwise be read as part of the escape.
TEST_F(ScriptParserTest, AByteOrderMarkOpeningTheScriptIsSkipped) {
  EXPECT_TRUE(faults("\xEF\xBB\xBFload Start\nframe\n").empty());
  // Anywhere else it is part of a word.
  const auto errors = faults(
      "load Start\n\xEF\xBB\xBF"
      "frame\n");
  ASSERT_EQ(errors.size(), 1u);
  // The mark is invisible in most terminals, so the fault has to spell out its bytes; otherwise it
  // would seem to call "frame" itself unknown.
  EXPECT_NE(errors[0].find("t.txt:2: unknown verb \"\\xEF\\xBB\\xBF"
                           "frame\""),
            std::string::npos)
      << errors[0];
}

// A scene file of the script's own is named from the script's folder and
// must stay in it; it is read and checked with the script.
TEST_F(ScriptParserTest, FixtureScenesStayInTheScriptsFolderAndAreChecked) {
  // The script's folder is one level below the temporary root, so that a file can exist outside
  // the script's folder and still be removed with the root. "../outside.json" is therefore a real
  // file, and its refusal cannot come from its being missing.
  app_test::TempDir root;
  const std::filesystem::path folder = root.path() / "cases";
  std::filesystem::create_directories(folder / "scenes");
  // The stream is a temporary: it is closed, and its text flushed, at the end of the statement,
  // before the parser reads the file.
  const auto write = [](const std::filesystem::path& file, std::string_view text) {
    std::ofstream(file) << text;
  };
  write(folder / "scenes" / "good.json", kStartScene);
  // Readable JSON with one unregistered kind. The fault should carry both the file's path and the
  // place inside it, /objects/0/components/0.
  write(folder / "bad.json", R"({"objects": [{"name": "A", "components": [{"kind": "Nope"}]}]})");
  write(root.path() / "outside.json", kOtherScene);
  // By its name this link lies inside the folder, so comparing path text would accept it. Just
  // following the link shows that it ends outside.
  std::filesystem::create_symlink(root.path() / "outside.json", folder / "link.json");
  struct Case {
    std::string word;
    std::string message;  // empty: the line is sound
  };
  // A ".." is not refused as such: "scenes/../scenes/good.json" comes back into the folder and is
  // sound, while "scenes/../../outside.json" climbs one level too far. "bad name.json" is not
  // among the files written above, yet its fault is about the name, so the name is judged before a
  // failed read would be reported.
  const std::vector<Case> cases = {
      {"scenes/good.json", ""},
      {"scenes/../scenes/good.json", ""},
      {"../outside.json", "\"../outside.json\" leaves the script's folder"},
      {"scenes/../../outside.json", "leaves the script's folder"},
      {(root.path() / "outside.json").string(), "is an absolute path"},
      {"link.json", "\"link.json\" leads out of the script's folder"},
      {"missing.json", "cannot be read"},
      {"bad.json", "the scene file is faulty: " + (folder / "bad.json").string() +
                       ": /objects/0/components/0"},
      {"bad name.json", "is not a usable scene name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::vector<std::string> errors;
    // No t.txt is written. The parser gets the text directly and uses the origin for the script's
    // folder and for the front of its faults.
    const std::string origin = (folder / "t.txt").string();
    parseScript(origin, "frame\nload " + quoteText(c.word) + "\n",
                ScriptContext{registry, content}, errors);
    if (c.message.empty()) {
      EXPECT_TRUE(errors.empty()) << errors.front();
      continue;
    }
    // One fault per refused path, even where a path might be objected to on more than one ground.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind(origin + ":2: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  }
}

// `expect scene` knows a scene file's scene from the line that loads it on.
TEST_F(ScriptParserTest, AFixtureSceneIsKnownByNameAfterItsLoad) {
  app_test::TempDir root;
  std::ofstream(root.path() / "reach.json") << kStartScene;
  const std::string origin = (root.path() / "t.txt").string();
  std::vector<std::string> errors;
  parseScript(origin, "expect scene reach\nload reach.json\nexpect scene reach\nexpect scene rech\n",
              ScriptContext{registry, content}, errors);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find(":1: no scene \"reach\" in the content or loaded"), std::string::npos)
      << errors[0];
  EXPECT_NE(errors[1].find(":4: no scene \"rech\" in the content or loaded from a scene file on "
                           "an earlier line (did you mean reach?)"),
            std::string::npos)
      << errors[1];
  // A fixture's scene is no scene of the content: loading it by name still fails.
  errors.clear();
  // The first load reads the file and succeeds; the second gives the bare scene name, which is
  // looked up in the content library alone.
  parseScript(origin, "load reach.json\nload reach\n", ScriptContext{registry, content}, errors);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(":2: no scene \"reach\" in the content"), std::string::npos)
      << errors[0];
}

TEST_F(ScriptParserTest, EveryFaultOfTheScriptIsReported) {
  const auto errors = faults("frame x\n# fine\n\nload Start\nseed y\n");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].rfind("t.txt:1: ", 0), 0u);
  EXPECT_EQ(errors[1].rfind("t.txt:5: ", 0), 0u);
}

// The most steps a script holds parse; one more is refused at its line,
// however many comments and blank lines stand between.
TEST_F(ScriptParserTest, AScriptOfMoreStepsThanTheLimitIsRefusedAtItsLine) {
  std::string text = "# a long one\n\n";
  for (std::size_t i = 0; i < kMostScriptSteps; ++i) text += "frame\n";
  // A script exactly at the limit still parses; the refusal begins with the next step.
  EXPECT_TRUE(faults(text).empty());
  text += "frame\n";
  const auto errors = faults(text);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("t.txt:" + std::to_string(kMostScriptSteps + 3) +
                                ": more than 1000000 steps, the most a script holds",
                            0),
            0u)
      << errors[0];
}

// Every form parses with its arguments; the steps keep their line, their
// text without the comment, and whether they start the game. What the
// arguments do is the runner tests' (ScenarioRunnerTest.EveryFormRuns...).
TEST_F(ScriptParserTest, EveryFormParsesWithItsArguments) {
  // The order matters to the checks below. The first five lines are choices for the run and the
  // last is quit, and the loop tells them by position; a new form that starts the game belongs
  // between them. "savedir fresh" has to come before the first line that starts the game. Objects
  // such as Nothing need not exist, since object names are not looked up while parsing.
  const std::vector<std::string> lines = {
      "savedir fresh   # a comment",
      "seed 4294967295",
      "device offline",
      "frametime 0.25",
      "reward decline",
      "load Start",
      "frame",
      "frame 3",
      "advance 0",
      "call Probe.Add -4",
      "call Probe.SetSpeed 2",
      "call Probe.Go \"Other\"",
      "call Probe.Click",
      "tap \"Canvas/Play\"",
      "set protected Coins -7",
      "save",
      "show plain Level2",
      "hero damage 12.5",
      "hero heal 0",
      "hero health 40",
      "hit \"Enemies/Wolf\" 20",
      "kill Wolf",
      "mount",
      "dismount",
      "water enter hero",
      "water leave horse",
      "footstep",
      "footstep 10000",
      "expect scene Start",
      "expect absent Nothing",
      "expect text Canvas/Play \"Play \\\"now\\\"\"",
      "expect log \"clicked\" 0",
      "expect no log clicked",
      "expect field Probe.label \"two words\"",
      "expect field Image.color 1 1 1 0.5",
      "expect haskey protected Coins true",
      "expect banner shown",
      "expect interstitials 2",
      "expect event Level1Completed",
      "expect event Won 0",
      "expect hud \"\"",
      "expect button LT down",
      "expect scale Canvas/HUD/HealthBar 0.5",
      "expect interactable Aim false",
      "expect health 99.5",
      "expect health Enemies/Wolf 0",
      "expect maxhealth 125",
      "expect item 21 -3",
      "expect equipped 1 none",
      "expect equipped 0 23",
      "expect enabled HeroController false",
      "expect layer Water Triggers",
      "expect layer Water 4",
      "expect picture Controls/Switch \"bow icon\"",
      "expect rebinds Hero/Bow 2",
      "expect flag swimming false",
      "expect footsteps skipped 3",
      "expect leavewater 1",
      "quit",
  };
  std::string text;
  for (const std::string& line : lines) text += line + "\n\n";  // blank lines are skipped
  // Calls parseScript itself and not faults(), because the parsed steps are examined here and the
  // helper drops them.
  std::vector<std::string> errors;
  const auto script = parseScript("t.txt", text, ScriptContext{registry, content}, errors);
  // Shows the first fault if there is one; the guard keeps a failure without faults from reading
  // an empty list.
  ASSERT_TRUE(script) << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(script->lines.size(), lines.size());
  // Checked apart from the loop because the comment and the blanks before it are gone from the
  // stored text, while the other lines are kept as written.
  EXPECT_EQ(script->lines[0].text, "savedir fresh");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ScriptLine& line = script->lines[i];
    SCOPED_TRACE(line.text);
    EXPECT_EQ(line.line, static_cast<int>(2 * i + 1));
    if (i > 0) {
      EXPECT_EQ(line.text, lines[i]);
    }
    // Choices for the run and quitting need no game; everything else starts it.
    const bool choice = i < 5 || i + 1 == lines.size();
    EXPECT_EQ(line.step.startsGame(), !choice);
  }
}

TEST_F(ScriptParserTest, OnlyChoicesForTheRunMayComeBeforeTheSaveFolder) {
  // Even quit may stand before savedir, since it does not start the game. Comparing with an empty
  // list, where empty() would do, makes a failure print the faults.
  EXPECT_EQ(faults("reward decline\nseed 1\ndevice online\nframetime 1\nquit\nsavedir fresh\n"),
            std::vector<std::string>{});
  const auto errors = faults("savedir fresh\nexpect plain K 0\nsavedir fresh\n");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0],
            "t.txt:3: the save folder can only be chosen before the game starts, and line 2 "
            "starts it; expected: savedir fresh|DIR before that line");
}
// Frame times, frame counts and durations are checked against ranges that
// keep a run finite: the bounds themselves are accepted.
TEST_F(ScriptParserTest, TimeRangesAcceptTheirBounds) {
  // The refusals just outside these bounds, such as 0.0009, 10000001 and 86400.5, are among the
  // bad lines above.
  EXPECT_EQ(faults("frametime 0.001\nframetime 1\nframe 10000000\nadvance 86400\nadvance 0\n"),
            std::vector<std::string>{});
}

TEST_F(ScriptParserTest, LayerNamesNeedTheProjectsLayers) {
  // Two ways to have no layer names: no layers data at all, for the empty string, and data that is
  // an array holding just a number.
  for (const char* layers : {"", "[4]"}) {
    SCOPED_TRACE(layers);
    // A library of its own, because the fixture's already has layer names.
    ContentLibrary bare;
    if (*layers) bare.addData("layers", layers);
    std::vector<std::string> errors;
    EXPECT_FALSE(
        parseScript("t.txt", "expect layer Water Water\n", ScriptContext{registry, bare}, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Water\" is not a layer number, and the project names no layers"),
              std::string::npos)
        << errors[0];
    errors.clear();
    // A layer given as a number needs no names, so the same expectation parses with 4 in place of
    // Water.
    EXPECT_TRUE(
        parseScript("t.txt", "expect layer Water 4\n", ScriptContext{registry, bare}, errors));
  }
}

// docs/scenarios.md is the reference: every group has its heading there, and
// every form of the group is described under it.
TEST(ScriptFormsTest, EveryFormIsDocumentedUnderItsGroup) {
  std::string docs;
  ASSERT_TRUE(readTextFile(std::string(TERVANEL_CONTENT_DIR) + "/../docs/scenarios.md", docs));
  // Tables write a form's '|' as "\\|".
  for (std::size_t at = docs.find("\\|"); at != std::string::npos; at = docs.find("\\|", at)) {
    // Removes just the backslash. The '|' then stands at the same position, where the next search
    // starts; it cannot match again without a backslash before it, so the loop moves on.
    docs.erase(at, 1);
  }
  std::size_t documented = 0;
  for (const VerbGroup& group : verbGroups()) {
    SCOPED_TRACE(group.title);
    // The newlines on both sides make the title match a whole line, so a title that begins a
    // longer one is not taken for it.
    const std::size_t heading = docs.find("\n### " + std::string(group.title) + "\n");
    ASSERT_NE(heading, std::string::npos);
    // A section ends at the next line that starts with '#', whatever the heading's level; a script
    // comment at the start of a line in an example ends it too. The forms have to be described
    // before that. The + 1 steps over the newline that the heading itself was found by.
    const std::size_t next = docs.find("\n#", heading + 1);
    // For the last section, next is npos, and the length is still far more than what is left;
    // substr cuts it at the end of the text.
    const std::string section = docs.substr(heading, next - heading);
    for (const auto* verbs : {&group.steps, &group.expectations}) {
      for (const Verb& verb : *verbs) {
        // The backticks on both sides demand the exact form, so `savedir fresh|DIR` does not count
        // as a description of `save`.
        EXPECT_NE(section.find("`" + std::string(verb.form) + "`"), std::string::npos) << verb.form;
        ++documented;
      }
    }
  }
  // Counted once per verb, and verbs may share one form, as active, inactive and absent do. The
  // count can therefore be higher than the number of forms, but not lower.
  EXPECT_GE(documented, scriptForms().size());
}

// Every verb is shown at work in one of the document's examples: a script
// line in a code block that starts with the verb (or "expect" and its name).
TEST(ScriptFormsTest, EveryVerbHasAnExample) {
  std::string docs;
  ASSERT_TRUE(readTextFile(std::string(TERVANEL_CONTENT_DIR) + "/../docs/scenarios.md", docs));
  std::set<std::string> steps;
  std::set<std::string> expectations;
  bool inBlock = false;
  for (std::size_t at = 0; at < docs.size();) {
    // Without a final newline, find gives npos and min turns it into the end of the text. The next
    // start is then past the end, which stops the loop.
    const std::size_t end = std::min(docs.find('\n', at), docs.size());
    const std::string line = docs.substr(at, end - at);
    at = end + 1;
    // Opening and closing fences look alike here, so each one flips the state; a language name
    // after the backticks makes no difference.
    if (line.starts_with("```")) {
      inBlock = !inBlock;
      continue;
    }
    if (!inBlock) continue;
    // Uses the scripts' own tokenizer, so comments and quotes in an example are taken as the
    // parser would take them, and a line with a comment alone gives no words.
    const LineTokens tokens = tokenizeLine(line);
    if (tokens.tokens.empty()) continue;
    if (tokens.tokens[0].text != "expect") {
      // An expectation is known by its second word: "expect scene Start" adds scene to the
      // expectations and nothing to the steps. A bare "expect" adds nothing.
      steps.insert(tokens.tokens[0].text);
    } else if (tokens.tokens.size() > 1) {
      expectations.insert(tokens.tokens[1].text);
    }
  }
  for (const VerbGroup& group : verbGroups()) {
    SCOPED_TRACE(group.title);
    for (const Verb& verb : group.steps) {
      EXPECT_TRUE(steps.contains(std::string(verb.name))) << verb.form << " has no example of " << verb.name;
    }
    for (const Verb& verb : group.expectations) {
      EXPECT_TRUE(expectations.contains(std::string(verb.name))) << verb.form << " has no example of " << verb.name;
    }
  }
}

// A verb named twice would hide the later one; a form that does not start
// with its verb's name would send readers of the help to the wrong words.
TEST(VerbTableTest, EachVerbIsNamedOnceAndItsFormStartsWithItsName) {
  // Steps and expectations have separate sets because "expect" tells them apart in a script; one
  // word may serve as both without hiding either.
  std::set<std::string> steps;
  std::set<std::string> expectations;
  for (const VerbGroup& group : verbGroups()) {
    for (const Verb& verb : group.steps) {
      SCOPED_TRACE(verb.form);
      // insert reports false when the name is already in the set, perhaps from another group; the
      // sets outlive the loop over groups for that reason.
      EXPECT_TRUE(steps.insert(std::string(verb.name)).second);
      // "expect" is the word that leads to the expectations, so no step may claim it.
      EXPECT_NE(verb.name, "expect");
      const std::string form(verb.form);
      // A form without arguments, such as save, has no blank: find gives npos and substr returns
      // the whole form.
      EXPECT_EQ(form.substr(0, form.find(' ')), verb.name);
    }
    for (const Verb& verb : group.expectations) {
      SCOPED_TRACE(verb.form);
      EXPECT_TRUE(expectations.insert(std::string(verb.name)).second);
      const std::string form(verb.form);
      // An ASSERT, since the cut below starts at position 7, the length of "expect ", and substr
      // throws when the form is shorter than that.
      ASSERT_EQ(form.rfind("expect ", 0), 0u);
      // "expect active|inactive|absent OBJECT": the name is one of the alternatives.
      const std::string what = form.substr(7, form.find(' ', 7) - 7);
      // The added bars make whole alternatives match: "|active|" is found in
      // "|active|inactive|absent|", whereas a plain search for active would also succeed inside
      // inactive.
      EXPECT_NE(("|" + what + "|").find("|" + std::string(verb.name) + "|"), std::string::npos);
    }
  }
}

TEST(LineTokensTest, QuotesEscapesAndComments) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
    // The line as it should be kept, without its comment and outer blanks but with the blanks
    // between words as written. Empty means that it is not compared.
    std::string code;
  };
  // A '#' inside quotes belongs to the word, but outside them it starts a comment even without a
  // blank before it, so "frame#3" is just frame. An empty pair of quotes is a word of its own. The
  // trailing \r is dropped, which lets scripts with Windows line ends read the same.
  const std::vector<Case> cases = {
      {"  tap  Canvas/Play  ", {"tap", "Canvas/Play"}, "tap  Canvas/Play"},
      {"expect log \"a # b\" 2 # two", {"expect", "log", "a # b", "2"}, "expect log \"a # b\" 2"},
      {"say \"\" x", {"say", "", "x"}, "say \"\" x"},
      {"say \"back\\\\slash \\\"q\\\"\"", {"say", "back\\slash \"q\""}, ""},
      {"frame#3", {"frame"}, "frame"},
      {"# only a comment", {}, ""},
      {"\tframe\r", {"frame"}, "frame"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const LineTokens result = tokenizeLine(c.line);
    EXPECT_EQ(result.error, "");
    std::vector<std::string> words;
    for (const Token& token : result.tokens) words.push_back(token.text);
    EXPECT_EQ(words, c.words);
    if (!c.code.empty()) {
      EXPECT_EQ(result.code, c.code);
    }
  }
  // What quoteText writes reads back as the same single word.
  const std::string tricky = "a \"b\" \\ # c";
  // The sample has a blank, quotes, a backslash and a '#', each of which would split, end or
  // change the word if quoteText left it bare. Other tests rely on this round trip to put file
  // names into script lines.
  const LineTokens back = tokenizeLine(quoteText(tricky));
  ASSERT_EQ(back.tokens.size(), 1u);
  EXPECT_EQ(back.tokens[0].text, tricky);
}

}  // namespace
}  // namespace tervanel
