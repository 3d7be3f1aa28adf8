#include "app/content_check.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "app/script.h"
#include "app/text_file.h"
#include "engine/listing/store_listing_file.h"
#include "engine/navigation/navigation_check.h"
#include "engine/scenes/content.h"
#include "engine/scenes/scene_file.h"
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

// A scene or template file: its name, then its whole text.
void checkSceneFile(const std::filesystem::path& file, bool isTemplate, const Registry& registry,
                    ContentReport& report) {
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
  const auto scenes = filesIn(root / "scenes", ".json", report);
  report.scenes = static_cast<int>(scenes.size());
  checkEachFile(
      scenes, [&](const auto& file) { checkSceneFile(file, false, registry, report); }, report);
  const auto templates = filesIn(root / "templates", ".json", report);
  report.templates = static_cast<int>(templates.size());
  checkEachFile(
      templates, [&](const auto& file) { checkSceneFile(file, true, registry, report); }, report);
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
  return report;
}

}  // namespace tervanel
