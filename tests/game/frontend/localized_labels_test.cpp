// LocalizedLabel and LocalizationDropdown: the game's own six-language labels,
// which read the store's flags, and the dropdown of the kit's languages, which
// sets the kit's language alone.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/frontend/frontend_fixture.h"
#include "game/frontend/localization_dropdown.h"
#include "game/frontend/localized_label.h"
#include "game/platform/localization.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using ::tervanel::testing::FrontendFixture;
using Keys = std::vector<std::pair<std::string, int>>;

// Opens small JSON scenes through the shared frontend fixture and checks what the widgets show,
// what the kit's language becomes and what reaches the log. Input goes in before open(): flags in
// `plain`, the device language, or replacement localization data, because the components read them
// as the scene starts. The label tests then read Title's text, while the dropdown tests go on to
// make choices through choose() or call LanguageChosen() directly. The two features share no
// state: labels follow the stored flags, and a dropdown choice writes none.
constexpr const char* kLabelScene = R"({"objects": [
  {"name": "Title", "components": [
    {"kind": "Text", "fields": {"text": "authored"}},
    {"kind": "TalkTextLocal", "fields": {"Tr": "Duraklatildi", "Eng": "Paused", "Rus": "Пауза",
      "Esp": "En pausa", "Arb": "متوقف", "Urdu": "رکا ہوا"}}]},
  {"name": "Bare", "components": [{"kind": "TalkTextLocal", "fields": {"Tr": "x"}}]}
]})";

// One row of the label table: `flags` are put in the store before the scene opens and `shown` is
// the text expected on Title. `name` also becomes the test's suffix, so it must be unique and hold
// only letters, digits and underscores.
struct LabelCase {
  const char* name;
  Keys flags;
  const char* shown;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in LabelCase's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const LabelCase& c, std::ostream* out) {
  *out << c.name;
}

// Each parameter gets a new fixture object, so flags set for one case can't reach the next.
class LocalizedLabelTest : public ::testing::TestWithParam<LabelCase>, public FrontendFixture {};

TEST_P(LocalizedLabelTest, ShowsTheTextOfTheFirstSetFlag) {
  for (const auto& [key, value] : GetParam().flags) plain.values[key] = value;
  open(kLabelScene);
  const Text& title = *runtime().findObjectAnywhere("Title")->getComponent<Text>();
  EXPECT_EQ(title.text, GetParam().shown);
  // The label without a Text says so once and is skipped.
  EXPECT_EQ(errors(), 1u);
  // Bare's complaint is expected as the last line logged, so anything logged after it during
  // open() fails this check.
  EXPECT_EQ(runtime().log().lines().back().text,
            "TalkTextLocal on Bare has no Text on its object.");
}

// Turkish is the fallback rather than a flag of its own: "Turkce" set to 1 gives the same text as
// no flag at all. A flag counts when it is 1, so "English" at 2 still leaves "Duraklatildi".
INSTANTIATE_TEST_SUITE_P(
    Flags, LocalizedLabelTest,
    ::testing::Values(LabelCase{"no_flag_is_turkish", {}, "Duraklatildi"},
                      LabelCase{"english", {{"English", 1}}, "Paused"},
                      LabelCase{"russian", {{"Rusca", 1}}, "Пауза"},
                      LabelCase{"spanish", {{"Spanish", 1}}, "En pausa"},
                      LabelCase{"arabic", {{"Arapca", 1}}, "متوقف"},
                      LabelCase{"urdu", {{"Urduca", 1}}, "رکا ہوا"},
                      LabelCase{"turkish_flag_is_not_read", {{"Turkce", 1}}, "Duraklatildi"},
                      LabelCase{"stray_value_is_not_set", {{"English", 2}}, "Duraklatildi"},
                      // English is read first, then Russian, Spanish, Arabic, Urdu.
                      LabelCase{
                          "first_in_read_order", {{"Urduca", 1}, {"Spanish", 1}}, "En pausa"}),
    [](const auto& info) { return std::string(info.param.name); });

// One local fixture serves both openings, so the flag set between them is still stored when the
// second label starts.
TEST(LocalizedLabelLifeTest, TheTextIsFixedAtStart) {
  FrontendFixture game;
  game.open(kLabelScene);
  // Set after the label has started; the frame that follows would reveal a label that reads its
  // flags again while running.
  game.plain.values["English"] = 1;
  game.runtime().frame(1.0f / 60.0f);
  EXPECT_EQ(game.runtime().findObjectAnywhere("Title")->getComponent<Text>()->text, "Duraklatildi");
  game.open(kLabelScene);  // the scene loads again
  EXPECT_EQ(game.runtime().findObjectAnywhere("Title")->getComponent<Text>()->text, "Paused");
}

// A dropdown of the kit's six languages with a caption; "Dropdowns/Plain"
// lacks a Dropdown.
std::string dropdownScene(const std::string& textId = "language_name") {
  // `textId` is spliced into the JSON unescaped, so it must hold no quotes or backslashes. Plain
  // logs an error of its own at each opening, which is why the tests below count exact messages
  // and not errors().
  return R"({"objects": [
    {"name": "Caption", "components": [{"kind": "Text"}]},
    {"name": "Languages", "components": [
      {"kind": "Dropdown", "fields": {"captionText": "Caption"}},
      {"kind": "LocalizationDropdown", "fields": {"m_Languages": ")" +
         textId + R"("}}]},
    {"name": "Plain", "components": [{"kind": "LocalizationDropdown"}]}
  ]})";
}

