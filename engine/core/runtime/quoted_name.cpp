#include "engine/core/runtime/quoted_name.h"

namespace tervanel {

namespace {

// The length of the valid UTF-8 sequence starting at `at`, 0 when the byte
// there does not start one.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the second byte's range
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

// A character that shows nothing yet changes how a line reads: the
// byte-order mark and the bidirectional embeddings, overrides and isolates.
bool invisibleFormat(std::string_view character) {
  if (character == "\xEF\xBB\xBF") return true;  // U+FEFF
  if (character.size() != 3 || static_cast<unsigned char>(character[0]) != 0xE2) return false;
  const auto second = static_cast<unsigned char>(character[1]);
  const auto third = static_cast<unsigned char>(character[2]);
  return (second == 0x80 && third >= 0xAA && third <= 0xAE) ||  // U+202A … U+202E
         (second == 0x81 && third >= 0xA6 && third <= 0xA9);    // U+2066 … U+2069
}

void appendHex(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0xF];
}

// The name's characters as shown, up to `limit` of them; whether all fit.
bool escape(std::string_view text, std::size_t limit, bool escapeQuotes, std::string& out) {
  std::size_t shown = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = utf8Length(text, at);
    std::string piece;
    std::size_t width = 1;
    if (length == 0) {
      appendHex(piece, lead);
      width = piece.size();
    } else if (lead == 0) {
      piece = "\\0";
      width = 2;
    } else if (lead < 0x20 || lead == 0x7F) {
      appendHex(piece, lead);
      width = piece.size();
    } else if (lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0) {
      // U+0080 … U+009F, the C1 controls.
      appendHex(piece, lead);
      appendHex(piece, static_cast<unsigned char>(text[at + 1]));
      width = piece.size();
    } else if (invisibleFormat(text.substr(at, length))) {
      for (std::size_t i = 0; i < length; ++i) {
        appendHex(piece, static_cast<unsigned char>(text[at + i]));
      }
      width = piece.size();
    } else if (escapeQuotes && (lead == '"' || lead == '\\')) {
      piece = std::string("\\") + static_cast<char>(lead);
      width = 2;
    } else {
      piece = std::string(text.substr(at, length));
    }
    if (shown + width > limit) return false;
    out += piece;
    shown += width;
    at += length == 0 ? 1 : length;
  }
  return true;
}

}  // namespace

std::string quotedName(std::string_view name) {
  std::string out = "\"";
  const bool whole = escape(name, kShownNameCharacters, true, out);
  out += '"';
  if (!whole) out += "\xE2\x80\xA6 (" + std::to_string(name.size()) + " bytes)";
  return out;
}

std::string shownLine(std::string_view text) {
  std::string out;
  if (!escape(text, kShownNameCharacters, false, out)) out += "\xE2\x80\xA6";
  return out;
}

std::string printablePath(std::string_view path) {
  std::string out;
  escape(path, std::string_view::npos, false, out);
  return out;
}

}  // namespace tervanel
