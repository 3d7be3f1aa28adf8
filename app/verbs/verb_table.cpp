/*
 * Gathers the verb groups into one table and sends each script line to the parser of its verb. The
 * first word decides whether the steps or the expectations are searched; the row found gives the
 * line its form and the start of its arguments before its parser runs. The same table supplies the
 * names listed when a word is unknown.
 */
#include "app/verbs/verb_table.h"

#include <string>

#include "app/nearest_names.h"
#include "engine/core/runtime/quoted_name.h"

namespace tervanel {

// Each group's table, from its file in app/verbs/.
VerbGroup sessionVerbs();
VerbGroup objectVerbs();
VerbGroup storeVerbs();
VerbGroup levelVerbs();
VerbGroup ridingVerbs();
VerbGroup reportVerbs();
VerbGroup worldVerbs();
VerbGroup scenaVerbs();
VerbGroup settingsVerbs();
VerbGroup utilityVerbs();
VerbGroup frontendVerbs();
VerbGroup combatVerbs();
VerbGroup windowVerbs();

// Built once, on the first call, and never changed after, so pointers to its verbs stay valid.
const std::vector<VerbGroup>& verbGroups() {
  static const std::vector<VerbGroup> groups = {
      sessionVerbs(), objectVerbs(), storeVerbs(), levelVerbs(),
      ridingVerbs(),  worldVerbs(),  scenaVerbs(), combatVerbs(), reportVerbs(),
      settingsVerbs(),
      utilityVerbs(),
      frontendVerbs(),
      windowVerbs(),
  };
  return groups;
}

namespace {

constexpr std::string_view kExpect = "expect";

// The first match in table order wins, so a name repeated in a later group would not be reached.
// Both sides of the choice below are vectors inside the table, not copies, which lets the address
// be returned.
const Verb* findVerb(std::string_view name, bool expectation) {
  for (const VerbGroup& group : verbGroups()) {
    for (const Verb& verb : expectation ? group.expectations : group.steps) {
      if (verb.name == name) return &verb;
    }
  }
  return nullptr;
}

// The steps' names and "expect", or the expectations' names.
std::vector<std::string> verbNames(bool expectation) {
  std::vector<std::string> names;
  for (const VerbGroup& group : verbGroups()) {
    for (const Verb& verb : expectation ? group.expectations : group.steps) {
      names.emplace_back(verb.name);
    }
  }
  // "expect" has no row of its own, so it is added by hand to be listed and suggested.
  if (!expectation) names.emplace_back(kExpect);
  return names;
}

// "unknown verb "X" (did you mean Y?); expected one of A, B, C".
std::string unknown(std::string_view what, const std::string& word, bool expectation) {
  const std::vector<std::string> names = verbNames(expectation);
  return "unknown " + std::string(what) + " " + quotedName(word) + didYouMean(word, names) +
         (expectation ? "; expected expect followed by one of " : "; expected one of ") +
         joinNames(names, [](const std::string& name) { return name; });
}

}  // namespace

std::optional<Step> parseVerbLine(VerbLine& line) {
  const std::string& first = line.word(0);
  if (first != kExpect) {
    const Verb* verb = findVerb(first, false);
    // begin() has not run yet, so message() adds no form; the text from unknown() lists what was
    // expected itself.
    if (!verb) return line.fail(unknown("verb", first, false));
    line.begin(verb->form, 1);
    return verb->parse(line);
  }
  if (line.wordCount() < 2) {
    line.begin("expect WHAT ...", 1);
    return line.fail("missing what to expect");
  }
  const std::string& what = line.word(1);
  const Verb* verb = findVerb(what, true);
  if (!verb) return line.fail(unknown("expectation", what, true));
  // Arguments start after both words: in "expect url ADDRESS 2", arg(0) is ADDRESS and argCount()
  // is 2.
  line.begin(verb->form, 2);
  return verb->parse(line);
}

}  // namespace tervanel
