#include "app/nearest_names.h"

#include <algorithm>
#include <cctype>

namespace tervanel {

namespace {

char lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Insertions, deletions, substitutions and swaps of neighbours, ignoring case.
std::size_t editDistance(std::string_view a, std::string_view b) {
  const std::size_t width = b.size() + 1;
  std::vector<std::size_t> d((a.size() + 1) * width);
  auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * width + j]; };
  for (std::size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
  for (std::size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
      at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + cost});
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) &&
          lower(a[i - 2]) == lower(b[j - 1])) {
        at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
      }
    }
  }
  return at(a.size(), b.size());
}

}  // namespace

std::vector<std::string> nearestNames(std::string_view word, const std::vector<std::string>& names,
                                      std::size_t limit) {
  // No slip in a word of one or two letters (any other short word is that
  // near), one in a short word, about one in three letters in a longer one.
  const std::size_t allowed = word.size() <= 2   ? 0
                              : word.size() <= 5 ? 1
                                                 : std::max<std::size_t>(2, word.size() / 3);
  std::vector<std::pair<std::size_t, const std::string*>> near;
  for (const std::string& name : names) {
    // The difference in length is a lower bound of the distance: a name too
    // long or too short is never near, and its table is not worth filling.
    const std::size_t gap =
        word.size() > name.size() ? word.size() - name.size() : name.size() - word.size();
    if (gap > allowed) continue;
    const std::size_t distance = editDistance(word, name);
    if (distance <= allowed) near.emplace_back(distance, &name);
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> result;
  for (std::size_t i = 0; i < near.size() && i < limit; ++i) result.push_back(*near[i].second);
  return result;
}

std::string didYouMean(std::string_view word, const std::vector<std::string>& names) {
  return suggestion(nearestNames(word, names));
}

std::string suggestion(const std::vector<std::string>& nearest) {
  if (nearest.empty()) return {};
  std::string text = " (did you mean ";
  for (std::size_t i = 0; i < nearest.size(); ++i) {
    if (i > 0) text += i + 1 == nearest.size() ? " or " : ", ";
    text += nearest[i];
  }
  return text + "?)";
}

}  // namespace tervanel
