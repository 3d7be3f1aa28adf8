#include "app/content_check.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "app/script.h"
#include "app/text_file.h"
#include "app/media_check.h"
#include "engine/interface/canvas/interface_picture.h"
#include "engine/interface/canvas/nine_slice.h"
#include "engine/device/listing/store_listing_file.h"
#include "engine/interface/localization/localization_service.h"
#include "engine/interface/localization/localization_table.h"
#include "engine/world/navigation/navigation_check.h"
#include "engine/core/scenes/content.h"
#include "engine/core/scenes/scene_file.h"
#include "game/platform/registry.h"

namespace tervanel {

namespace {

// The files of one content folder with this extension, sorted; a missing
// folder has none, one that cannot be listed is a fault.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder,
                                           std::string_view extension, ContentReport& report) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  std::filesystem::directory_iterator entry(folder, ec);
  for (; !ec && entry != std::filesystem::directory_iterator(); entry.increment(ec)) {
    if (entry->path().extension() == extension) files.push_back(entry->path());
  }
  if (ec && ec != std::errc::no_such_file_or_directory) {
    report.faults.push_back(folder.string() + ": cannot be listed: " + ec.message());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The file's text, or nullopt with a fault giving the system's reason.
std::optional<std::string> readContentFile(const std::filesystem::path& file,
                                           ContentReport& report) {
  std::string text;
  std::string why;
  if (readTextFile(file, text, &why)) return text;
  report.faults.push_back(file.string() + ": cannot be read: " + why);
  return std::nullopt;
}

// The localization kit's file as the checks of the scenes see it.
struct LocalizationCheck {
  bool missing = false;                    // no file: scenes that use the kit are at fault
  std::optional<LocalizationTable> table;  // none when missing or unreadable
};

// The localization kit's file: its own faults, and every language the game's
// language controls set (Turkish, English, Arabic, Russian, Spanish and
// Unknown, the game's Urdu) listed.
LocalizationCheck checkLocalization(const std::filesystem::path& root, ContentReport& report) {
  const std::filesystem::path file = root / "localization.json";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec) && !ec) return {true, std::nullopt};
  const std::optional<std::string> text = readContentFile(file, report);
  if (!text) return {};
  const std::size_t before = report.faults.size();
  LocalizationTable table = readLocalizationTable(file.string(), *text, report.faults);
  if (report.faults.size() > before && table.languages.empty() && table.texts.empty()) return {};
  for (SystemLanguage language :
       {SystemLanguage::Turkish, SystemLanguage::English, SystemLanguage::Arabic,
        SystemLanguage::Russian, SystemLanguage::Spanish, SystemLanguage::Unknown}) {
    if (std::find(table.languages.begin(), table.languages.end(), language) ==
        table.languages.end()) {
      report.faults.push_back(file.string() + ": /languages: expected " +
                              std::string(systemLanguageName(language)) +
                              " among the languages: the game's language controls set it");
    }
  }
  return {false, std::move(table)};
}

// Each object's JSON pointer ("/objects/0/children/2"): objects come
// depth-first, parents before their children.
std::vector<std::string> objectPointers(const SceneDescription& description) {
  std::vector<std::string> pointers;
  std::vector<int> childCount(description.objects.size(), 0);
  int roots = 0;
  for (const AuthoredObject& object : description.objects) {
    if (object.parent < 0) {
      pointers.push_back("/objects/" + std::to_string(roots++));
    } else {
      const auto parent = static_cast<std::size_t>(object.parent);
      pointers.push_back(pointers[parent] + "/children/" + std::to_string(childCount[parent]++));
    }
  }
  return pointers;
}

// The scene's use of the localization kit: a missing file is a fault where
// the first component that needs it stands, and every text id that a
// localized label or a language dropdown names must be one the file holds.
void checkTextIds(const SceneDescription& description, const LocalizationCheck& localization,
                  ContentReport& report) {
  const std::vector<std::string> pointers = objectPointers(description);
  for (std::size_t o = 0; o < description.objects.size(); ++o) {
    const auto& components = description.objects[o].components;
    for (std::size_t c = 0; c < components.size(); ++c) {
      const std::string& kind = components[c].kind->name;
      const std::string at =
          description.origin + ": " + pointers[o] + "/components/" + std::to_string(c);
      const char* idField = kind == "LocalizedText"          ? "textId"
                            : kind == "LocalizationDropdown" ? "m_Languages"
                                                             : nullptr;
      if (localization.missing && (idField || kind == "Dil")) {
        report.faults.push_back(at + ": " + kind +
                                " uses the localization kit, and the content has no "
                                "localization.json");
        return;
      }
      if (!idField || !localization.table) continue;
      std::string id;
      for (const AuthoredField& field : components[c].fields) {
        if (field.field->name == idField) id = std::get<std::string>(field.value);
      }
      if (localization.table->texts.find(id) != localization.table->texts.end()) continue;
      report.faults.push_back(at + "/fields/" + idField + ": \"" + id +
                              "\" is no text id of localization.json");
    }
  }
}

