// The stores: writing, saving and showing stored values, and expectations on
// them.

#include <cstdint>
#include <optional>

#include "app/game_session.h"
#include "app/timeline.h"
#include "app/verbs/game_lookup.h"
#include "app/verbs/scenario_run.h"
#include "app/verbs/verb.h"
#include "engine/core/runtime/quoted_name.h"

namespace tervanel {

namespace {

// "plain" or "protected": true for the plain store.
std::optional<bool> plainStore(VerbLine& line, const std::string& word) {
  // The first of the two words gives true, so their order here fixes what the flag means for
  // stored(), set and show.
  return line.either(word, "plain", "protected");
}

std::int32_t stored(GameSession& game, bool plain, const std::string& key) {
  return plain ? game.plain().get(key) : game.secure().get(key);
}

std::optional<Step> set(VerbLine& line) {
  // "set value" is another verb form under the same word. It is handed over before any count is
  // checked, because it has its own number of words, and the line is begun anew so that it carries
  // that form.
  if (line.argCount() > 0 && line.arg(0) == "value") {
    line.begin(kSetValueForm, line.firstArg());
    return parseSetValue(line);
  }
  // Tested before the word count, so that a wrong store name is answered with the possible
  // choices. A bare "set" passes by and is refused by the count below.
  if (line.argCount() > 0 && line.arg(0) != "plain" && line.arg(0) != "protected") {
    return line.fail("\"" + line.arg(0) + "\" is neither plain nor protected (nor value, for " +
                     std::string(kSetValueForm) + ")");
  }
  if (!line.counts(3, 3)) return std::nullopt;
  const std::optional<bool> plain = plainStore(line, line.arg(0));
  if (!plain) return std::nullopt;
  const std::optional<std::int32_t> value = line.int32(line.arg(2));
  if (!value) return std::nullopt;
  // The stores belong to a session, so this step needs a running game. It only sets the value;
  // writing the stores out is left to the save verb or to the end of the game.
  return Step::inGame([plain = *plain, key = line.arg(1), value = *value](
                          ScenarioRun&, GameSession& game) -> StepOutcome {
    if (plain) {
      game.plain().set(key, value);
    } else {
      game.secure().set(key, value);
    }
    return {};
  });
}

// The step counts as done whatever the save's outcome, so a script goes on after a save that
// failed.
std::optional<Step> save(VerbLine& line) {
  if (!line.counts(0, 0)) return std::nullopt;
  return Step::inGame([](ScenarioRun&, GameSession& game) -> StepOutcome {
    game.save();  // the outcome is on the timeline
    return {};
  });
}

std::optional<Step> show(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<bool> plain = plainStore(line, line.arg(0));
  if (!plain) return std::nullopt;
  return Step::inGame(
      [plain = *plain, key = line.arg(1)](ScenarioRun& run, GameSession& game) -> StepOutcome {
        std::string text = std::string(plain ? "plain " : "protected ") + key + " = " +
                           std::to_string(stored(game, plain, key));
        // Tells a key that is absent from one that holds the value shown. The plain store is not
        // asked, in line with haskey, which accepts only the protected one.
        if (!plain && !game.secure().hasKey(key)) text += " (no key)";
        run.timeline().note("show", text);
        return {};
      });
}

// "expect plain|protected KEY VALUE": the word after "expect" is the store.
std::optional<Step> expectStored(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::int32_t> value = line.int32(line.arg(1));
  if (!value) return std::nullopt;
  // In "expect plain coins 5", word(1) is "plain", arg(0) is "coins" and arg(1) is "5". The store
  // is part of the expectation's name, which is why only two arguments are counted.
  return Step::expect([plain = line.word(1) == "plain", key = line.arg(0), value = *value](
                          ScenarioRun&, GameSession& game) -> Verdict {
    const std::int32_t actual = stored(game, plain, key);
    return {actual == value, std::to_string(value), std::to_string(actual)};
  });
}

std::optional<Step> expectHasKey(VerbLine& line) {
  if (!line.counts(3, 3)) return std::nullopt;
  // Here the store is an ordinary argument, unlike in expectStored(), so three words are counted
  // and the first is checked by hand.
  if (line.arg(0) != "protected") {
    return line.fail(quotedName(line.arg(0)) +
                     " is not protected: only the protected store can lack a key");
  }
  const std::optional<bool> present = line.truth(line.arg(2));
  if (!present) return std::nullopt;
  return Step::expect(
      [key = line.arg(1), present = *present](ScenarioRun&, GameSession& game) -> Verdict {
        const bool actual = game.secure().hasKey(key);
        return {actual == present, truthText(present), truthText(actual)};
      });
}

}  // namespace

// The plain and protected expectations share one function and one form, and expectStored() tells
// them apart by the word itself. Renaming either entry therefore means changing the comparison
// there as well.
VerbGroup storeVerbs() {
  constexpr std::string_view kStoredForm = "expect plain|protected KEY VALUE";
  return {
      .title = "Stores",
      .steps =
          {
              {"set", "set plain|protected KEY VALUE",
               "writes a stored value (set value: a component's field, see Objects)", set},
              {"save", "save", "saves the stores", save},
              {"show", "show plain|protected KEY", "notes a stored value on the timeline", show},
          },
      .expectations =
          {
              {"plain", kStoredForm, "a stored value", expectStored},
              {"protected", kStoredForm, "a stored value", expectStored},
              {"haskey", "expect haskey protected KEY true|false",
               "whether the protected store has KEY", expectHasKey},
          },
  };
}

}  // namespace tervanel
