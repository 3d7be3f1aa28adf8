/*
 * Runs one scenario's game through as many sessions as its steps need, and gathers the results. A
 * session is opened on first need, in a save folder chosen in a fixed order and after any queued
 * starting values are written there; quitting ends it, and the next need opens another. Verb
 * groups are told of each start and end while the session exists, which lets them keep counts
 * across sessions.
 */
#include "app/verbs/scenario_run.h"

#include <cstdlib>

#include "app/game_session.h"
#include "app/temp_folder.h"
#include "app/timeline.h"
#include "app/verbs/verb_table.h"
#include "engine/core/store/save_container.h"
#include "game/platform/log.h"

namespace tervanel {

ScenarioRun::ScenarioRun(const Registry& registry, const ContentLibrary& content,
                         Timeline& timeline, const RunSettings& settings)
    : registry_(registry), content_(content), timeline_(timeline), settings_(settings) {}

ScenarioRun::~ScenarioRun() {
  quitGame();
}

// Returns the open session or starts one. A null result leaves the reason for cannotStart() to
// report.
GameSession* ScenarioRun::game() {
  if (session_) return session_.get();
  std::filesystem::path folder;
  // The first choice that is set wins: the temporary folder, the script's folder, the settings'
  // folder, then the default.
  if (freshFolder_) {
    folder = freshFolder_->path();
  } else if (scriptFolder_) {
    folder = *scriptFolder_;
  } else if (!settings_.saveFolder.empty()) {
    folder = settings_.saveFolder;
  } else {
    folder = defaultSaveFolder();
  }
  if (folder.empty()) {
    startError_ = "no save folder: give one with savedir or --save-dir, or set TERVANEL_SAVE_DIR";
    return nullptr;
  }
  // Must come before the session opens, so that the game finds these values already saved.
  if (!savedValues_.empty() && !writeSavedValues(folder)) return nullptr;
  session_ = GameSession::open(registry_, content_,
                               SessionOptions{folder, settings_.seed, {}, settings_.sqliteVfs},
                               timeline_, startError_);
  if (!session_) return nullptr;
  // session_ is set by now, so a hook that calls game() gets this session instead of opening a
  // second one.
  for (const VerbGroup& group : verbGroups()) {
    if (group.sessionStarted) group.sessionStarted(*this, *session_);
  }
  return session_.get();
}

StepOutcome ScenarioRun::cannotStart() const {
  return StepOutcome::aborted("the game cannot start: " + startError_);
}

void ScenarioRun::quitGame() {
  // Makes a repeated quit harmless, such as the destructor's after the scenario has already quit.
  if (!session_) return;
  if (!session_->quit()) {
    ++result_.unsavedSessions;
    result_.lostWrites += session_->lostWrites();
  }
  // After quit: what ending the game raised counts too.
  for (const VerbGroup& group : verbGroups()) {
    if (group.sessionEnded) group.sessionEnded(*this, *session_);
  }
  beforeFrame_ = nullptr;
  afterFrame_ = nullptr;
  // Released last, because the hooks above still read the session.
  session_.reset();
}

StepOutcome ScenarioRun::chooseSaveFolder(const std::optional<std::filesystem::path>& folder) {
  // No folder given means a new temporary one. The choice is read when a session next opens.
  freshFolder_.reset();
  scriptFolder_ = folder;
  if (folder) return {};
  std::string error;
  freshFolder_ = TempFolder::create("tervanel-save-", error);
  if (!freshFolder_) return StepOutcome::aborted(error);
  return {};
}

StepOutcome ScenarioRun::runFrames(std::uint64_t count, float seconds) {
  GameSession* running = game();
  if (!running) return cannotStart();
  Runtime& runtime = running->runtime();
  for (std::uint64_t i = 0; i < count; ++i) {
    // Checked before each frame, so a stop request takes effect between frames.
    if (stopSignal() != 0) return StepOutcome::stopped();
    if (beforeFrame_) beforeFrame_(runtime);
    runtime.frame(seconds);
    if (afterFrame_) afterFrame_(runtime);
    // The game asked to end: the session ends in order as `quit` ends it,
    // and the frames left of this step are not run.
    if (running->quitRequested()) {
      // This destroys the session that running and runtime refer to, so neither may be used
      // afterwards.
      quitGame();
      return {};
    }
  }
  return {};
}

bool ScenarioRun::writeSavedValues(const std::filesystem::path& folder) {
  // The container's own lines (the folder opened) are not the run's events.
  Log log;
  const char* keySetting = std::getenv(std::string(kSaveKeySetting).c_str());
  // getenv gives null for an unset variable, and a string cannot be built from null.
  const std::unique_ptr<SaveContainer> saves = SaveContainer::open(
      SaveOptions{folder, keySetting ? std::string(keySetting) : std::string(),
                  settings_.sqliteVfs},
      log, startError_);
  if (!saves) return false;
  for (const SavedValue& saved : savedValues_) {
    if (saved.store == kPlainStoreName) {
      saves->plain().set(saved.key, saved.value);
    } else {
      saves->secure().set(saved.key, saved.value);
    }
  }
  // Emptied so that a later session does not write them again over what the game has saved since.
  savedValues_.clear();
  if (saves->shutdown()) return true;
  startError_ = "the save's starting values could not be written in " + folder.string();
  return false;
}

void ScenarioRun::setFrameWork(FrameWork before, FrameWork after) {
  beforeFrame_ = std::move(before);
  afterFrame_ = std::move(after);
}

// Only queued here; the values are written, in the order added, when a session next opens.
void ScenarioRun::addSavedValue(std::string store, std::string key, std::int32_t value) {
  savedValues_.push_back({std::move(store), std::move(key), value});
}

// A failed expectation is recorded without stopping the run, for example "expected shown, actual
// hidden" after the step's place.
void ScenarioRun::record(const Verdict& verdict) {
  if (verdict.held) {
    ++result_.passed;
    return;
  }
  ++result_.failed;
  result_.failures.push_back(where_ + "expected " + verdict.expected + ", actual " +
                             verdict.actual);
}

}  // namespace tervanel
