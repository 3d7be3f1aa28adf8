#pragma once
// Where the game's scenes and object templates come from: the content folder
// (scenes/NAME.json, templates/NAME.json), or texts registered in memory.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tervanel {

class ContentLibrary {
 public:
  ContentLibrary() = default;
  explicit ContentLibrary(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& root() const { return root_; }

  // Scene and template names are plain identifiers: letters, digits, '_' and '-'.
  static bool isValidName(std::string_view name);

  bool hasScene(std::string_view name) const;
  bool hasTemplate(std::string_view name) const;
  std::vector<std::string> sceneNames() const;
  std::vector<std::string> templateNames() const;

  struct Source {
    std::string origin;  // the file name, or "<memory>/scenes/NAME.json"
    std::string text;
  };
  // The text of a scene or template; nullopt when the game has none of that
  // name, or when its file is there but cannot be read: then `why`, if
  // given, says so as "FILE: cannot be read: REASON", and the fault is kept
  // (readFaults()).
  std::optional<Source> scene(std::string_view name, std::string* why = nullptr) const;
  std::optional<Source> objectTemplate(std::string_view name, std::string* why = nullptr) const;

  // A data file content/NAME.json (such as the item database), as above.
  std::optional<Source> data(std::string_view name, std::string* why = nullptr) const;

  // Why the scene's file cannot be read or reached ("FILE: cannot be read:
  // Permission denied"); empty when it can be, or is simply not there.
  std::string sceneFault(std::string_view name) const;
  // Every fault met so far reading the folder's files, each once, in order.
  const std::vector<std::string>& readFaults() const { return readFaults_; }
  void addData(std::string name, std::string json) {
    memoryData_[std::move(name)] = std::move(json);
  }

  void addScene(std::string name, std::string json) {
    memoryScenes_[std::move(name)] = std::move(json);
  }
  void addTemplate(std::string name, std::string json) {
    memoryTemplates_[std::move(name)] = std::move(json);
  }

 private:
  std::optional<Source> find(std::string_view folder, std::string_view name,
                             const std::map<std::string, std::string, std::less<>>& memory,
                             std::string* why) const;
  std::filesystem::path fileOf(std::string_view folder, std::string_view name) const;
  void keepFault(const std::string& fault) const;
  std::vector<std::string> names(
      std::string_view folder, const std::map<std::string, std::string, std::less<>>& memory) const;

  std::filesystem::path root_;
  std::map<std::string, std::string, std::less<>> memoryScenes_;
  std::map<std::string, std::string, std::less<>> memoryTemplates_;
  std::map<std::string, std::string, std::less<>> memoryData_;
  mutable std::vector<std::string> readFaults_;
};

}  // namespace tervanel
