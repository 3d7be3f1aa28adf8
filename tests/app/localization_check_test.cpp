// tervanel check on the localization kit's file and the scenes that use it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/content_check.h"
#include "app/register_all.h"
#include "app_test_support.h"
#include "engine/interface/localization/localization_service.h"
#include "game/platform/localization.h"
#include "game/platform/registry.h"
#include "game/platform/widgets.h"

namespace tervanel {
namespace {

using app_test::TempDir;
using app_test::writeFile;

// A bare JSON member without braces, to be pasted into the object each test builds. "Unknown" is
// listed as a language like the other five, and the texts need an entry for it too.
constexpr const char* kSixLanguages =
    R"("languages": ["Turkish", "English", "Arabic", "Russian", "Spanish", "Unknown"])";

// A menu with a localized title (text id "title") in the second root's
// first child, and a language dropdown (text id "names").
constexpr const char* kMenu = R"({"objects": [
  {"name": "Camera"},
  {"name": "Canvas", "children": [
    {"name": "Title", "components": [{"kind": "Text"}, {"kind": "LocalizedText", "fields": {"textId": "title"}}]},
    {"name": "Languages", "components": [{"kind": "Dropdown"},
      {"kind": "LocalizationDropdown", "fields": {"m_Languages": "names"}}]}]}
]})";

// One text object with the same words in each of the six languages. The text is pasted in
// unescaped, so a quote or backslash in it would break the JSON.
std::string allSix(const std::string& text) {
  return R"({"Turkish": ")" + text + R"(", "English": ")" + text + R"(", "Arabic": ")" + text +
         R"(", "Russian": ")" + text + R"(", "Spanish": ")" + text + R"(", "Unknown": ")" + text +
         R"("})";
}

// The content folder starts with the menu scene alone. Each test writes its own localization.json,
// or leaves it out, before it asks for the faults.
class LocalizationCheckTest : public ::testing::Test {
 protected:
  LocalizationCheckTest() {
    registerAllComponents(registry);
    writeFile(root / "scenes/Menu.json", kMenu);
  }
  // Checks the folder as it stands at the call, so files must be written or removed first.
  std::vector<std::string> faults() { return checkContent(registry, root.path()).faults; }
  std::string file() { return (root / "localization.json").string(); }
  std::string menu() { return (root / "scenes/Menu.json").string(); }

  Registry registry;
  TempDir root;
};

// The texts hold exactly the two ids the menu uses, "title" and "names", each in all listed
// languages.
TEST_F(LocalizationCheckTest, CompleteTextsHaveNoFaults) {
  writeFile(root / "localization.json", std::string("{") + kSixLanguages + R"(, "texts": {
    "title": )" + allSix("Tervanel") + R"(, "names": )" +
                                            allSix("x") + "}}");
  EXPECT_EQ(faults(), std::vector<std::string>{});
}

// Apart from the malformed file, whole lists are compared, so an extra fault or another order
// fails a case as well.
TEST_F(LocalizationCheckTest, EachFaultNamesTheFileAndThePlace) {
  struct Case {
    std::string name;
    std::string json;  // the file's text; empty: no file
    std::vector<std::string> faults;
  };
  const std::string texts =
      R"("texts": {"title": )" + allSix("T") + R"(, "names": )" + allSix("N") + "}";
  // Leaving "Unknown" out of the languages gives three faults: one for each of the two texts that
  // still have it, and one for the list itself. In scene paths, /objects/1/children/0/components/1
  // is the second root "Canvas", its first child "Title" and that child's second component,
  // LocalizedText. With no file at all, only this component is named; the dropdown adds no second
  // fault.
  const std::vector<Case> cases = {
      {"a text lacks a language",
       std::string("{") + kSixLanguages + R"(, "texts": {"title": {"Turkish": "Baslik",
         "English": "Title", "Arabic": "عنوان", "Russian": "Заголовок", "Spanish": "Título"},
         "names": )" +
           allSix("N") + "}}",
       {file() + ": /texts/title: no text in Unknown"}},
      {"a language of the game is not listed",
       R"({"languages": ["Turkish", "English", "Arabic", "Russian", "Spanish"], )" + texts + "}",
       {file() + ": /texts/title/Unknown: Unknown is not one of the languages in /languages",
        file() + ": /texts/names/Unknown: Unknown is not one of the languages in /languages",
        file() + ": /languages: expected Unknown among the languages: the game's language "
                 "controls set it"}},
      {"an unknown text id in a scene",
       std::string("{") + kSixLanguages + R"(, "texts": {"names": )" + allSix("N") + "}}",
       {menu() + ": /objects/1/children/0/components/1/fields/textId: \"title\" is no text id "
                 "of localization.json"}},
      {"malformed", "{\"languages\": [", {}},
      {"missing",
       "",
       {menu() + ": /objects/1/children/0/components/1: LocalizedText uses the localization kit, "
                 "and the content has no localization.json"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is shared by the cases, so the file of the case before must go; otherwise
    // "missing" would check the malformed one.
    std::filesystem::remove(root / "localization.json");
    if (!c.json.empty()) writeFile(root / "localization.json", c.json);
    const std::vector<std::string> found = faults();
    // The words after "invalid JSON" are left open, so only the start of the one fault is
    // compared. The case's own empty list is not used, and the continue keeps it from being
    // compared.
    if (c.name == "malformed") {
      ASSERT_EQ(found.size(), 1u);
      EXPECT_TRUE(found[0].starts_with(file() + ": /: invalid JSON")) << found[0];
      continue;
    }
    EXPECT_EQ(found, c.faults);
  }
}

}  // namespace
}  // namespace tervanel
