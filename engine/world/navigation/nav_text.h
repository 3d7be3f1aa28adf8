#pragma once
// Numbers, points and name lists as navigation messages write them.

#include <cstdio>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace tervanel::navtext {

inline std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%g", value);
  return text;
}

inline std::string point(glm::vec3 v) {
  return "[" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + "]";
}

// "\"A\", \"B\"", at most `shown` names and then "and N more".
inline std::string names(const std::vector<std::string>& names, std::size_t shown = 5) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < shown; ++i) {
    if (i > 0) text += ", ";
    text += "\"" + names[i] + "\"";
  }
  if (names.size() > shown) text += " and " + std::to_string(names.size() - shown) + " more";
  return text;
}

}  // namespace tervanel::navtext
