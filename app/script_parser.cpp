// Parses scenario scripts line by line through the verb table.

#include <algorithm>

#include "app/line_tokens.h"
#include "app/script.h"
#include "app/verbs/verb_table.h"

namespace tervanel {

std::optional<Script> parseScript(std::string_view origin, std::string_view text,
                                  const ScriptContext& context, std::vector<std::string>& errors) {
  Script script;
  script.origin = std::string(origin);
  const std::filesystem::path folder = std::filesystem::path(script.origin).parent_path();
  bool failed = false;
  int firstStart = 0;  // the line of the first step that starts the game
  int number = 0;
  std::vector<std::string> fixtureScenes;  // scenes loaded from the script's own scene files
  // Editors may open a UTF-8 file with a byte-order mark: it is no word.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // Files the message under the current line. The flag is needed because `errors` belongs to the
  // caller and may already hold entries, so its size does not tell whether this script parsed.
  auto fault = [&](const std::string& message) {
    errors.push_back(script.origin + ":" + std::to_string(number) + ": " + message);
    failed = true;
  };
  // The second condition lets an empty text through once, as a single blank line. A final newline
  // adds no line: "a\nb\n" is read as two.
  while (!text.empty() || number == 0) {
    const std::size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    // Without the npos test, end + 1 would wrap round to 0 and the last line would be read again
    // without end.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++number;
    LineTokens tokens = tokenizeLine(raw);
    if (!tokens.error.empty()) {
      fault(tokens.error);
      // Parsing goes on after a faulty line, so that one pass collects the faults of the later
      // lines too.
      continue;
    }
    if (tokens.tokens.empty()) continue;
    VerbLine line(context, tokens.tokens, firstStart, folder);
    line.useFixtureScenes(fixtureScenes);
    std::optional<Step> step = parseVerbLine(line);
    if (!step) {
      fault(line.message());
      continue;
    }
    // Set only after the line has been parsed, so a verb is handed the line of an earlier start,
    // or 0, and not its own.
    if (firstStart == 0 && step->startsGame()) firstStart = number;
    // Tested before the step is added: step 1,000,000 still fits and the next is refused. Unlike
    // the other faults this one ends the parse at once.
    if (script.lines.size() == kMostScriptSteps) {
      fault("more than " + std::to_string(kMostScriptSteps) +
            " steps, the most a script holds; split it into several scripts, or use frame N and "
            "advance S for long stretches of play");
      return std::nullopt;
    }
    script.lines.push_back(ScriptLine{number, std::move(tokens.code), std::move(*step)});
  }
  if (failed) return std::nullopt;
  return script;
}

// Lists each form once over all groups, at its first place; verbs sharing a form show the meaning
// of the first.
std::vector<ScriptForm> scriptForms() {
  std::vector<ScriptForm> result;
  auto add = [&](const Verb& verb) {
    const bool listed = std::any_of(result.begin(), result.end(),
                                    [&](const ScriptForm& f) { return f.form == verb.form; });
    if (!listed) result.push_back(ScriptForm{verb.form, verb.meaning});
  };
  for (const VerbGroup& group : verbGroups()) {
    for (const Verb& verb : group.steps) add(verb);
    for (const Verb& verb : group.expectations) add(verb);
  }
  return result;
}

// Repeated forms are dropped within a group only, so one used by two groups is printed under both.
std::string scriptHelp() {
  constexpr std::size_t kFormWidth = 41;
  std::string result;
  for (const VerbGroup& group : verbGroups()) {
    result += (result.empty() ? "" : "\n") + std::string(group.title) + ":\n";
    std::vector<std::string_view> listed;
    auto add = [&](const Verb& verb) {
      if (std::find(listed.begin(), listed.end(), verb.form) != listed.end()) return;
      listed.push_back(verb.form);
      std::string line = "  " + std::string(verb.form);
      // Pads to 41 characters, or by one space when the form is longer: "  press NAME" grows from
      // 12 to 41, a line of 45 to 46.
      line.resize(std::max(line.size() + 1, kFormWidth), ' ');
      result += line + std::string(verb.meaning) + "\n";
    };
    for (const Verb& verb : group.steps) add(verb);
    for (const Verb& verb : group.expectations) add(verb);
  }
  return result;
}

}  // namespace tervanel
