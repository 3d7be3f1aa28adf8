#include "app/content_check.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "app/media_check.h"
#include "app/navmesh_bake.h"
#include "app/script.h"
#include "app/text_file.h"
#include "engine/interface/canvas/png_check.h"
#include "engine/interface/canvas/nine_slice.h"
#include "engine/interface/canvas/text_script.h"
#include "engine/device/listing/store_listing_file.h"
#include "engine/interface/localization/localization_service.h"
#include "engine/interface/localization/localization_table.h"
#include "engine/world/models/model_data.h"
#include "engine/world/navigation/navigation_check.h"
#include "engine/core/scenes/content.h"
#include "engine/core/scenes/scene_file.h"
#include "engine/core/runtime/quoted_name.h"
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


// The file's text, or nullopt with a fault giving the system's reason; a
// file whose links lead out of the content folder `root` is not read.
std::optional<std::string> readContentFile(const std::filesystem::path& file,
                                           const std::filesystem::path& root,
                                           ContentReport& report) {
  if (!insideContent(file, root, report)) return std::nullopt;
  std::string text;
  std::string why;
  if (readTextFile(file, text, &why)) return text;
  report.faults.push_back(printablePath(file.string()) + ": cannot be read: " + why);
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
  const std::optional<std::string> text = readContentFile(file, root, report);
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

// A component's authored text, or list of texts, of that field.
std::vector<std::string> authoredTexts(const AuthoredComponent& component,
                                       std::string_view fieldName) {
  for (const AuthoredField& field : component.fields) {
    if (field.field->name != fieldName) continue;
    if (const auto* one = std::get_if<std::string>(&field.value)) return {*one};
    if (const auto* many = std::get_if<std::vector<std::string>>(&field.value)) return *many;
  }
  return {};
}

// Whether a shown text has words to translate: two letters in a row, of any
// script. Numbers, counters and signs ("12", "+1", "x 50", "<", "…") have none.
bool hasWords(std::string_view text) {
  int letters = 0;
  for (const char32_t point : codePoints(text)) {
    const bool letter = (point >= 'A' && point <= 'Z') || (point >= 'a' && point <= 'z') ||
                        !(point < 0xC0 || point == 0xD7 || point == 0xF7 ||
                          (point >= 0x2000 && point <= 0x2BFF) ||
                          (point >= 0x0660 && point <= 0x0669) ||
                          (point >= 0x06F0 && point <= 0x06F9));
    letters = letter ? letters + 1 : 0;
    if (letters >= 2) return true;
  }
  return false;
}

// The scene's use of the localization kit: a missing file is a fault where
// the first component that needs it stands, and every text id that a
// localized label or dropdown or a language dropdown names must be one the
// file holds. Every text the scene shows as it stands is a fault too when it
// has words: a label takes its words from the kit (LocalizedText) or from
// the game's own six texts (TalkTextLocal), a dropdown's options from the
// kit (LocalizedDropdown, LocalizationDropdown). The names of the languages
// (the values of a language dropdown's text) are shown as they stand, each
// in its own language. Content without localization.json is in one language
// and has nothing to translate.
void checkTextIds(const SceneDescription& description, const LocalizationCheck& localization,
                  ContentReport& report) {
  const std::vector<std::string> pointers = objectPointers(description);
  std::set<std::string, std::less<>> languageNames;
  for (const AuthoredObject& object : description.objects) {
    for (const AuthoredComponent& component : object.components) {
      if (component.kind->name != "LocalizationDropdown" || !localization.table) continue;
      for (const std::string& id : authoredTexts(component, "m_Languages")) {
        const auto entry = localization.table->texts.find(id);
        if (entry == localization.table->texts.end()) continue;
        for (const auto& [language, name] : entry->second) languageNames.insert(name);
      }
    }
  }
  for (std::size_t o = 0; o < description.objects.size(); ++o) {
    const auto& components = description.objects[o].components;
    auto has = [&](std::string_view kind) {
      return std::any_of(components.begin(), components.end(),
                         [&](const AuthoredComponent& c) { return c.kind->name == kind; });
    };
    for (std::size_t c = 0; c < components.size(); ++c) {
      const std::string& kind = components[c].kind->name;
      const std::string at =
          description.origin + ": " + pointers[o] + "/components/" + std::to_string(c);
      const char* idField = kind == "LocalizedText"          ? "textId"
                            : kind == "LocalizedDropdown"    ? "optionIds"
                            : kind == "LocalizationDropdown" ? "m_Languages"
                                                             : nullptr;
      if (localization.missing && (idField || kind == "Dil")) {
        report.faults.push_back(at + ": " + kind +
                                " uses the localization kit, and the content has no "
                                "localization.json");
        return;
      }
      // A content without localization.json speaks one language: nothing to translate.
      const bool translated = localization.table.has_value();
      if (translated && kind == "Text" && !has("LocalizedText") && !has("TalkTextLocal")) {
        for (const std::string& text : authoredTexts(components[c], "text")) {
          if (!hasWords(text) || languageNames.count(text)) continue;
          report.faults.push_back(at + "/fields/text: " + quotedName(text) +
                                  " is shown as it stands in every language: expected a "
                                  "LocalizedText with its text id in localization.json");
        }
      }
      if (translated && kind == "Dropdown" && !has("LocalizedDropdown") &&
          !has("LocalizationDropdown")) {
        for (const std::string& option : authoredTexts(components[c], "options")) {
          if (!hasWords(option)) continue;
          report.faults.push_back(at + "/fields/options: " + quotedName(option) +
                                  " is shown as it stands in every language: expected a "
                                  "LocalizedDropdown naming its text ids");
          break;
        }
      }
      if (!idField || !localization.table) continue;
      for (const std::string& id : authoredTexts(components[c], idField)) {
        if (localization.table->texts.find(id) != localization.table->texts.end()) continue;
        report.faults.push_back(at + "/fields/" + idField + ": " + quotedName(id) +
                                " is no text id of localization.json");
      }
    }
  }
}

// The fields whose text names a sprite of the content's sprites folder.
bool namesSprite(std::string_view kind, std::string_view field) {
  static constexpr std::pair<std::string_view, std::string_view> kPictureFields[] = {
      {"Image", "picture"},
      {"LoadScene", "kilittexture"},
      {"PauseManager", "pausedSprite"},
      {"PauseManager", "playingSprite"},
      {"Silah", "Swrd"},
      {"Silah", "BW"},
  };
  for (const auto& [k, f] : kPictureFields) {
    if (k == kind && f == field) return true;
  }
  return false;
}

// Every sprite a field names is a usable name: the window draws no other
// (a path such as "../x" is refused there and drawn as a flat fill).
void checkPictureNames(const SceneDescription& description, ContentReport& report) {
  const std::vector<std::string> pointers = objectPointers(description);
  for (std::size_t o = 0; o < description.objects.size(); ++o) {
    const auto& components = description.objects[o].components;
    for (std::size_t c = 0; c < components.size(); ++c) {
      for (const AuthoredField& field : components[c].fields) {
        if (!namesSprite(components[c].kind->name, field.field->name)) continue;
        const std::string* name = std::get_if<std::string>(&field.value);
        if (!name || name->empty() || ContentLibrary::isValidName(*name)) continue;
        report.faults.push_back(description.origin + ": " + pointers[o] + "/components/" +
                                std::to_string(c) + "/fields/" + field.field->name + ": " +
                                quotedName(*name) +
                                " is not a sprite name (letters, digits, _ and - only, the name "
                                "of a PNG file of the sprites folder)");
      }
    }
  }
}

// The content's models as the checks of the scenes see them: each file's
// stem, with its clip names when it decodes.
struct ModelCheck {
  std::map<std::string, std::optional<std::vector<std::string>>, std::less<>> models;
};

// Every model of content/models/ decodes (faults name the file and the JSON
// pointer of what is wrong).
ModelCheck checkModels(const std::filesystem::path& root, ContentReport& report) {
  ModelCheck check;
  for (const std::filesystem::path& file : filesIn(root / "models", ".glb", report)) {
    std::string error;
    auto& clips = check.models[file.stem().string()];
    if (const auto model = models::loadModelFile(file.string(), error)) {
      clips.emplace();
      for (const models::Clip& clip : model->clips) clips->push_back(clip.name);
    } else {
      report.faults.push_back(error);
    }
  }
  return check;
}

// An object's "model" names a model of content/models/, and every clip that
// an `Animation` on the object holds is one of that model's clips.
void checkModelBindings(const SceneDescription& description, const ModelCheck& models,
                        ContentReport& report) {
  const std::vector<std::string> pointers = objectPointers(description);
  for (std::size_t o = 0; o < description.objects.size(); ++o) {
    const AuthoredObject& object = description.objects[o];
    if (object.model.empty()) continue;
    const auto found = models.models.find(object.model);
    if (found == models.models.end()) {
      report.faults.push_back(description.origin + ": " + pointers[o] + "/model: no model \"" +
                              object.model + "\" in models/ (expected a .glb file's stem)");
      continue;
    }
    if (!found->second) continue;  // its own fault is reported
    const std::vector<std::string>& clips = *found->second;
    for (std::size_t c = 0; c < object.components.size(); ++c) {
      if (object.components[c].kind->name != "Animation") continue;
      for (const AuthoredField& field : object.components[c].fields) {
        if (field.field->name != "clips") continue;
        for (std::size_t i = 0; i < field.objects.size(); ++i) {
          const int held = field.objects[i];
          if (held < 0) continue;
          const std::string& clip = description.objects[static_cast<std::size_t>(held)].name;
          if (std::find(clips.begin(), clips.end(), clip) != clips.end()) continue;
          report.faults.push_back(description.origin + ": " + pointers[o] + "/components/" +
                                  std::to_string(c) + "/fields/clips/" + std::to_string(i) +
                                  ": the model \"" + object.model + "\" has no clip \"" + clip +
                                  "\"");
        }
      }
    }
  }
}

// A scene or template file: its name, then its whole text.
void checkSceneFile(const std::filesystem::path& file, const std::filesystem::path& root,
                    bool isTemplate, const Registry& registry,
                    const LocalizationCheck& localization, const ModelCheck& models,
                    ContentReport& report) {
  const std::string origin = printablePath(file.string());
  if (!ContentLibrary::isValidName(file.stem().string())) {
    report.faults.push_back(origin +
                            ": the file name is not a usable name (letters, digits, _ and - only)");
    return;
  }
  const std::optional<std::string> text = readContentFile(file, root, report);
  if (!text) return;
  const auto description = parseSceneFile(origin, *text, registry, report.faults);
  if (!description) return;
  checkTextIds(*description, localization, report);
  checkPictureNames(*description, report);
  checkModelBindings(*description, models, report);
  // Walkable ground that gives a mesh, and every agent standing on it.
  std::vector<std::string> navigation = checkNavigation(*description);
  // A scene whose navigation is at fault has nothing to bake until it is fixed.
  if (!isTemplate && navigation.empty()) {
    checkBakedMesh(file, *description, registry, root, report.faults);
  }
  for (std::string& fault : navigation) report.faults.push_back(std::move(fault));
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
  if (const std::optional<std::string> text = readContentFile(file, root, report)) {
    readStoreListing(file.string(), *text, report.faults);
  }
}

// The item database, when the content has one: that it can be read (its
// entries are the inventory's to judge when a scene loads it).
void checkItemDatabase(const std::filesystem::path& root, ContentReport& report) {
  const std::filesystem::path file = root / "items.json";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec) && !ec) return;
  readContentFile(file, root, report);
}

