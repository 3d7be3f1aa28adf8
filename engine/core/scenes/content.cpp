/*
 * Looks up scene, template and data texts by name, first among the texts registered in memory,
 * then as NAME.json under the content root. The public readers share find(), which checks the
 * name, picks the source and, when a file cannot be opened, gets the reason from readFaultOf() and
 * keeps it. The name lists and existence queries also put memory before disk, but record no fault.
 * With an empty root only memory answers.
 */
#include "engine/core/scenes/content.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/runtime/quoted_name.h"

namespace tervanel {

// A name becomes part of a path, so '.' and '/' are refused: "../x" cannot step out of its folder.
// 128 characters still pass, 129 do not.
bool ContentLibrary::isValidName(std::string_view name) {
  if (name.empty() || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

namespace {

// Why `file` cannot be read: its folder refuses a look, or the file refuses
// to open; empty when it opens or is not there at all.
std::string readFaultOf(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  // Tested before `ec`, which a missing file can set too; the other order would report an absent
  // file as a fault.
  if (status.type() == std::filesystem::file_type::not_found) return {};
  const std::string said = printablePath(file.string()) + ": cannot be read: ";
  if (ec) return said + ec.message();
  // O_NONBLOCK keeps the probe from waiting for a writer when the path is a FIFO.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return said + std::strerror(errno);
  ::close(fd);
  // A directory opens read-only without error, so it needs a test of its own.
  if (std::filesystem::is_directory(status)) return said + std::strerror(EISDIR);
  return {};
}

}  // namespace

std::filesystem::path ContentLibrary::fileOf(std::string_view folder,
                                             std::string_view name) const {
  return folder.empty() ? root_ / (std::string(name) + ".json")
                        : root_ / folder / (std::string(name) + ".json");
}

void ContentLibrary::keepFault(const std::string& fault) const {
  if (std::find(readFaults_.begin(), readFaults_.end(), fault) == readFaults_.end()) {
    readFaults_.push_back(fault);
  }
}

// `why` is written only on a read fault. A caller that passes an empty string can therefore tell
// an unreadable file from a name the game does not have, as both give nullopt.
std::optional<ContentLibrary::Source> ContentLibrary::find(
    std::string_view folder, std::string_view name,
    const std::map<std::string, std::string, std::less<>>& memory, std::string* why) const {
  if (!isValidName(name)) return std::nullopt;
  if (auto it = memory.find(name); it != memory.end()) {
    return Source{"<memory>/" + std::string(folder) + "/" + std::string(name) + ".json",
                  it->second};
  }
  if (root_.empty()) return std::nullopt;
  const auto path = fileOf(folder, name);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (std::string fault = readFaultOf(path); !fault.empty()) {
      // Kept before the move below empties `fault`.
      keepFault(fault);
      if (why) *why = std::move(fault);
    }
    return std::nullopt;
  }
  // An empty file gives a Source with empty text, not nullopt.
  std::ostringstream text;
  text << in.rdbuf();
  return Source{path.string(), text.str()};
}

// Probes the file without reading it or adding to readFaults_. A name served from memory has no
// file that could fail.
std::string ContentLibrary::sceneFault(std::string_view name) const {
  if (!isValidName(name) || memoryScenes_.contains(name) || root_.empty()) return {};
  return readFaultOf(fileOf("scenes", name));
}

std::vector<std::string> ContentLibrary::names(
    std::string_view folder, const std::map<std::string, std::string, std::less<>>& memory) const {
  std::vector<std::string> result;
  for (const auto& [name, text] : memory) result.push_back(name);
  std::error_code ec;
  if (!root_.empty()) {
    // With `ec` given, a missing folder yields an empty iteration instead of an exception, leaving
    // just the names from memory.
    for (const auto& entry : std::filesystem::directory_iterator(root_ / folder, ec)) {
      if (entry.path().extension() != ".json") continue;
      std::string name = entry.path().stem().string();
      // Skips files find() would refuse, such as "a.b.json" with its stem "a.b", and names already
      // listed from memory.
      if (isValidName(name) && !memory.contains(name)) result.push_back(name);
    }
  }
  std::sort(result.begin(), result.end());
  return result;
}

// Tells that a regular file is there, not that it can be read: scene() may still return nullopt
// for it.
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
std::optional<ContentLibrary::Source> ContentLibrary::scene(std::string_view name,
                                                           std::string* why) const {
  return find("scenes", name, memoryScenes_, why);
}
std::optional<ContentLibrary::Source> ContentLibrary::data(std::string_view name,
                                                          std::string* why) const {
  // The empty folder makes fileOf() look directly in the root.
  return find("", name, memoryData_, why);
}
std::optional<ContentLibrary::Source> ContentLibrary::objectTemplate(std::string_view name,
                                                                    std::string* why) const {
  return find("templates", name, memoryTemplates_, why);
}

}  // namespace tervanel
