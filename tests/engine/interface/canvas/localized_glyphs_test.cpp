// Every text the content shows in any language, drawn with the faces chosen
// for its script: no letter may fall to a missing-glyph box. The texts are
// those of localization.json and the six-language texts the scenes carry
// (the game's own labels and mission logs).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/interface/canvas/interface_picture.h"
#include "engine/interface/canvas/text_script.h"
#include "engine/interface/localization/localization_table.h"

namespace tervanel {
namespace {

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The string fields of the components that carry shown texts, from every
// scene and template.
void collectSceneTexts(const nlohmann::json& object, std::set<std::string>& texts) {
  static const std::set<std::string> kinds{"Text", "TalkTextLocal", "Mission"};
  const nlohmann::json none = nlohmann::json::array();
  const auto components = object.find("components");
  for (const auto& component : components == object.end() ? none : *components) {
    const auto fields = component.find("fields");
    if (!kinds.count(component.value("kind", "")) || fields == component.end()) continue;
    for (const auto& [name, value] : fields->items()) {
      // Mission's references to objects are paths, not texts.
      if (value.is_string() && value.get<std::string>().find('/') == std::string::npos) {
        texts.insert(value.get<std::string>());
      }
    }
  }
  const auto children = object.find("children");
  for (const auto& child : children == object.end() ? none : *children) {
    collectSceneTexts(child, texts);
  }
}

std::string hex(char32_t point) {
  std::ostringstream out;
  out << "U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(point);
  return out.str();
}

TEST(LocalizedGlyphsTest, EveryShownTextHasEveryGlyphInItsScriptsFaces) {
  const std::filesystem::path content = TERVANEL_CONTENT_DIR;
  std::vector<std::string> faults;
  const LocalizationTable table = readLocalizationTable(
      "localization.json", readAll(content / "localization.json"), faults);
  ASSERT_EQ(faults, std::vector<std::string>{});
  std::set<std::string> texts;
  for (const auto& [id, values] : table.texts) {
    for (const auto& [language, value] : values) texts.insert(value);
  }
  const std::size_t kitTexts = texts.size();
  for (const char* folder : {"scenes", "templates"}) {
    for (const auto& entry : std::filesystem::directory_iterator(content / folder)) {
      if (entry.path().extension() != ".json") continue;  // baked navigation meshes beside them
      const auto scene = nlohmann::json::parse(readAll(entry.path()));
      for (const auto& object : scene["objects"]) collectSceneTexts(object, texts);
    }
  }
  ASSERT_GT(kitTexts, 0u);
  ASSERT_GT(texts.size(), kitTexts);  // the scenes' own texts were found

  InterfaceFonts fonts;
  std::string error;
  auto picture = InterfacePicture::create(900, 60, error);
  ASSERT_NE(picture, nullptr) << error;
  for (const std::string& text : texts) {
    const std::vector<char32_t> missing = fonts.missingGlyphs(text, error);
    ASSERT_EQ(error, "");
    for (const char32_t point : missing) ADD_FAILURE() << hex(point) << " in \"" << text << "\"";
    InterfaceItem item;
    item.kind = InterfaceItem::Kind::Text;
    item.size = {900.0f, 60.0f};
    item.text = text;
    std::vector<std::string> problems;
    picture->draw({item}, 1.0f, fonts, problems);
    EXPECT_EQ(problems, std::vector<std::string>{}) << text;
  }
}

// The check itself: a letter of a script no face of the list covers, and
// the Arabic texts' "…", which the Arabic face lacks and a fallback has.
TEST(LocalizedGlyphsTest, AFallbackFaceDrawsWhatTheScriptsOwnLacks) {
  InterfaceFonts fonts;
  std::string error;
  EXPECT_EQ(fonts.missingGlyphs("جارٍ التحميل…", error), std::vector<char32_t>{});
  EXPECT_EQ(fonts.missingGlyphs("Загрузка…", error), std::vector<char32_t>{});
  // Linear B is in no face of Latin's list.
  EXPECT_EQ(fonts.missingGlyphs("a\U00010000b\U00010000", error),
            std::vector<char32_t>{U'\U00010000'});
  EXPECT_EQ(error, "");
}

}  // namespace
}  // namespace tervanel