// The sprites' nine-slice borders, when the content has them: each entry a
// sprite of the folder whose borders leave it a middle.
void checkSpriteBorders(const std::filesystem::path& root, ContentReport& report) {
  const std::filesystem::path folder = root / "sprites";
  const std::filesystem::path file = folder / "borders.json";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  const std::optional<std::string> text = readContentFile(file, root, report);
  if (!text) return;
  for (const auto& [name, borders] : readSliceBorders(file.string(), *text, report.faults)) {
    const std::string at = file.string() + ": /" + name + ": ";
    const std::filesystem::path picture = folder / (name + ".png");
    ContentReport saidWithTheSprites;  // the sprites' own check names a link out
    if (!insideContent(picture, root, saidWithTheSprites)) continue;
    const PngCheck sprite = checkSpriteFile(picture);
    std::string fault;
    if (!sprite.ok) {
      report.faults.push_back(at + "expected a sprite of the folder: " + sprite.error);
    } else if (!bordersFit(borders, {sprite.width, sprite.height}, fault)) {
      report.faults.push_back(at + fault);
    }
  }
}

}  // namespace

bool insideContent(const std::filesystem::path& file, const std::filesystem::path& root,
                   ContentReport& report) {
  std::error_code ec;
  const std::filesystem::path where = std::filesystem::canonical(file, ec);
  if (ec) {
    std::error_code linkError;
    if (ec == std::errc::no_such_file_or_directory &&
        !std::filesystem::is_symlink(file, linkError)) {
      return true;  // not there at all: the reader says so
    }
    report.faults.push_back(printablePath(file.string()) + ": cannot be read: " + ec.message());
    return false;
  }
  const std::filesystem::path home = std::filesystem::canonical(root, ec);
  const std::filesystem::path inside = where.lexically_relative(home);
  if (!ec && !inside.empty() && *inside.begin() != "..") return true;
  report.faults.push_back(printablePath(file.string()) + ": a link out of the content folder (to " +
                          printablePath(where.string()) + "): not read");
  return false;
}

