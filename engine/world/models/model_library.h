#pragma once
// The models of one content folder, each decoded the first time it is asked
// for and kept for the run; a model that cannot be loaded is asked for once
// too, and its error kept.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/world/models/model_data.h"

namespace tervanel {
class Runtime;
}

namespace tervanel::models {

class ModelLibrary {
 public:
  // The run's library, over the content folder's models/.
  static ModelLibrary& of(Runtime& runtime);

  ModelLibrary() = default;
  // The folder of the .glb files (content/models/).
  explicit ModelLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  void setFolder(std::filesystem::path folder);

  // The model of that stem, or null when it cannot be loaded (see error()).
  // The pointer stays valid for the library's life.
  const ModelData* model(std::string_view name);
  // Why a model asked for could not be loaded; empty when it could (or has
  // not been asked for).
  std::string error(std::string_view name) const;
  // Loads each of the names; false when any fails.
  bool preload(const std::vector<std::string>& names);
  bool isLoaded(std::string_view name) const;

  // The stems of the folder's .glb files, sorted.
  std::vector<std::string> available() const;

 private:
  struct Entry {
    std::unique_ptr<ModelData> model;  // null when it failed
    std::string error;
  };
  std::filesystem::path folder_;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace tervanel::models
