#pragma once
// What a scenario verb is made of. Each group of verbs (session and time,
// stores, level play, ...) is one file of app/verbs/ that lists its verbs in a
// VerbGroup: for each, its written form, a few words for help texts, and a
// parser that checks the line's words (VerbLine) and returns the Step the
// line becomes. A step acts on the run, or judges an expectation against the
// running game; both run in the same file as their parser.
//
// Adding a verb to a group touches only the group's file; a new group is a
// new file plus its line in app/verbs/verb_table.cpp.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "app/line_tokens.h"
#include "game/platform/device.h"

namespace tervanel {

class ContentLibrary;
class GameSession;
class Registry;
class ScenarioRun;
struct KindInfo;

// What the names in a script must exist in. Both must outlive the script.
struct ScriptContext {
  const Registry& registry;
  const ContentLibrary& content;
};

// How a step ended: done, or the run ends because the step could not be
// carried out (`why` says what was missing) or because a signal asked it to stop.
struct StepOutcome {
  enum class Kind { Done, Aborted, Stopped };
  Kind kind = Kind::Done;
  std::string why;

  static StepOutcome aborted(std::string why) { return {Kind::Aborted, std::move(why)}; }
  static StepOutcome stopped() { return {Kind::Stopped, {}}; }
};

// Whether an expectation held, with both sides as the failure shows them.
struct Verdict {
  bool held = false;
  std::string expected;
  std::string actual;
};

// The work of one parsed line.
class Step {
 public:
  using Action = std::function<StepOutcome(ScenarioRun&)>;
  using GameAction = std::function<StepOutcome(ScenarioRun&, GameSession&)>;
  using Check = std::function<Verdict(ScenarioRun&, GameSession&)>;

  // A step that needs no running game: a choice for the run, or quitting.
  static Step onRun(Action action) { return Step(std::move(action)); }
  // A step on the running game, which it starts when none runs; a game that
  // cannot start ends the run.
  static Step inGame(GameAction action) { return Step(std::move(action)); }
  // An expectation, judged against the running game (started as for inGame)
  // and counted as passed or failed; a failure does not end the run.
  static Step expect(Check check) { return Step(std::move(check)); }

  bool startsGame() const { return !std::holds_alternative<Action>(work_); }
  StepOutcome run(ScenarioRun& run) const;

 private:
  template <class Work>
  explicit Step(Work work) : work_(std::move(work)) {}

  std::variant<Action, GameAction, Check> work_;
};

template <class T>
bool parseWhole(std::string_view text, T& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  return result.ec == std::errc() && result.ptr == end && !text.empty();
}

// A finite number.
bool parseNumber(std::string_view text, double& value);
// A finite number within float's range.
bool parseFloat(std::string_view text, float& value);
// Whether the text is a number written right but beyond float's range
// ("1e39", "-1e400"), and the words that say so after the quoted number.
bool beyondFloatRange(std::string_view text);
inline constexpr std::string_view kBeyondFloatRange =
    "is a number out of range (at most 3.4e38 either side of 0)";

// "a, b, c", or "none" for an empty list.
template <class List, class Name>
std::string joinNames(const List& list, Name name) {
  std::string result;
  for (const auto& item : list) {
    if (!result.empty()) result += ", ";
    result += name(item);
  }
  return result.empty() ? "none" : result;
}

// The words of one script line as a verb's parser reads them: its arguments
// (the words after the verb, or after "expect WHAT"), checks that say what is
// wrong, and the written form the fault names.
class VerbLine {
 public:
  // `gameStartedAt`: the line of the first earlier step that starts the game,
  // or 0. `scriptFolder`: the folder of the script file.
  VerbLine(const ScriptContext& context, std::span<const Token> words, int gameStartedAt,
           std::filesystem::path scriptFolder)
      : context_(context),
        words_(words),
        gameStartedAt_(gameStartedAt),
        scriptFolder_(std::move(scriptFolder)) {}

  const ScriptContext& context() const { return context_; }
  int gameStartedAt() const { return gameStartedAt_; }
  // The scenes that scene files of the script's own (`load FILE.json`) on
  // earlier lines make active: a list the parser keeps for the whole script.
  void useFixtureScenes(std::vector<std::string>& names) { fixtureScenes_ = &names; }
  void fixtureSceneLoaded(const std::string& name);
  const std::filesystem::path& scriptFolder() const { return scriptFolder_; }

