#pragma once
// Checks of the content's pictures and sounds for `tervanel check`: every
// sprite's PNG header within the sprites' size, decoding whole, and every
// sound's WAV layout.

#include <filesystem>

#include "app/content_check.h"

namespace tervanel {

void checkSpritesAndSounds(const std::filesystem::path& root, ContentReport& report);

}  // namespace tervanel
