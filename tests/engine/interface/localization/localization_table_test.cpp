/*
 * Checks how readLocalizationTable turns JSON text into a table of languages and texts, and which
 * complaints it adds to the vector the caller passes in. A sound table is read first. Then a run
 * of parameterised cases feeds in faulty JSON and compares the complaints, the languages and the
 * text ids that remain. The last two tests cover JSON that does not parse and the real table in
 * the content directory.
 */
#include "engine/interface/localization/localization_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tervanel {
namespace {

using Texts = std::map<SystemLanguage, std::string>;

TEST(LocalizationTableTest, ReadsTheLanguagesInOrderAndOneValuePerLanguage) {
  std::vector<std::string> errors;
  const LocalizationTable table = readLocalizationTable("localization.json", R"({
      "languages": ["Turkish", "English", "Unknown"],
      "texts": {
        "title": {"Turkish": "Başlık", "English": "Title", "Unknown": "عنوان"},
        "a/b": {"English": "slash", "Turkish": "eğik", "Unknown": "x"}
      }})",
                                                        errors);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty vector.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(table.languages,
            (std::vector<SystemLanguage>{SystemLanguage::Turkish, SystemLanguage::English,
                                         SystemLanguage::Unknown}));
  ASSERT_EQ(table.texts.size(), 2u);
  EXPECT_EQ(table.texts.at("title"), (Texts{{SystemLanguage::Turkish, "Başlık"},
                                            {SystemLanguage::English, "Title"},
                                            {SystemLanguage::Unknown, "عنوان"}}));
  // The id keeps its slash and is not split into a path. This text also lists English before
  // Turkish, so values go by language name and not by position.
  EXPECT_EQ(table.texts.at("a/b").at(SystemLanguage::English), "slash");
}

// One faulty input and what must come of it. A text id is expected even when some of its values
// were refused. No case expects more than one id, so the order of table.texts has no bearing on
// the comparison.
struct FaultCase {
  const char* name;
  const char* json;
  std::vector<std::string> errors;  // each after "localization.json: "
  std::vector<SystemLanguage> languages;
  std::vector<std::string> textIds;  // the texts that loaded
};

// GoogleTest calls this to print the parameter; without it a failure would show the struct as raw
// bytes.
void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.name;
}

class LocalizationFaultTest : public ::testing::TestWithParam<FaultCase> {};

// The whole list of complaints is compared, wording and order included, so an extra one fails the
// case just as a missing one does.
TEST_P(LocalizationFaultTest, AFaultIsNamedByItsPointerAndTheRestLoads) {
  const FaultCase& c = GetParam();
  std::vector<std::string> errors;
  const LocalizationTable table = readLocalizationTable("localization.json", c.json, errors);
  std::vector<std::string> expected;
  for (const std::string& e : c.errors) expected.push_back("localization.json: " + e);
  EXPECT_EQ(errors, expected);
  EXPECT_EQ(table.languages, c.languages);
  std::vector<std::string> ids;
  for (const auto& [id, values] : table.texts) ids.push_back(id);
  EXPECT_EQ(ids, c.textIds);
}

constexpr auto TR = SystemLanguage::Turkish;
constexpr auto EN = SystemLanguage::English;

