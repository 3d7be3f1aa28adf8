/*
 * Goes through the .png files in the sprites folder and the .wav files in the sounds folder, and
 * adds a fault to the report for each one that fails its check.
 */
#include "app/media_check.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "engine/world/audio/wav_header.h"
#include "engine/interface/canvas/png_check.h"

namespace tervanel {

namespace {

// The files of `folder` with this extension, sorted so the report reads the
// same on every machine.
std::vector<std::filesystem::path> filesWithExtension(const std::filesystem::path& folder,
                                                      const std::string& extension) {
  std::vector<std::filesystem::path> files;
  // With an error code, a missing folder gives an empty range instead of an exception, so content
  // without sprites or sounds raises no fault here.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() == extension) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

void checkSpritesAndSounds(const std::filesystem::path& root, ContentReport& report) {
  for (const auto& file : filesWithExtension(root / "sprites", ".png")) {
    if (!insideContent(file, root, report)) continue;
    const PngCheck sprite = checkSpriteFile(file);
    if (!sprite.ok) report.faults.push_back(sprite.error);
  }
  for (const auto& file : filesWithExtension(root / "sounds", ".wav")) {
    if (!insideContent(file, root, report)) continue;
    std::string bytes;
    std::string fault;
    // The path is put in front here, while a sprite's error is reported as it comes.
    if (!readWavFile(file, bytes, fault)) report.faults.push_back(file.string() + ": " + fault);
  }
}

}  // namespace tervanel
