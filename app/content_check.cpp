#include "app/content_check.h"

#include <algorithm>
#include <system_error>

#include "app/script.h"
#include "app/text_file.h"
#include "engine/scenes/content.h"
#include "engine/scenes/scene_file.h"
#include "game/platform/registry.h"

namespace tervanel {

namespace {

// The files of one content folder with this extension, sorted; a missing
// folder has none.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder,
                                           std::string_view extension) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == extension) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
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
  std::string text;
  if (!readTextFile(file, text)) {
    report.faults.push_back(origin + ": cannot be read");
    return;
  }
  const auto description = parseSceneFile(origin, text, registry, report.faults);
  if (!description || !isTemplate) return;
  const auto roots = std::count_if(description->objects.begin(), description->objects.end(),
                                   [](const AuthoredObject& o) { return o.parent < 0; });
  if (roots != 1) {
    report.faults.push_back(origin + ": /objects: expected one root object in a template, found " +
                            std::to_string(roots));
  }
}

}  // namespace

ContentReport checkContent(const Registry& registry, const std::filesystem::path& root) {
  ContentReport report;
  for (const auto& file : filesIn(root / "scenes", ".json")) {
    ++report.scenes;
    checkSceneFile(file, false, registry, report);
  }
  for (const auto& file : filesIn(root / "templates", ".json")) {
    ++report.templates;
    checkSceneFile(file, true, registry, report);
  }
  const ContentLibrary content(root);
  for (const auto& file : filesIn(root / "scenarios", ".txt")) {
    ++report.scenarios;
    std::string text;
    if (!readTextFile(file, text)) {
      report.faults.push_back(file.string() + ": cannot be read");
      continue;
    }
    parseScript(file.string(), text, ScriptContext{registry, content}, report.faults);
  }
  return report;
}

}  // namespace tervanel
