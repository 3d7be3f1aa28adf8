/*
 * Carries out the steps that script lines become, and checks the words of a line while a verb's
 * parser turns it into a step. A check hands back the value it read, or notes a fault through
 * fail() and gives back nothing, at which the parser returns nullopt. message() then joins the
 * fault with the written form the line should have had. begin() has to come before the checks,
 * since arg() counts from the position it sets.
 */
#include "app/verbs/verb.h"

#include <algorithm>

#include "app/nearest_names.h"
#include "app/timeline.h"
#include "app/verbs/scenario_run.h"
#include "engine/core/runtime/quoted_name.h"
#include "engine/device/input/keyboard_state.h"
#include "engine/core/scenes/content.h"
#include "engine/core/runtime/quoted_name.h"
#include "game/platform/registry.h"

namespace tervanel {

// An Action runs before game() is asked for, so a step such as "expect quit" starts no session.
// The other two kinds need the game, and a null one gives the outcome of cannotStart(). A Check
// that did not hold is recorded and still ends as Done, so the script goes on.
StepOutcome Step::run(ScenarioRun& run) const {
  if (const Action* action = std::get_if<Action>(&work_)) return (*action)(run);
  GameSession* game = run.game();
  if (!game) return run.cannotStart();
  if (const GameAction* action = std::get_if<GameAction>(&work_)) return (*action)(run, *game);
  run.record(std::get<Check>(work_)(run, *game));
  return {};
}

bool parseNumber(std::string_view text, double& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // from_chars also reads "inf" and "nan", which isfinite turns away. It stops at the first
  // character it cannot use, so ptr has to reach the end: "12x" stores 12 in `value` and still
  // fails.
  return result.ec == std::errc() && result.ptr == end && !text.empty() && std::isfinite(value);
}

bool parseFloat(std::string_view text, float& value) {
  double wide = 0.0;
  // The range is tested as a double because casting a value float cannot hold is undefined. On
  // failure `value` stays as it was.
  if (!parseNumber(text, wide) || std::fabs(wide) > std::numeric_limits<float>::max()) {
    return false;
  }
  value = static_cast<float>(wide);
  return true;
}

bool beyondFloatRange(std::string_view text) {
  double wide = 0.0;
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, wide);
  if (text.empty() || result.ptr != end) return false;
  // "1e400" does not fit a double and ends here, while "1e39" fits one and is caught by the
  // comparison with float's largest value below.
  if (result.ec == std::errc::result_out_of_range) return true;
  return result.ec == std::errc() && std::isfinite(wide) &&
         std::fabs(wide) > std::numeric_limits<float>::max();
}

std::string VerbLine::message() const {
  const std::string_view expected = expectedOverride_ ? *expectedOverride_ : form_;
  // The form is still empty when the verb itself was not found; the fault then stands alone.
  return expected.empty() ? problem_ : problem_ + "; expected: " + std::string(expected);
}

// Call this before arg(), which does not check its index. With too many arguments, arg(max) is the
// first one too many: for "key a b" and a max of 1 it is "b".
bool VerbLine::counts(std::size_t min, std::size_t max) {
  if (argCount() < min) {
    fail("missing words");
    return false;
  }
  if (argCount() > max) {
    fail("unexpected " + quotedName(arg(max)));
    return false;
  }
  return true;
}

std::optional<std::string> VerbLine::keyName(const std::string& word) {
  if (KeyboardState::isKeyName(word)) return word;
  return fail(quotedName(word) +
              " is no key (a lowercase letter or digit, space, return, escape, tab, "
              "backspace, up, down, left or right)");
}

std::optional<bool> VerbLine::truth(const std::string& word) {
  return either(word, "true", "false");
}

std::optional<bool> VerbLine::either(const std::string& word, std::string_view first,
                                     std::string_view second) {
  if (word == first) return true;
  if (word == second) return false;
  fail(quotedName(word) + " is neither " + std::string(first) + " nor " + std::string(second));
  return std::nullopt;
}

std::optional<std::int32_t> VerbLine::int32(const std::string& word) {
  std::int32_t value = 0;
  if (parseWhole(word, value)) return value;
  fail(quotedName(word) + " is not a whole number from -2147483648 to 2147483647");
  return std::nullopt;
}

std::optional<float> VerbLine::number(const std::string& word) {
  float value = 0.0f;
  if (parseFloat(word, value)) return value;
  fail(quotedName(word) + " " +
       (beyondFloatRange(word) ? std::string(kBeyondFloatRange) : "is not a number"));
  return std::nullopt;
}

std::optional<float> VerbLine::amount(const std::string& word) {
  float value = 0.0f;
  if (parseFloat(word, value) && value >= 0.0f) return value;
  // "-1e39" is beyond float's range too, but its sign is already wrong, so it gets the "at least
  // 0" text.
  fail(quotedName(word) + " " +
       (beyondFloatRange(word) && !word.starts_with('-') ? std::string(kBeyondFloatRange)
                                                         : "is not a number of at least 0"));
  return std::nullopt;
}

std::optional<std::size_t> VerbLine::times(const std::string& word) {
  std::size_t value = 0;
  if (parseWhole(word, value)) return value;
  fail(quotedName(word) + " is not a whole number of times");
  return std::nullopt;
}

