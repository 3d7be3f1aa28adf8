#pragma once
// A new, empty folder under the system's temporary folder, removed with
// everything in it when the owner is done.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace tervanel {

class TempFolder {
 public:
  // nullptr with `error` set when no folder could be made.
  static std::unique_ptr<TempFolder> create(std::string_view prefix, std::string& error);

  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder();

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit TempFolder(std::filesystem::path path) : path_(std::move(path)) {}
  std::filesystem::path path_;
};

}  // namespace tervanel
