#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/line_tokens.h"
#include "app/script.h"
#include "app_test_support.h"
#include "engine/content.h"
#include "game/platform/registry.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using app_test::kOtherScene;
using app_test::kStartScene;

class ScriptParserTest : public ::testing::Test {
 protected:
  ScriptParserTest() {
    registerWidgets(registry);
    app_test::registerProbe(registry);
    content.addScene("Start", std::string(kStartScene));
    content.addScene("Other", std::string(kOtherScene));
  }

  std::vector<std::string> faults(const std::string& text) {
    std::vector<std::string> errors;
    const auto script = parseScript("t.txt", text, ScriptContext{registry, content}, errors);
    EXPECT_EQ(script.has_value(), errors.empty());
    return errors;
  }

  Registry registry;
  ContentLibrary content;
};

TEST_F(ScriptParserTest, BadLinesNameTheLineAndTheExpectedForm) {
  struct Case {
    std::string line;
    std::string message;  // what the fault says after "t.txt:2: "
  };
  const std::vector<Case> cases = {
      {"tapp Canvas", "unknown verb \"tapp\"; expected one of savedir, seed, device"},
      {"seed -1", "\"-1\" is not a whole number from 0 to 4294967295; expected: seed N"},
      {"seed 4294967296", "expected: seed N"},
      {"device maybe", "\"maybe\" is neither online nor offline; expected: device online|offline"},
      {"load", "missing words; expected: load SCENE"},
      {"load Nowhere", "no scene \"Nowhere\" in the content; expected: load SCENE"},
      {"load Start Other", "unexpected \"Other\"; expected: load SCENE"},
      {"frametime 0", "\"0\" is not a number of seconds above 0; expected: frametime S"},
      {"frame 0", "\"0\" is not a whole number of at least 1; expected: frame [N]"},
      {"frame 2.5", "expected: frame [N]"},
      {"advance -1", "of at least 0; expected: advance S"},
      {"advance nan", "\"nan\" is not a number of seconds of at least 0"},
      {"call Probe", "\"Probe\" is not a component kind and a name joined by a dot"},
      {"call Nope.Click", "unknown component kind \"Nope\"; expected: call KIND.OPERATION [ARG]"},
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
      {"expect weather sunny", "unknown expectation \"weather\""},
      {"expect scene Nowhere", "no scene \"Nowhere\" in the content; expected: expect scene NAME"},
      {"expect plain K x", "expected: expect plain|protected KEY VALUE"},
      {"expect active", "expected: expect active|inactive|absent OBJECT"},
      {"expect text Canvas/Label", "expected: expect text OBJECT \"TEXT\""},
      {"expect log \"x\" -1", "is not a whole number of times; expected: expect log \"LINE\" [N]"},
      {"expect no logs \"x\"", "expected: expect no log \"LINE\""},
      {"expect timescale fast", "\"fast\" is not a number; expected: expect timescale V"},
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // A sound line around the bad one: only the bad line is named.
    const auto errors = faults("load Start\n" + c.line + "\nframe\n");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("t.txt:2: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
  }
}

TEST_F(ScriptParserTest, EveryFaultOfTheScriptIsReported) {
  const auto errors = faults("frame x\n# fine\n\nload Start\nseed y\n");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].rfind("t.txt:1: ", 0), 0u);
  EXPECT_EQ(errors[1].rfind("t.txt:5: ", 0), 0u);
}

TEST_F(ScriptParserTest, EveryFormParsesWithItsArguments) {
  std::vector<std::string> errors;
  const auto script = parseScript("t.txt",
                                  "savedir fresh   # a comment\n"
                                  "seed 4294967295\n"
                                  "device offline\n"
                                  "frametime 0.25\n"
                                  "load Start\n"
                                  "frame\n"
                                  "frame 3\n"
                                  "advance 0\n"
                                  "call Probe.Add -4\n"
                                  "call Probe.SetSpeed 2\n"
                                  "call Probe.Go \"Other\"\n"
                                  "tap \"Canvas/Play\"\n"
                                  "set protected Coins -7\n"
                                  "save\n"
                                  "show plain Level2\n"
                                  "expect scene Start\n"
                                  "expect absent Nothing\n"
                                  "expect text Canvas/Play \"Play \\\"now\\\"\"\n"
                                  "expect log \"clicked\" 0\n"
                                  "expect no log clicked\n"
                                  "expect field Probe.label \"two words\"\n"
                                  "expect field Image.color 1 1 1 0.5\n"
                                  "expect haskey protected Coins true\n"
                                  "quit\n",
                                  ScriptContext{registry, content}, errors);
  ASSERT_TRUE(script) << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(script->lines.size(), 24u);
  EXPECT_EQ(script->lines[0].text, "savedir fresh");
  EXPECT_FALSE(std::get<SaveDirStep>(script->lines[0].step).folder);
  EXPECT_EQ(std::get<SeedStep>(script->lines[1].step).seed, 4294967295u);
  EXPECT_FALSE(std::get<DeviceStep>(script->lines[2].step).online);
  EXPECT_EQ(std::get<FrameStep>(script->lines[5].step).count, 1u);
  EXPECT_EQ(std::get<FrameStep>(script->lines[6].step).count, 3u);
  EXPECT_EQ(std::get<CallStep>(script->lines[8].step).argument, OpArg(-4));
  EXPECT_EQ(std::get<CallStep>(script->lines[9].step).argument, OpArg(2.0f));
  EXPECT_EQ(std::get<CallStep>(script->lines[10].step).argument, OpArg(std::string("Other")));
  EXPECT_EQ(std::get<TapStep>(script->lines[11].step).object, "Canvas/Play");
  const auto& set = std::get<SetStep>(script->lines[12].step);
  EXPECT_EQ(set.store, StoreKind::Protected);
  EXPECT_EQ(set.value, -7);
  const auto& expectations = script->lines;
  EXPECT_EQ(std::get<ExpectText>(std::get<Expectation>(expectations[17].step)).text,
            "Play \"now\"");
  EXPECT_EQ(std::get<ExpectLog>(std::get<Expectation>(expectations[19].step)).exactly, 0u);
  EXPECT_EQ(std::get<std::string>(
                std::get<ExpectField>(std::get<Expectation>(expectations[20].step)).value),
            "two words");
  EXPECT_EQ(std::get<std::vector<float>>(
                std::get<ExpectField>(std::get<Expectation>(expectations[21].step)).value),
            (std::vector<float>{1, 1, 1, 0.5f}));
}

TEST(LineTokensTest, QuotesEscapesAndComments) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
    std::string code;
  };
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
  const LineTokens back = tokenizeLine(quoteText(tricky));
  ASSERT_EQ(back.tokens.size(), 1u);
  EXPECT_EQ(back.tokens[0].text, tricky);
}

}  // namespace
}  // namespace tervanel
