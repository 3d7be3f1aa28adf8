#include "engine/core/runtime/quoted_name.h"

#include <gtest/gtest.h>

#include <string>

namespace tervanel {
namespace {

TEST(QuotedName, EscapesWhatWouldNotReadAsOneLineAndKeepsValidText) {
  struct Case {
    std::string name;
    std::string shown;
  };
  const Case cases[] = {
      {"Menu", "\"Menu\""},
      {"", "\"\""},
      {std::string("Menu\0x", 6), "\"Menu\\0x\""},
      {"a\nb\tc\x7F", "\"a\\x0Ab\\x09c\\x7F\""},
      {"say \"hi\" \\", "\"say \\\"hi\\\" \\\\\""},
      // Valid UTF-8 as it is: Turkish, Arabic, a four-byte emoji.
      {"SatınAl", "\"SatınAl\""},
      {"العربية", "\"العربية\""},
      {"\xF0\x9F\x90\xBA", "\"\xF0\x9F\x90\xBA\""},
      // Not UTF-8: a lone continuation byte, a cut sequence, an overlong
      // slash, a surrogate, a code point above U+10FFFF, a byte never used.
      {"a\x80z", "\"a\\x80z\""},
      {"\xC3", "\"\\xC3\""},
      {"\xC0\xAF", "\"\\xC0\\xAF\""},
      {"\xED\xA0\x80", "\"\\xED\\xA0\\x80\""},
      {"\xF4\x90\x80\x80", "\"\\xF4\\x90\\x80\\x80\""},
      {"\xFF", "\"\\xFF\""},
      // A C1 control (U+0085); a byte-order mark and a right-to-left
      // override, which show nothing; the joiners Urdu needs stay.
      {"a\xC2\x85z", "\"a\\xC2\\x85z\""},
      {"\xEF\xBB\xBFload", "\"\\xEF\\xBB\\xBFload\""},
      {"a\xE2\x80\xAE"
       "b",
       "\"a\\xE2\\x80\\xAEb\""},
      {"\xD9\x86\xE2\x80\x8C\xD9\x87", "\"\xD9\x86\xE2\x80\x8C\xD9\x87\""},
  };
  for (const Case& c : cases) EXPECT_EQ(quotedName(c.name), c.shown) << c.shown;
}

TEST(QuotedName, ALongNameIsCutAtEightyShownCharactersWithItsLength) {
  EXPECT_EQ(quotedName(std::string(80, 'a')), "\"" + std::string(80, 'a') + "\"");
  EXPECT_EQ(quotedName(std::string(1'000'000, 'a')),
            "\"" + std::string(80, 'a') + "\"\xE2\x80\xA6 (1000000 bytes)");
  // Characters count, not bytes: 81 two-byte letters are cut after 80.
  std::string turkish;
  for (int i = 0; i < 81; ++i) turkish += "ş";
  EXPECT_EQ(quotedName(turkish), "\"" + turkish.substr(0, 160) + "\"\xE2\x80\xA6 (162 bytes)");
  // An escape is never cut in two: 20 of 4 characters fill the 80.
  EXPECT_EQ(
      quotedName(std::string(21, '\x01')), "\"" + [] {
        std::string s;
        for (int i = 0; i < 20; ++i) s += "\\x01";
        return s;
      }() + "\"\xE2\x80\xA6 (21 bytes)");
}

TEST(QuotedName, APathIsEscapedWithoutQuotesOrCut) {
  const std::string deep = "/tmp/" + std::string(200, 'd') + "/x.json";
  EXPECT_EQ(printablePath(deep), deep);
  EXPECT_EQ(printablePath(std::string("/tmp/a\0b\xFF.txt", 13)), "/tmp/a\\0b\\xFF.txt");
}

}  // namespace
}  // namespace tervanel
