#pragma once
// The window edition: play in a window, and the pictures of screen captures
// (the 3D view through GL or EGL, the interface through SDL's software
// renderer and its fonts). Its code and the libraries it needs live in the
// window module, tervanel-window.so beside the executable, which is loaded
// at the first need: `play`, or a run's first capture. A headless run that
// captures nothing, and `check`, map none of those libraries.

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

namespace tervanel {

class CapturePainter;
struct PlayOptions;

// What the window module gives the command, through its one entry point
// (kWindowEditionEntry).
struct WindowEdition {
  // `tervanel play` (playCommand, app/play_session.h).
  int (*play)(const PlayOptions& options, std::ostream& out, std::ostream& err);
  // A painter for one run's screen captures (CaptureSettings::painter).
  std::shared_ptr<CapturePainter> (*capturePainter)();
};

// The window module's entry point: a C function taking nothing and returning
// `const WindowEdition*`.
inline constexpr const char* kWindowEditionEntry = "tervanel_window_edition";
inline constexpr const char* kWindowModuleName = "tervanel-window.so";

// Where the module is looked for: beside the running executable.
std::filesystem::path windowModulePath();

// The edition linked into this program (linkWindowEdition), else the
// module, loaded once and kept for the process's life; null with `error`
// set ("window module not found: PATH", or why it does not load), the same
// answer at every call.
const WindowEdition* windowEdition(std::string& error);
// Whether the window module is loaded in this process.
bool windowModuleLoaded();
// For programs that link the window edition in (tests, benchmarks): it is
// used and no module is loaded.
void linkWindowEdition(const WindowEdition& edition);

// A capture painter for a run that asks for the window edition at its first
// capture and draws through its painter; without the edition each capture
// is refused with the reason.
std::shared_ptr<CapturePainter> loadingCapturePainter();

// `tervanel play`: through the window edition; without it, says why in one
// line on `err` and plays the headless demo (runDemoInstead).
int playThroughEdition(const PlayOptions& options, std::ostream& out, std::ostream& err);
// The headless demo (content/scenarios/demo.txt) run as `tervanel run`
// would, after one line on `err` saying why no window opens.
int runDemoInstead(const PlayOptions& options, const std::string& why, std::ostream& out,
                   std::ostream& err);

}  // namespace tervanel