std::vector<std::string> checkFixtureScene(const SceneDescription& description,
                                           const ContentLibrary& content) {
  ContentReport report;
  LocalizationCheck localization;
  const std::optional<ContentLibrary::Source> source = content.data("localization");
  if (!source) {
    localization.missing = true;
  } else {
    std::vector<std::string> ignored;  // the content's own check reports them
    localization.table = readLocalizationTable(source->origin, source->text, ignored);
  }
  checkTextIds(description, localization, report);
  for (std::string& fault : checkNavigation(description)) report.faults.push_back(std::move(fault));
  return std::move(report.faults);
}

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
  ModelCheck models;
  checkEachFile({root}, [&](const std::filesystem::path&) { models = checkModels(root, report); },
                report);
  const auto scenes = filesIn(root / "scenes", ".json", report);
  report.scenes = static_cast<int>(scenes.size());
  checkEachFile(
      scenes,
      [&](const auto& file) {
        checkSceneFile(file, root, false, registry, localization, models, report);
      },
      report);
  const auto templates = filesIn(root / "templates", ".json", report);
  report.templates = static_cast<int>(templates.size());
  checkEachFile(
      templates,
      [&](const auto& file) {
        checkSceneFile(file, root, true, registry, localization, models, report);
      },
      report);
  const ContentLibrary content(root);
  const auto scenarios = filesIn(root / "scenarios", ".txt", report);
  report.scenarios = static_cast<int>(scenarios.size());
  checkEachFile(
      scenarios,
      [&](const std::filesystem::path& file) {
        const std::optional<std::string> text = readContentFile(file, root, report);
        if (text)
          parseScript(file.string(), *text, ScriptContext{registry, content}, report.faults);
      },
      report);
  checkEachFile(
      {root}, [&](const std::filesystem::path&) { checkItemDatabase(root, report); }, report);
  checkEachFile(
      {root}, [&](const std::filesystem::path&) { checkStoreListing(root, report); }, report);
  checkEachFile(
      {root}, [&](const std::filesystem::path&) { checkSpriteBorders(root, report); }, report);
  checkEachFile(
      {root}, [&](const std::filesystem::path&) { checkSpritesAndSounds(root, report); }, report);
  return report;
}

}  // namespace tervanel
