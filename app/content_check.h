#pragma once
// Checks a content folder: every scene and template against the component
// kinds, and every scenario script's syntax and names.

#include <filesystem>
#include <string>
#include <vector>

namespace tervanel {

class Registry;

struct ContentReport {
  int scenes = 0;
  int templates = 0;
  int scenarios = 0;
  // Each names the file, the JSON path or line, and what was expected.
  std::vector<std::string> faults;
};

ContentReport checkContent(const Registry& registry, const std::filesystem::path& root);

}  // namespace tervanel
