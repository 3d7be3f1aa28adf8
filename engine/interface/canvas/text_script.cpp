/*
 * Finds a text's script by decoding its UTF-8 one code point at a time and returning at the first
 * that falls in a known letter range. Digits, signs and letters of other scripts are passed over,
 * so "12 Ж" is Cyrillic.
 */
#include "engine/interface/canvas/text_script.h"

#include <cstdint>

namespace tervanel {

namespace {

// The next code point of UTF-8 text; a malformed byte reads as itself.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  // The top bits of the lead byte give the sequence length; 0 marks a byte that cannot start one.
  int length = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 0;
  // Stepping a single byte keeps the scan moving and inside the text.
  if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) {
    ++at;
    return lead;
  }
  // The mask keeps the lead byte's payload bits, five for a length of 2: D0 96 gives 0x10 and
  // 0x16, joined as 0x416.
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

}  // namespace

TextScript scriptOf(std::string_view utf8) {
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t point = nextCodePoint(utf8, at);
    if (within(point, 0x0600, 0x06FF) || within(point, 0x0750, 0x077F) ||
        within(point, 0x08A0, 0x08FF) || within(point, 0xFB50, 0xFDFF) ||
        within(point, 0xFE70, 0xFEFF)) {
      return {"Arab", true};
    }
    if (within(point, 0x0590, 0x05FF)) return {"Hebr", true};
    if (within(point, 0x0400, 0x052F)) return {"Cyrl", false};
    if (within(point, 'A', 'Z') || within(point, 'a', 'z') || within(point, 0x00C0, 0x024F)) {
      return {"Latn", false};
    }
  }
  return {};
}

}  // namespace tervanel