  std::size_t wordCount() const { return words_.size(); }
  const std::string& word(std::size_t i) const { return words_[i].text; }
  std::size_t argCount() const { return words_.size() - first_; }
  const std::string& arg(std::size_t i) const { return words_[first_ + i].text; }

  // Notes what is wrong; parsers return it: `return line.fail("...")`.
  std::nullopt_t fail(std::string problem) {
    problem_ = std::move(problem);
    return std::nullopt;
  }
  // As fail(), naming another expected form than the verb's.
  std::nullopt_t failExpecting(std::string problem, std::string_view expected) {
    expectedOverride_ = std::string(expected);
    return fail(std::move(problem));
  }
  // "PROBLEM; expected: FORM".
  std::string message() const;

  // Checks; each fails with what is wrong when the words do not fit.
  bool counts(std::size_t min, std::size_t max);
  std::optional<bool> truth(const std::string& word);
  // A key's name as the window's keys are named (`key`, `keydown`, `keyup`).
  std::optional<std::string> keyName(const std::string& word);
  // One of two words: true for the first.
  std::optional<bool> either(const std::string& word, std::string_view first,
                             std::string_view second);
  std::optional<std::int32_t> int32(const std::string& word);
  std::optional<float> number(const std::string& word);
  // A number of at least 0: an amount of health or damage.
  std::optional<float> amount(const std::string& word);
  std::optional<std::size_t> times(const std::string& word);
  // A whole number from min to max.
  std::optional<std::uint64_t> wholeInRange(const std::string& word, std::uint64_t min,
                                            std::uint64_t max);
  // A name, or names joined by '/': a path that can name an object.
  std::optional<std::string> object(const std::string& word);
  // Seconds from min (above it, when `minAllowed` is false) to max.
  std::optional<double> seconds(const std::string& word, double min, bool minAllowed,
                                double max = std::numeric_limits<double>::infinity());
  std::optional<std::string> sceneName(const std::string& word);
  // A scene of the content, or one an earlier line loaded from a scene file.
  std::optional<std::string> loadedSceneName(const std::string& word);
  const KindInfo* kind(const std::string& word);
  // "KIND.MEMBER": the kind, with the member's name in `member`.
  const KindInfo* kindMember(const std::string& word, std::string& member);

  std::string_view form() const { return form_; }
  std::size_t firstArg() const { return first_; }
  // For the verb table: the verb's form, and where its arguments start.
  void begin(std::string_view form, std::size_t firstArg) {
    form_ = form;
    first_ = firstArg;
  }

 private:
  const ScriptContext& context_;
  std::span<const Token> words_;
  int gameStartedAt_ = 0;
  std::filesystem::path scriptFolder_;
  std::vector<std::string>* fixtureScenes_ = nullptr;
  std::size_t first_ = 1;
  std::string problem_;
  std::string_view form_;
  std::optional<std::string> expectedOverride_;
};

using ParseVerb = std::optional<Step> (*)(VerbLine& line);

struct Verb {
  std::string_view name;     // the first word; for an expectation, the word after "expect"
  std::string_view form;     // as docs/scenarios.md writes it
  std::string_view meaning;  // a few words, for help texts
  ParseVerb parse;
};

// One file's verbs.
struct VerbGroup {
  std::string_view title;  // its heading in docs/scenarios.md and in help texts
  std::vector<Verb> steps = {};
  std::vector<Verb> expectations = {};  // "expect NAME ..."
  // Told when a session of the run has started (to apply the group's
  // choices for every session) and when one has ended.
  void (*sessionStarted)(ScenarioRun& run, GameSession& game) = nullptr;
  void (*sessionEnded)(ScenarioRun& run, GameSession& game) = nullptr;
};

// "set value OBJECT KIND.FIELD VALUE", which shares its verb with the
// stores' "set plain|protected KEY VALUE" and is read by the objects' group.
inline constexpr std::string_view kSetValueForm = "set value OBJECT KIND.FIELD VALUE";
std::optional<Step> parseSetValue(VerbLine& line);

// A language by its name ("Turkish", "Unknown") or its number, 0 to 42; a
// failed line otherwise.
std::optional<SystemLanguage> languageArg(VerbLine& line, const std::string& word);

}  // namespace tervanel
