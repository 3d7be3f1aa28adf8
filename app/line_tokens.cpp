/*
 * Splits a script line into tokens in one pass from left to right, and quotes a text for the way
 * back. tokenizeLine() stops at the first fault with the error set; quoteText() escapes exactly
 * the two characters that the reader unescapes.
 */
#include "app/line_tokens.h"

namespace tervanel {

namespace {
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
}  // namespace

LineTokens tokenizeLine(std::string_view line) {
  LineTokens result;
  std::size_t i = 0;
  // One past the last token, which keeps a comment out of the code: for tap "a b"  # x it ends at
  // 9, just after the closing quote.
  std::size_t codeEnd = 0;
  while (i < line.size()) {
    if (isBlank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    Token token;
    if (line[i] == '"') {
      token.quoted = true;
      const std::size_t opening = i++;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          if (i < line.size() && (line[i] == '"' || line[i] == '\\')) {
            token.text += line[i++];
            continue;
          }
          result.error = "unknown escape in the text starting at column " +
                         std::to_string(opening + 1) + " (only \\\" and \\\\ are known)";
          return result;
        }
        token.text += c;
      }
      if (!closed) {
        result.error =
            "the text starting at column " + std::to_string(opening + 1) + " has no closing quote";
        return result;
      }
      // Here i is one past the quote, which equals the quote's column counted from 1: in "a"b it
      // is 3. A '#' may follow directly.
      if (i < line.size() && !isBlank(line[i]) && line[i] != '#') {
        result.error = "expected a blank after the closing quote at column " + std::to_string(i);
        return result;
      }
    } else {
      // A '#' ends a word even without a blank before it: tap#x gives the word tap.
      while (i < line.size() && !isBlank(line[i]) && line[i] != '#') {
        if (line[i] == '"') {
          result.error = "a quote inside a word at column " + std::to_string(i + 1) +
                         " (quote the whole text)";
          return result;
        }
        token.text += line[i++];
      }
    }
    codeEnd = i;
    // An empty quoted text still counts as a token.
    result.tokens.push_back(std::move(token));
  }
  std::size_t codeStart = 0;
  while (codeStart < codeEnd && isBlank(line[codeStart])) ++codeStart;
  result.code = std::string(line.substr(codeStart, codeEnd - codeStart));
  return result;
}

std::string quoteText(std::string_view text) {
  std::string result = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') result += '\\';
    result += c;
  }
  return result + "\"";
}

}  // namespace tervanel
