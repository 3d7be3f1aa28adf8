#pragma once
// The writing system of an interface text, which decides its direction, its
// shaping and the fonts it is drawn with, and its split into runs that are
// each shaped in one direction with one font.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tervanel {

struct TextScript {
  const char* tag = "Latn";  // ISO 15924: "Latn", "Cyrl", "Arab", "Hebr"
  bool rightToLeft = false;
};

// The script of the text's first letter that belongs to one of the scripts
// above; Latin when it has none (digits and signs only).
TextScript scriptOf(std::string_view utf8);

// The text's code points; a malformed byte reads as itself.
std::vector<char32_t> codePoints(std::string_view utf8);

// A piece of a text shaped on its own: its letters in reading order, the
// face (by its place in a list of fallbacks) and the direction it is shaped in.
struct TextRun {
  std::string text;
  int face = 0;
  bool rightToLeft = false;
  bool operator==(const TextRun&) const = default;
};

// A list of faces, first choice first: how many, and whether face `face`
// has a glyph for a code point.
struct FaceList {
  int count = 0;
  std::function<bool(int face, char32_t point)> has;
  // The first face that has the code point's glyph, -1 when none has.
  int first(char32_t point) const;
};

// The text cut into runs in the order they are drawn, left to right. Letters
// of right-to-left scripts read right to left; numbers and Latin or Cyrillic
// words read left to right inside them; spaces and signs take the direction
// of their neighbours when both agree (numbers count as right to left there),
// else the paragraph's. Each run keeps to one face: a letter stays in the
// face of the run so far when that face has it, else it takes the first face
// that has it (face 0 when none has).
std::vector<TextRun> textRuns(std::string_view utf8, bool rightToLeftParagraph,
                              const FaceList& faces);

}  // namespace tervanel