// A scene or template file: its name, then its whole text.
void checkSceneFile(const std::filesystem::path& file, bool isTemplate, const Registry& registry,
                    const LocalizationCheck& localization, ContentReport& report) {
  const std::string origin = file.string();
  if (!ContentLibrary::isValidName(file.stem().string())) {
    report.faults.push_back(origin +
                            ": the file name is not a usable name (letters, digits, _ and - only)");
    return;
  }
  const std::optional<std::string> text = readContentFile(file, report);
  if (!text) return;
  const auto description = parseSceneFile(origin, *text, registry, report.faults);
  if (!description) return;
  checkTextIds(*description, localization, report);
  // Walkable ground that gives a mesh, and every agent standing on it.
  for (std::string& fault : checkNavigation(*description))
    report.faults.push_back(std::move(fault));
  if (!isTemplate) return;
  const auto roots = std::count_if(description->objects.begin(), description->objects.end(),
                                   [](const AuthoredObject& o) { return o.parent < 0; });
  if (roots != 1) {
    report.faults.push_back(origin + ": /objects: expected one root object in a template, found " +
                            std::to_string(roots));
  }
}

// The store listing, when the content has one (without, the game uses its
// built-in listing, which the shipped file repeats).
void checkStoreListing(const std::filesystem::path& root, ContentReport& report) {
  const std::filesystem::path file = root / (std::string(kStoreListingName) + ".json");
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  if (const std::optional<std::string> text = readContentFile(file, report)) {
    readStoreListing(file.string(), *text, report.faults);
  }
}

// The sprites' nine-slice borders, when the content has them: each entry a
// sprite of the folder whose borders leave it a middle.
void checkSpriteBorders(const std::filesystem::path& root, ContentReport& report) {
  const std::filesystem::path folder = root / "sprites";
  const std::filesystem::path file = folder / "borders.json";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  const std::optional<std::string> text = readContentFile(file, report);
  if (!text) return;
  for (const auto& [name, borders] : readSliceBorders(file.string(), *text, report.faults)) {
    const std::string at = file.string() + ": /" + name + ": ";
    const PngCheck sprite = checkSpriteFile(folder / (name + ".png"));
    std::string fault;
    if (!sprite.ok) {
      report.faults.push_back(at + "expected a sprite of the folder: " + sprite.error);
    } else if (!bordersFit(borders, {sprite.width, sprite.height}, fault)) {
      report.faults.push_back(at + fault);
    }
  }
}

}  // namespace

void checkEachFile(const std::vector<std::filesystem::path>& files,
                   const std::function<void(const std::filesystem::path&)>& check,
                   ContentReport& report) {
  for (const std::filesystem::path& file : files) {
    try {
      check(file);
    } catch (const std::exception& e) {
      report.faults.push_back(file.string() + ": unexpected failure while checking: " + e.what());
    } catch (...) {
      report.faults.push_back(file.string() + ": unexpected failure while checking");
    }
  }
}

ContentReport checkContent(const Registry& registry, const std::filesystem::path& root) {
  ContentReport report;
  const LocalizationCheck localization = checkLocalization(root, report);
  const auto scenes = filesIn(root / "scenes", ".json", report);
  report.scenes = static_cast<int>(scenes.size());
  checkEachFile(
      scenes,
      [&](const auto& file) { checkSceneFile(file, false, registry, localization, report); },
      report);
  const auto templates = filesIn(root / "templates", ".json", report);
  report.templates = static_cast<int>(templates.size());
  checkEachFile(
      templates,
      [&](const auto& file) { checkSceneFile(file, true, registry, localization, report); },
      report);
  const ContentLibrary content(root);
  const auto scenarios = filesIn(root / "scenarios", ".txt", report);
  report.scenarios = static_cast<int>(scenarios.size());
  checkEachFile(
      scenarios,
      [&](const std::filesystem::path& file) {
        const std::optional<std::string> text = readContentFile(file, report);
        if (text)
          parseScript(file.string(), *text, ScriptContext{registry, content}, report.faults);
      },
      report);
  checkEachFile(
      {root}, [&](const std::filesystem::path&) { checkStoreListing(root, report); }, report);
  checkEachFile(
      {root}, [&](const std::filesystem::path&) { checkSpriteBorders(root, report); }, report);
  checkEachFile(
      {root}, [&](const std::filesystem::path&) { checkSpritesAndSounds(root, report); }, report);
  return report;
}

}  // namespace tervanel
