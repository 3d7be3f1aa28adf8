#pragma once
// A scenario script: one step per line, parsed and checked whole, against
// the component kinds and the content, before anything runs. The verbs are
// the table of app/verbs/.

#include <string>
#include <string_view>
#include <vector>

#include "app/verbs/verb.h"

namespace tervanel {

struct ScriptLine {
  int line = 0;
  std::string text;  // as written, without its comment
  Step step;
};

struct Script {
  std::string origin;  // the file name, for messages
  std::vector<ScriptLine> lines;
};

// The most steps a script holds (each takes some hundred bytes while the run
// lasts): long play is written as `frame N` and `advance S`, not as lines.
inline constexpr std::size_t kMostScriptSteps = 1'000'000;

// Parses a whole script. Every fault is appended to `errors` as
// "FILE:LINE: what is wrong; expected: FORM"; nullopt when there was any.
std::optional<Script> parseScript(std::string_view origin, std::string_view text,
                                  const ScriptContext& context, std::vector<std::string>& errors);

// Every verb's written form, with what it does in a few words.
struct ScriptForm {
  std::string_view form;
  std::string_view meaning;
};
std::vector<ScriptForm> scriptForms();
// The forms and their meanings, group by group, one a line, for help texts.
std::string scriptHelp();

}  // namespace tervanel