// Pointers count list entries from 0 and write a tilde in a key as ~0, so the id t~x appears as
// /texts/t~0x. In the repeated-language case entries 1, 2 and 3 are refused, which leaves Turkish
// and English. In the last case complaints follow the order of the keys in the JSON, and the
// missing text comes last: the refused 5 also counts as no text in Turkish, yet t~x stays in the
// table. The names from the lambda must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, LocalizationFaultTest,
    ::testing::Values(
        FaultCase{"no_object",
                  "[1]",
                  {"/: expected {\"languages\": [LANGUAGE, ...], \"texts\": {TEXT_ID: "
                   "{LANGUAGE: TEXT}}}"},
                  {},
                  {}},
        FaultCase{"no_language_list",
                  R"({"texts": {"t": {"Turkish": "a", "French": "b"}}})",
                  {"/languages: expected a list of language names such as [\"Turkish\", "
                   "\"English\"]"},
                  {},
                  {"t"}},
        FaultCase{"an_unknown_or_repeated_language_is_left_out",
                  R"({"languages": ["Turkish", "Urdu", 10, "Turkish", "English"],
                      "texts": {"t": {"Turkish": "a", "English": "b"}}})",
                  {"/languages/1: expected a language name such as \"English\" (\"Unknown\" for "
                   "a language the platform cannot name), found \"Urdu\"",
                   "/languages/2: expected a language name such as \"English\" (\"Unknown\" for "
                   "a language the platform cannot name), found number",
                   "/languages/3: Turkish is listed already"},
                  {TR, EN},
                  {"t"}},
        FaultCase{"no_texts",
                  R"({"languages": ["Turkish"], "texts": []})",
                  {"/texts: expected an object of text ids, each {LANGUAGE: TEXT}"},
                  {TR},
                  {}},
        FaultCase{"a_text_that_is_no_object_is_left_out",
                  R"({"languages": ["Turkish"], "texts": {"bad": "x", "good": {"Turkish": "a"}}})",
                  {"/texts/bad: expected an object of language names and texts, found \"x\""},
                  {TR},
                  {"good"}},
        FaultCase{"a_text_lacking_a_language_keeps_its_others",
                  R"({"languages": ["Turkish", "English"], "texts": {"t": {"Turkish": "a"}}})",
                  {"/texts/t: no text in English"},
                  {TR, EN},
                  {"t"}},
        FaultCase{"values_that_are_not_texts_or_not_in_the_list",
                  R"({"languages": ["Turkish"],
                      "texts": {"t~x": {"Turkish": 5, "English": "b", "Klingon": "c"}}})",
                  {"/texts/t~0x/Turkish: expected a text, found number",
                   "/texts/t~0x/English: English is not one of the languages in /languages",
                   "/texts/t~0x/Klingon: expected a language name such as \"English\" "
                   "(\"Unknown\" for a language the platform cannot name) as the key, found "
                   "\"Klingon\"",
                   "/texts/t~0x: no text in Turkish"},
                  {TR},
                  {"t~x"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LocalizationTableTest, MalformedJsonIsNamedWithItsPlace) {
  std::vector<std::string> errors;
  const LocalizationTable table =
      readLocalizationTable("localization.json", R"({"languages": ["Turkish",)", errors);
  // The test stops here on a mismatch, because the next checks index errors[0].
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("localization.json: /: invalid JSON")) << errors[0];
  // The input is 25 characters long and breaks off after the comma, so the fault lies at column
  // 26, one past the end.
  EXPECT_NE(errors[0].find("line 1, column 26"), std::string::npos) << errors[0];
  EXPECT_TRUE(table.languages.empty());
}

// A text that lacks a listed language draws a complaint, so an empty error list also shows that
// the texts are complete in the listed languages. Adding a language to the table means translating
// its texts and extending the numbers below.
TEST(LocalizationTableTest, TheShippedTableOffersTheSixLanguagesWithoutAFault) {
  std::ifstream file(std::string(TERVANEL_CONTENT_DIR) + "/localization.json");
  ASSERT_TRUE(file) << "content/localization.json is missing";
  std::stringstream text;
  text << file.rdbuf();
  std::vector<std::string> errors;
  const LocalizationTable table = readLocalizationTable("localization.json", text.str(), errors);
  EXPECT_TRUE(errors.empty()) << errors.front();
  std::vector<int> numbers;
  // Comparing integer values pins the enum's numbering as well as the order of the list.
  for (SystemLanguage language : table.languages) numbers.push_back(static_cast<int>(language));
  EXPECT_EQ(numbers, (std::vector<int>{37, 10, 1, 30, 34, 42}));
  ASSERT_TRUE(table.texts.contains("language_name"));
  EXPECT_EQ(table.texts.at("language_name").at(SystemLanguage::Turkish), "Türkçe");
}

}  // namespace
}  // namespace tervanel
