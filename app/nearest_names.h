#pragma once
// The names nearest to a word that is not one of them: likely slips of the
// keyboard, for messages that suggest what was meant.

#include <string>
#include <string_view>
#include <vector>

namespace tervanel {

// The names within a few edits of `word` (ignoring case; a swap of two
// neighbouring letters is one edit): none for a word of one or two letters,
// one for up to five, then about one in three letters. Closest first, ties in
// the names' order, at most `limit`.
std::vector<std::string> nearestNames(std::string_view word, const std::vector<std::string>& names,
                                      std::size_t limit = 3);

// " (did you mean A, B or C?)" for these names, or "" for none.
std::string suggestion(const std::vector<std::string>& nearest);
// The suggestion of the names nearest to `word`.
std::string didYouMean(std::string_view word, const std::vector<std::string>& names);

}  // namespace tervanel
