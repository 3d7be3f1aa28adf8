#pragma once
// What the fuzz targets share: the game's full component registry, content
// libraries held in memory, a runtime on throwaway stores, a way to stop on a
// broken promise, and the guards that step around faults already reported.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/runtime/runtime.h"
#include "engine/core/scenes/content.h"
#include "engine/device/services/headless_ads.h"
#include "engine/device/services/stand_ins.h"
#include "engine/core/store/memory_stores.h"
#include "game/platform/device.h"
#include "game/platform/registry.h"

namespace tervanel::fuzz {

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Every component kind of the game, registered once.
const Registry& gameRegistry();

// The shipped content folder.
std::filesystem::path contentRoot();

// A library with no folder behind it: the shipped templates and data files
// (items, layers) by text, and every shipped scene name with an empty text,
// so that names resolve without touching the disk and no fuzzed scene can
// start loading a real level.
const ContentLibrary& shippedLibraryInMemory();

// A network that is never there: runs do not depend on the machine.
class OfflineDevice final : public Device {
 public:
  bool networkReachable() const override { return false; }
};

// A runtime with the game's kinds over in-memory stores and services.
class Sandbox {
 public:
  explicit Sandbox(const ContentLibrary& content);
  Runtime& runtime() { return *runtime_; }

 private:
  MemoryStores stores_;
  OfflineDevice device_;
  HeadlessAds ads_;
  StandIns standIns_;  // analytics and input
  std::unique_ptr<Runtime> runtime_;
};

// The save key of the save target and of the save seeds made for it.
inline constexpr std::string_view kSaveKeyHex =
    "5b0c1d2e3f405162738495a6b7c8d9eafb0c1d2e3f405162738495a6b7c8d9ea";

// A promise of the code under test did not hold: prints why and aborts, so
// that libFuzzer keeps the input as a crash.
[[noreturn]] void broken(std::string_view what);

// A folder of this process under /dev/shm (memory, no disk writes), or under
// the system's temp folder where there is none; $TERVANEL_FUZZ_TMP overrides.
std::filesystem::path scratchFolder(std::string_view name);

}  // namespace tervanel::fuzz
