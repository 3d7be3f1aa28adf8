#pragma once
// The table of every scenario verb: the groups of app/verbs/, each from its
// own file, in the order help texts list them.

#include <optional>
#include <vector>

#include "app/verbs/verb.h"

namespace tervanel {

const std::vector<VerbGroup>& verbGroups();

// Finds the line's verb (or "expect" and the expectation) in the table and
// parses its words; nullopt with the fault in `line.message()`.
std::optional<Step> parseVerbLine(VerbLine& line);

}  // namespace tervanel
