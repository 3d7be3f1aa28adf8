#include "engine/interface/canvas/text_script.h"

#include <algorithm>
#include <cstdint>

namespace tervanel {

namespace {

// The next code point of UTF-8 text; a malformed byte reads as itself.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  int length = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 0;
  if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
    ++at;
    return lead;
  }
  char32_t point = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) {
    point =
        (point << 6) | (static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]) & 0x3F);
  }
  at += static_cast<std::size_t>(length);
  return point;
}

bool within(char32_t point, char32_t first, char32_t last) {
  return point >= first && point <= last;
}

bool isNumber(char32_t point) {
  return within(point, '0', '9') || within(point, 0x0660, 0x0669) ||
         within(point, 0x06F0, 0x06F9);
}

bool isArabic(char32_t point) {
  return within(point, 0x0600, 0x06FF) || within(point, 0x0750, 0x077F) ||
         within(point, 0x08A0, 0x08FF) || within(point, 0xFB50, 0xFDFF) ||
         within(point, 0xFE70, 0xFEFF);
}

bool isRightToLeftLetter(char32_t point) {
  return !isNumber(point) && (isArabic(point) || within(point, 0x0590, 0x05FF));
}

bool isLeftToRightLetter(char32_t point) {
  return within(point, 'A', 'Z') || within(point, 'a', 'z') || within(point, 0x00C0, 0x024F) ||
         within(point, 0x0370, 0x052F) || within(point, 0x1E00, 0x1FFF);
}

// A sign that joins two numbers into one ("1/3", "2.5", "1,000", "10:30").
bool isNumberSeparator(char32_t point) {
  return point == '/' || point == '.' || point == ',' || point == ':';
}

void append(std::string& out, char32_t point) {
  if (point < 0x80) {
    out += static_cast<char>(point);
  } else if (point < 0x800) {
    out += static_cast<char>(0xC0 | (point >> 6));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += static_cast<char>(0xE0 | (point >> 12));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (point >> 18));
    out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (point & 0x3F));
  }
}

enum class Direction { LeftToRight, RightToLeft, Neutral };

}  // namespace

TextScript scriptOf(std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t point = nextCodePoint(utf8, at);
    if (isArabic(point)) return {"Arab", true};
    if (within(point, 0x0590, 0x05FF)) return {"Hebr", true};
    if (within(point, 0x0400, 0x052F)) return {"Cyrl", false};
    if (within(point, 'A', 'Z') || within(point, 'a', 'z') || within(point, 0x00C0, 0x024F)) {
      return {"Latn", false};
    }
  }
  return {};
}

std::vector<char32_t> codePoints(std::string_view utf8) {
  std::vector<char32_t> points;
  for (std::size_t at = 0; at < utf8.size();) points.push_back(nextCodePoint(utf8, at));
  return points;
}

int FaceList::first(char32_t point) const {
  for (int face = 0; face < count; ++face) {
    if (has(face, point)) return face;
  }
  return -1;
}

std::vector<TextRun> textRuns(std::string_view utf8, bool rightToLeftParagraph,
                              const FaceList& faces) {
  const std::vector<char32_t> points = codePoints(utf8);
  const std::size_t count = points.size();
  const Direction paragraph =
      rightToLeftParagraph ? Direction::RightToLeft : Direction::LeftToRight;
  // Each code point's own direction; numbers read left to right.
  std::vector<Direction> direction(count, Direction::Neutral);
  for (std::size_t i = 0; i < count; ++i) {
    if (isRightToLeftLetter(points[i])) {
      direction[i] = Direction::RightToLeft;
    } else if (isLeftToRightLetter(points[i]) || isNumber(points[i])) {
      direction[i] = Direction::LeftToRight;
    }
  }
  for (std::size_t i = 1; i + 1 < count; ++i) {
    if (isNumberSeparator(points[i]) && isNumber(points[i - 1]) && isNumber(points[i + 1])) {
      direction[i] = Direction::LeftToRight;
    }
  }
  // Neutrals between two sides that agree take that side, else the
  // paragraph's; a number counts as right to left for its neighbours.
  auto influence = [&](std::size_t i) {
    return isNumber(points[i]) ? Direction::RightToLeft : direction[i];
  };
  std::vector<Direction> resolved = direction;
  for (std::size_t i = 0; i < count;) {
    if (direction[i] != Direction::Neutral) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < count && direction[end] == Direction::Neutral) ++end;
    const Direction before = i == 0 ? paragraph : influence(i - 1);
    const Direction after = end == count ? paragraph : influence(end);
    const Direction side = before == after ? before : paragraph;
    std::fill(resolved.begin() + static_cast<std::ptrdiff_t>(i),
              resolved.begin() + static_cast<std::ptrdiff_t>(end), side);
    i = end;
  }
  // Segments of one direction, then runs of one face inside each.
  std::vector<std::vector<TextRun>> segments;
  for (std::size_t i = 0; i < count;) {
    const bool rtl = resolved[i] == Direction::RightToLeft;
    std::vector<TextRun> runs;
    int face = -1;
    for (; i < count && (resolved[i] == Direction::RightToLeft) == rtl; ++i) {
      int chosen = face;
      if (face < 0 || faces.count == 0 || !faces.has(face, points[i])) {
        chosen = faces.first(points[i]);
        if (chosen < 0) chosen = face >= 0 ? face : 0;
      }
      if (chosen != face) {
        runs.push_back(TextRun{"", chosen, rtl});
        face = chosen;
      }
      append(runs.back().text, points[i]);
    }
    if (rtl) std::reverse(runs.begin(), runs.end());
    segments.push_back(std::move(runs));
  }
  // Two levels only: a right-to-left paragraph reads its segments from the
  // right; a left-to-right one keeps them in order, each right-to-left
  // segment being reversed inside itself already.
  if (rightToLeftParagraph) std::reverse(segments.begin(), segments.end());
  std::vector<TextRun> runs;
  for (auto& segment : segments) {
    for (TextRun& run : segment) runs.push_back(std::move(run));
  }
  return runs;
}

}  // namespace tervanel
