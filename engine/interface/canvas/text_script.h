#pragma once
// The writing system of an interface text, which decides its direction, its
// shaping and the font it is drawn with.

#include <string_view>

namespace tervanel {

struct TextScript {
  const char* tag = "Latn";  // ISO 15924: "Latn", "Cyrl", "Arab", "Hebr"
  bool rightToLeft = false;
};

// The script of the text's first letter that belongs to one of the scripts
// above; Latin when it has none (digits and signs only).
TextScript scriptOf(std::string_view utf8);

}  // namespace tervanel
