#pragma once
// Splits one line of a scenario script into words: blanks separate them,
// "..." quotes a text (with \" and \\ inside), and '#' outside quotes starts
// a comment that runs to the end of the line.

#include <string>
#include <string_view>
#include <vector>

namespace tervanel {

struct Token {
  std::string text;
  bool quoted = false;
};

struct LineTokens {
  std::vector<Token> tokens;
  std::string code;   // the line without its comment and surrounding blanks
  std::string error;  // set when the line cannot be split: the rest is then unusable
};

LineTokens tokenizeLine(std::string_view line);

// The text in script quotes, escaped so that it reads back the same.
std::string quoteText(std::string_view text);

}  // namespace tervanel
