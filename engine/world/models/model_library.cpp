/*
 * Answers for models by name from a map that fills as names are asked for. A lookup either finds
 * an entry or makes one and tries the file, and both outcomes stay, so error and isLoaded report
 * on past attempts and load nothing themselves.
 */
#include "engine/world/models/model_library.h"

#include <algorithm>
#include <system_error>

#include "engine/core/runtime/runtime.h"
#include "engine/core/scenes/content.h"

namespace tervanel::models {

ModelLibrary& ModelLibrary::of(Runtime& runtime) {
  ModelLibrary& library = runtime.shared<ModelLibrary>();
  library.setFolder(runtime.content().root() / "models");
  return library;
}

void ModelLibrary::setFolder(std::filesystem::path folder) {
  // of() comes through here on each call, so an unchanged folder must leave the loaded models and
  // the pointers to them alone.
  if (folder == folder_) return;
  folder_ = std::move(folder);
  entries_.clear();
}

const ModelData* ModelLibrary::model(std::string_view name) {
  if (const auto found = entries_.find(name); found != entries_.end()) return found->second.model.get();
  Entry& entry = entries_[std::string(name)];
  const std::string path = (folder_ / (std::string(name) + ".glb")).string();
  // A stem is a plain name, so a scene cannot reach a file outside the folder.
  if (!ContentLibrary::isValidName(name)) {
    entry.error = path + ": not a model name (letters, digits, _ and - only)";
  } else if (auto loaded = loadModelFile(path, entry.error)) {
    entry.model = std::make_unique<ModelData>(std::move(*loaded));
  }
  return entry.model.get();
}

std::string ModelLibrary::error(std::string_view name) const {
  const auto found = entries_.find(name);
  return found == entries_.end() ? std::string() : found->second.error;
}

bool ModelLibrary::preload(const std::vector<std::string>& names) {
  bool all = true;
  // model() stands before && so that a failure does not stop the later names from being loaded.
  for (const std::string& name : names) all = model(name) != nullptr && all;
  return all;
}

bool ModelLibrary::isLoaded(std::string_view name) const {
  const auto found = entries_.find(name);
  return found != entries_.end() && found->second.model;
}

std::vector<std::string> ModelLibrary::available() const {
  std::vector<std::string> names;
  std::error_code ec;
  // With an error code, a missing folder gives an empty list instead of an exception.
  for (std::filesystem::directory_iterator entry(folder_, ec), end; !ec && entry != end; entry.increment(ec)) {
    if (entry->path().extension() == ".glb") names.push_back(entry->path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace tervanel::models
