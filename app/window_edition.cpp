/*
 * Settles once per process where the window edition comes from, then serves `play` and screen
 * captures from it. A linked edition wins over the module; the choice, or the reason there is
 * none, is kept in one shared state. linkWindowEdition() must therefore run before the first
 * windowEdition() call, as a later one changes nothing. Without an edition, `play` falls back to
 * the headless demo and captures fail with the stored reason.
 */
#include "app/window_edition.h"

#include <dlfcn.h>

#include <mutex>
#include <ostream>
#include <utility>

#include "app/commands.h"
#include "app/content_folder.h"
#include "app/play_session.h"
#include "engine/interface/canvas/capture_painter.h"

namespace tervanel {

namespace {

struct EditionState {
  std::once_flag loaded;
  // What linkWindowEdition() was given; `edition` is the one finally chosen.
  const WindowEdition* linked = nullptr;
  const WindowEdition* edition = nullptr;
  bool fromModule = false;
  std::string error;
};

// Built at first use, so linking an edition works even from another file's static initializer.
EditionState& state() {
  static EditionState instance;
  return instance;
}

void loadModule(EditionState& edition) {
  const std::filesystem::path path = windowModulePath();
  std::error_code ec;
  // The error_code form does not throw: a path that cannot be examined counts as not found.
  if (!std::filesystem::is_regular_file(path, ec)) {
    edition.error = "window module not found: " + path.string();
    return;
  }
  // Never closed: its painters and their drawing libraries serve until the
  // process ends.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = ::dlerror();
    edition.error = "window module " + path.string() + " does not load: " + (why ? why : "?");
    return;
  }
  using Entry = const WindowEdition* (*)();
  auto entry = reinterpret_cast<Entry>(::dlsym(module, kWindowEditionEntry));
  const WindowEdition* found = entry ? entry() : nullptr;
  // Both functions are checked here, so callers use them without testing for null.
  if (!found || !found->play || !found->capturePainter) {
    edition.error = "window module " + path.string() + " has no entry " + kWindowEditionEntry;
    return;
  }
  edition.edition = found;
  edition.fromModule = true;
}

class LoadingCapturePainter final : public CapturePainter {
 public:
  bool paint(Runtime& runtime, const CaptureJob& job, std::vector<std::string>& problems,
             std::string& error) override {
    // Asks only once. A failure is remembered in `why_` and returned for later captures too.
    if (!asked_) {
      asked_ = true;
      if (const WindowEdition* edition = windowEdition(why_)) painter_ = edition->capturePainter();
    }
    if (!painter_) {
      error = why_;
      return false;
    }
    return painter_->paint(runtime, job, problems, error);
  }

 private:
  bool asked_ = false;
  std::string why_;
  std::shared_ptr<CapturePainter> painter_;
};

}  // namespace

std::filesystem::path windowModulePath() {
  const std::string folder = executableFolder();
  // An unknown executable folder falls back to the current directory.
  return std::filesystem::path(folder.empty() ? "." : folder) / kWindowModuleName;
}

const WindowEdition* windowEdition(std::string& error) {
  EditionState& edition = state();
  // Threads arriving during the first call wait for its result. A failed load returns normally, so
  // it counts as done and is not tried again.
  std::call_once(edition.loaded, [&edition] {
    if (edition.linked) {
      edition.edition = edition.linked;
    } else {
      loadModule(edition);
    }
  });
  if (!edition.edition) error = edition.error;
  return edition.edition;
}

bool windowModuleLoaded() {
  // Does not trigger a load: false until the first need, and with a linked edition.
  return state().fromModule;
}

void linkWindowEdition(const WindowEdition& edition) {
  // Only the address is kept, so the edition must outlive its use.
  state().linked = &edition;
}

std::shared_ptr<CapturePainter> loadingCapturePainter() {
  return std::make_shared<LoadingCapturePainter>();
}

int playThroughEdition(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  std::string why;
  const WindowEdition* edition = windowEdition(why);
  if (!edition) return runDemoInstead(options, why, out, err);
  return edition->play(options, out, err);
}

int runDemoInstead(const PlayOptions& options, const std::string& why, std::ostream& out,
                   std::ostream& err) {
  err << "tervanel play: " << why << "; playing the headless demo instead" << std::endl;
  RunOptions demo;
  demo.script = options.content / "scenarios" / "demo.txt";
  demo.content = options.content;
  demo.saveFolder = options.saveFolder;
  demo.seed = options.seed;
  demo.quiet = options.quiet;
  return runCommand(demo, out, err, options.stopRequested);
}

}  // namespace tervanel
