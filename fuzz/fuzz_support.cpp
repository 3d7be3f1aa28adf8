/*
 * Builds the surroundings the fuzz targets run in. The registry and the in-memory library are made
 * once per process and then shared, while each Sandbox has its own stores, services and runtime. A
 * target that needs different content copies the library and changes the copy.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "app/register_all.h"

namespace tervanel::fuzz {

const Registry& gameRegistry() {
  static const Registry registry = [] {
    Registry r;
    registerAllComponents(r);
    return r;
  }();
  return registry;
}

std::filesystem::path contentRoot() {
  return TERVANEL_CONTENT_DIR;
}

const ContentLibrary& shippedLibraryInMemory() {
  static const ContentLibrary library = [] {
    const ContentLibrary shipped(contentRoot());
    ContentLibrary memory;
    for (const std::string& name : shipped.sceneNames()) memory.addScene(name, "");
    for (const std::string& name : shipped.templateNames()) {
      memory.addTemplate(name, shipped.objectTemplate(name)->text);
    }
    for (const char* name : {"items", "layers"}) {
      // A data file that the shipped library does not have is left out.
      if (auto source = shipped.data(name)) memory.addData(name, std::move(source->text));
    }
    return memory;
  }();
  return library;
}

// The ads service is handed over before the runtime exists, so it is attached afterwards. The
// runtime is the last member and is destroyed first, while the services it points to still live.
Sandbox::Sandbox(const ContentLibrary& content) {
  runtime_ = std::make_unique<Runtime>(
      gameRegistry(), content,
      standIns_.fill(RuntimeServices{&stores_.plain(), &stores_.secure(), &device_, &ads_}));
  ads_.attach(*runtime_);
}

void broken(std::string_view what) {
  // The precision bounds the print, because a string_view need not end in a zero.
  std::fprintf(stderr, "==fuzz== broken promise: %.*s\n", static_cast<int>(what.size()),
               what.data());
  std::abort();
}

std::filesystem::path scratchFolder(std::string_view name) {
  std::filesystem::path base;
  if (const char* chosen = std::getenv("TERVANEL_FUZZ_TMP"); chosen && *chosen) {
    base = chosen;
  } else {
    std::error_code ec;
    base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                         : std::filesystem::temp_directory_path();
  }
  // The process id keeps fuzzers running side by side out of each other's folders.
  return base / ("tervanel-fuzz-" + std::string(name) + "-" + std::to_string(::getpid()));
}

}  // namespace tervanel::fuzz