std::optional<std::uint64_t> VerbLine::wholeInRange(const std::string& word, std::uint64_t min,
                                                    std::uint64_t max) {
  std::uint64_t value = 0;
  if (parseWhole(word, value) && value >= min && value <= max) return value;
  const bool unbounded = max == std::numeric_limits<std::uint64_t>::max();
  fail(quotedName(word) + " is not a whole number " +
       (unbounded ? "of at least " + std::to_string(min)
                  : "from " + std::to_string(min) + " to " + std::to_string(max)));
  return std::nullopt;
}

std::optional<std::string> VerbLine::object(const std::string& word) {
  // The empty test comes first because front() and back() need a character. The tests leave no
  // empty name around a slash: "a/b" passes; "/a", "a/" and "a//b" do not. Whether the object
  // exists is not looked at here.
  const bool usable = !word.empty() && word.front() != '/' && word.back() != '/' &&
                      word.find("//") == std::string::npos;
  if (usable) return word;
  fail(quotedName(word) + " is not an object name or a \"Parent/Child\" path");
  return std::nullopt;
}

std::optional<double> VerbLine::seconds(const std::string& word, double min, bool minAllowed,
                                        double max) {
  double value = 0.0;
  // The default max is infinity, which any finite value passes. min itself counts only with
  // minAllowed: for a min of 0 without it, 0 fails and 0.5 passes.
  if (parseNumber(word, value) && (value > min || (minAllowed && value == min)) && value <= max) {
    return value;
  }
  std::string range;
  if (std::isinf(max)) {
    range = (minAllowed ? "of at least " : "above ") + formatNumber(min);
  } else {
    range = (minAllowed ? "from " : "above ") + formatNumber(min) +
            (minAllowed ? " to " : " and at most ") + formatNumber(max);
  }
  fail(quotedName(word) + " is not a number of seconds " + range);
  return std::nullopt;
}

std::optional<std::string> VerbLine::sceneName(const std::string& word) {
  if (context_.content.hasScene(word)) return word;
  // When the content can say what is wrong with the scene, that reason is the fault; suggestions
  // are for names it has no reason for.
  if (const std::string why = context_.content.sceneFault(word); !why.empty()) {
    fail("scene " + quotedName(word) + ": " + why);
    return std::nullopt;
  }
  fail("no scene " + quotedName(word) + " in the content" +
       didYouMean(word, context_.content.sceneNames()));
  return std::nullopt;
}

void VerbLine::fixtureSceneLoaded(const std::string& name) {
  if (!fixtureScenes_) return;
  // Each name is kept once, so loading the same scene on two lines does not repeat it among the
  // suggestions.
  if (std::find(fixtureScenes_->begin(), fixtureScenes_->end(), name) == fixtureScenes_->end()) {
    fixtureScenes_->push_back(name);
  }
}

std::optional<std::string> VerbLine::loadedSceneName(const std::string& word) {
  if (context_.content.hasScene(word)) return word;
  if (fixtureScenes_ &&
      std::find(fixtureScenes_->begin(), fixtureScenes_->end(), word) != fixtureScenes_->end()) {
    return word;
  }
  std::vector<std::string> names = context_.content.sceneNames();
  if (fixtureScenes_) names.insert(names.end(), fixtureScenes_->begin(), fixtureScenes_->end());
  fail("no scene " + quotedName(word) +
       " in the content or loaded from a scene file on an earlier line" + didYouMean(word, names));
  return std::nullopt;
}

const KindInfo* VerbLine::kind(const std::string& word) {
  const KindInfo* found = context_.registry.find(word);
  if (found) return found;
  std::vector<std::string> kinds;
  for (const auto& info : context_.registry.kinds()) kinds.push_back(info->name);
  fail("unknown component kind " + quotedName(word) + didYouMean(word, kinds));
  return nullptr;
}

const KindInfo* VerbLine::kindMember(const std::string& word, std::string& member) {
  const std::size_t dot = word.find('.');
  // The split is at the first dot: "A.b.c" gives the kind "A" and the member "b.c", while "A",
  // ".b" and "A." are refused. `member` is filled before the kind is looked up, so it is set even
  // when an unknown kind makes the result null.
  if (dot == std::string::npos || dot == 0 || dot + 1 == word.size()) {
    fail(quotedName(word) + " is not a component kind and a name joined by a dot");
    return nullptr;
  }
  member = word.substr(dot + 1);
  return kind(word.substr(0, dot));
}

std::optional<SystemLanguage> languageArg(VerbLine& line, const std::string& word) {
  if (auto named = systemLanguageFromName(word)) return named;
  std::uint64_t number = 0;
  // Read as unsigned, so "-1" already fails in parseWhole; the limit also keeps the cast to int in
  // range.
  if (parseWhole(word, number) && number <= 42) {
    return systemLanguageFromNumber(static_cast<int>(number));
  }
  line.fail(quotedName(word) +
            " is not a language: a name such as Turkish, English, French or Unknown, or a "
            "number from 0 to 42");
  return std::nullopt;
}

}  // namespace tervanel
