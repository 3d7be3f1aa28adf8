#pragma once
// Names of the saved keys shared by several components.

#include <optional>
#include <string>
#include <string_view>

namespace tervanel::keys {

inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 70;

// "Level2" … "Level71": the unlock flag of level N (71 marks the last level finished).
inline std::string level(int n) {
  return "Level" + std::to_string(n);
}

// The level number of a scene name "Level1" … "Level70", spelled exactly so.
std::optional<int> levelNumber(std::string_view sceneName);

// Saved flags are 1 for yes; any other value means no.
inline bool isSet(int value) {
  return value == 1;
}

}  // namespace tervanel::keys
