/*
 * Turns a level's scene name into its number and accepts just one spelling for each level.
 */
#include "game/progress/progress_keys.h"

namespace tervanel::keys {

std::optional<int> levelNumber(std::string_view sceneName) {
  constexpr std::string_view prefix = "Level";
  if (!sceneName.starts_with(prefix)) return std::nullopt;
  const std::string_view digits = sceneName.substr(prefix.size());
  // "Level07" and "Level100" fail here, while "Level71" passes and is refused by the range test
  // below.
  if (digits.empty() || digits.size() > 2 || digits.front() == '0') return std::nullopt;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < kFirstLevel || n > kLastLevel) return std::nullopt;
  return n;
}

}  // namespace tervanel::keys
