#include "engine/core/scenes/content.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tervanel {

bool ContentLibrary::isValidName(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

std::optional<ContentLibrary::Source> ContentLibrary::find(
    std::string_view folder, std::string_view name,
    const std::map<std::string, std::string, std::less<>>& memory) const {
  if (!isValidName(name)) return std::nullopt;
  if (auto it = memory.find(name); it != memory.end()) {
    return Source{"<memory>/" + std::string(folder) + "/" + std::string(name) + ".json",
                  it->second};
  }
  if (root_.empty()) return std::nullopt;
  const auto path = folder.empty() ? root_ / (std::string(name) + ".json")
                                   : root_ / folder / (std::string(name) + ".json");
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return Source{path.string(), text.str()};
}

std::vector<std::string> ContentLibrary::names(
    std::string_view folder, const std::map<std::string, std::string, std::less<>>& memory) const {
  std::vector<std::string> result;
  for (const auto& [name, text] : memory) result.push_back(name);
  std::error_code ec;
  if (!root_.empty()) {
    for (const auto& entry : std::filesystem::directory_iterator(root_ / folder, ec)) {
      if (entry.path().extension() != ".json") continue;
      std::string name = entry.path().stem().string();
      if (isValidName(name) && !memory.contains(name)) result.push_back(name);
    }
  }
  std::sort(result.begin(), result.end());
  return result;
}

bool ContentLibrary::hasScene(std::string_view name) const {
  if (!isValidName(name)) return false;
  if (memoryScenes_.contains(name)) return true;
  std::error_code ec;
  return !root_.empty() &&
         std::filesystem::is_regular_file(root_ / "scenes" / (std::string(name) + ".json"), ec);
}

bool ContentLibrary::hasTemplate(std::string_view name) const {
  if (!isValidName(name)) return false;
  if (memoryTemplates_.contains(name)) return true;
  std::error_code ec;
  return !root_.empty() &&
         std::filesystem::is_regular_file(root_ / "templates" / (std::string(name) + ".json"), ec);
}

std::vector<std::string> ContentLibrary::sceneNames() const {
  return names("scenes", memoryScenes_);
}
std::vector<std::string> ContentLibrary::templateNames() const {
  return names("templates", memoryTemplates_);
}
std::optional<ContentLibrary::Source> ContentLibrary::scene(std::string_view name) const {
  return find("scenes", name, memoryScenes_);
}
std::optional<ContentLibrary::Source> ContentLibrary::data(std::string_view name) const {
  return find("", name, memoryData_);
}
std::optional<ContentLibrary::Source> ContentLibrary::objectTemplate(std::string_view name) const {
  return find("templates", name, memoryTemplates_);
}

}  // namespace tervanel
