#include "app/verbs/verb_table.h"

#include <string>

namespace tervanel {

// Each group's table, from its file in app/verbs/.
VerbGroup sessionVerbs();
VerbGroup objectVerbs();
VerbGroup storeVerbs();
VerbGroup levelVerbs();
VerbGroup ridingVerbs();
VerbGroup reportVerbs();

const std::vector<VerbGroup>& verbGroups() {
  static const std::vector<VerbGroup> groups = {
      sessionVerbs(), objectVerbs(), storeVerbs(), levelVerbs(), ridingVerbs(), reportVerbs(),
  };
  return groups;
}

namespace {

constexpr std::string_view kExpect = "expect";

const Verb* findVerb(std::string_view name, bool expectation) {
  for (const VerbGroup& group : verbGroups()) {
    for (const Verb& verb : expectation ? group.expectations : group.steps) {
      if (verb.name == name) return &verb;
    }
  }
  return nullptr;
}

std::string verbNames(bool expectation) {
  std::string names;
  for (const VerbGroup& group : verbGroups()) {
    for (const Verb& verb : expectation ? group.expectations : group.steps) {
      names += (names.empty() ? "" : ", ") + std::string(verb.name);
    }
  }
  if (!expectation) names += (names.empty() ? "" : ", ") + std::string(kExpect);
  return names;
}

}  // namespace

std::optional<Step> parseVerbLine(VerbLine& line) {
  const std::string& first = line.word(0);
  if (first != kExpect) {
    const Verb* verb = findVerb(first, false);
    if (!verb)
      return line.fail("unknown verb \"" + first + "\"; expected one of " + verbNames(false));
    line.begin(verb->form, 1);
    return verb->parse(line);
  }
  if (line.wordCount() < 2) {
    line.begin("expect WHAT ...", 1);
    return line.fail("missing what to expect");
  }
  const std::string& what = line.word(1);
  const Verb* verb = findVerb(what, true);
  if (!verb) {
    return line.fail("unknown expectation \"" + what + "\"; expected expect followed by one of " +
                     verbNames(true));
  }
  line.begin(verb->form, 2);
  return verb->parse(line);
}

}  // namespace tervanel
