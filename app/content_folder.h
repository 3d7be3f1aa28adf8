#pragma once
// Where the game finds its content when neither --content nor
// TERVANEL_CONTENT_DIR names a folder: beside an installed binary
// (<prefix>/bin/tervanel finds <prefix>/share/tervanel/content), else the
// source tree the binary was built from.

#include <string>

namespace tervanel {

// The folder of the running executable, from /proc/self/exe; empty when it
// cannot be read.
std::string executableFolder();

// `executableFolder`/../share/tervanel/content when it is a folder, else
// `sourceContent`.
std::string defaultContentFolder(const std::string& executableFolder,
                                 const std::string& sourceContent);

}  // namespace tervanel