class LocalizationDropdownTest : public ::testing::Test, public FrontendFixture {
 protected:
  LocalizationService& kit() { return LocalizationService::of(runtime()); }
  // Looks the widget up on each call, so it can only be used after open() has built the scene.
  Dropdown& dropdown() {
    return *runtime().findObjectAnywhere("Languages")->getComponent<Dropdown>();
  }
};

TEST_F(LocalizationDropdownTest, OffersEachLanguageByItsOwnNameAndShowsTheCurrentOne) {
  // Russian is fourth in the kit's list, hence value 3 below and its own name in the caption.
  device.language = SystemLanguage::Russian;
  open(dropdownScene());
  EXPECT_EQ(dropdown().options, (std::vector<std::string>{"Türkçe", "English", "العربية", "Русский",
                                                          "Español", "اردو"}));
  EXPECT_EQ(dropdown().value, 3);
  EXPECT_EQ(runtime().findObjectAnywhere("Caption")->getComponent<Text>()->text, "Русский");
  EXPECT_EQ(runtime().log().lines().back().text,
            "LocalizationDropdown on Plain has no Dropdown on its object.");
}

TEST_F(LocalizationDropdownTest, AChoiceSetsTheKitsLanguageButNoFlag) {
  open(dropdownScene());
  ASSERT_TRUE(dropdown().choose(5));
  // The option shown as Urdu carries SystemLanguage::Unknown, so Unknown is a real choice here and
  // not a sign of failure.
  EXPECT_EQ(kit().currentLanguage(), SystemLanguage::Unknown);
  ASSERT_TRUE(dropdown().choose(0));
  EXPECT_EQ(kit().currentLanguage(), SystemLanguage::Turkish);
  EXPECT_TRUE(plain.writes.empty());
  // One report per choice shows that setting the language doesn't trigger a second change.
  EXPECT_EQ(reportsOf("language Unknown"), 1u);
  EXPECT_EQ(reportsOf("language Turkish"), 1u);
}

TEST_F(LocalizationDropdownTest, AMissingTextShowsThePlatformNamesAndSaysSo) {
  open(dropdownScene("no_such_text"));
  // The last option reads "Unknown" because that is the platform's name for the language otherwise
  // shown in Urdu.
  EXPECT_EQ(dropdown().options, (std::vector<std::string>{"Turkish", "English", "Arabic", "Russian",
                                                          "Spanish", "Unknown"}));
  EXPECT_EQ(
      runtime().log().count(
          LogLevel::Error,
          "LocalizationDropdown on Languages: the kit has no localized text \"no_such_text\"; "
          "the options show the languages' platform names."),
      1u);
}

TEST_F(LocalizationDropdownTest, ALanguageTheTextLacksShowsItsPlatformNameAndIsNamed) {
  // Must come before open(). Four languages are listed but the text covers two, so options 0 and 1
  // come from the text and 2 and 3 fall back. Turkish tells the sources apart, "Türkçe" against
  // "Turkish"; English reads the same in both.
  content.addData("localization", R"({"languages": ["Turkish", "English", "Arabic", "Russian"],
    "texts": {"language_name": {"Turkish": "Türkçe", "English": "English"}}})");
  open(dropdownScene());
  EXPECT_EQ(dropdown().options,
            (std::vector<std::string>{"Türkçe", "English", "Arabic", "Russian"}));
  EXPECT_EQ(runtime().log().count(LogLevel::Error,
                                  "LocalizationDropdown on Languages: the text \"language_name\" "
                                  "has no value in Arabic, Russian; those options show the "
                                  "language's platform name."),
            1u);
}

// A value outside the kit's list (set by hand, not by a player's choice)
// changes nothing and is named; the list's last option is still a language.
TEST_F(LocalizationDropdownTest, AValueBeyondTheKitsLanguagesIsRefused) {
  open(dropdownScene());
  LocalizationDropdown& chooser =
      *runtime().findObjectAnywhere("Languages")->getComponent<LocalizationDropdown>();
  const SystemLanguage before = kit().currentLanguage();
  // The nearest values on either side of the valid range 0 to 5.
  for (int value : {-1, 6}) {
    SCOPED_TRACE(value);
    dropdown().value = value;
    // Assigning the field bypasses choose(), so the handler is called by hand.
    chooser.LanguageChosen();
    EXPECT_EQ(kit().currentLanguage(), before);
    EXPECT_EQ(runtime().log().count(LogLevel::Error, "LocalizationDropdown on Languages: option " +
                                                         std::to_string(value) +
                                                         " is no language of the kit (it has 6)."),
              1u);
  }
  dropdown().value = 5;
  chooser.LanguageChosen();
  EXPECT_EQ(kit().currentLanguage(), SystemLanguage::Unknown);
}

// A kit whose list lacks the language it is in (no list at all: any language
// is accepted) leaves the dropdown where it is.
TEST_F(LocalizationDropdownTest, ACurrentLanguageOutsideTheListLeavesTheValue) {
  // Unparsable data leaves the kit without languages, so there are no options to match French
  // against and the value stays 0.
  content.addData("localization", "{not json");
  device.language = SystemLanguage::French;
  open(dropdownScene());
  EXPECT_TRUE(dropdown().options.empty());
  EXPECT_EQ(dropdown().value, 0);
  EXPECT_EQ(kit().currentLanguage(), SystemLanguage::French);
}

}  // namespace
}  // namespace tervanel
