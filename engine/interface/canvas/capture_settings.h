#pragma once
// Where screen captures of one run go: the game's data folder (the save
// folder), which relative file names are taken from. Set by the session.

#include <filesystem>

namespace tervanel {

class World;

struct CaptureSettings {
  std::filesystem::path dataFolder;  // empty: captures are refused with one error line

  static CaptureSettings& of(World& world);
};

}  // namespace tervanel
