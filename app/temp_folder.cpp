/*
 * Makes a uniquely named folder and deletes it when its owner is destroyed.
 */
#include "app/temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace tervanel {

std::unique_ptr<TempFolder> TempFolder::create(std::string_view prefix, std::string& error) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) {
    error = "No temporary folder: " + ec.message();
    return nullptr;
  }
  std::string pattern = (base / (std::string(prefix) + "XXXXXX")).string();
  // mkdtemp writes the chosen name over the six X characters, so pattern holds the real path
  // afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = "Cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<TempFolder>(new TempFolder(pattern));
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports a failure there and does not throw from the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace tervanel
