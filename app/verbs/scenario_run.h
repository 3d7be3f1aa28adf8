#pragma once
// One run of a scenario script as its steps see it: the timeline, the game
// session (started on first need, on the chosen save folder), frames that
// stop when a signal asks, the expectations' count, and the choices that
// verb groups keep for every session of the run.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "app/scenario_runner.h"
#include "app/verbs/verb.h"

namespace tervanel {

class ContentLibrary;
class GameSession;
class Registry;
class Runtime;
class TempFolder;
class Timeline;

class ScenarioRun {
 public:
  ScenarioRun(const Registry& registry, const ContentLibrary& content, Timeline& timeline,
              const RunSettings& settings);
  ScenarioRun(const ScenarioRun&) = delete;
  ScenarioRun& operator=(const ScenarioRun&) = delete;
  ~ScenarioRun();

  Timeline& timeline() { return timeline_; }
  const RunSettings& settings() const { return settings_; }

  // The running game, started on first need; nullptr when it cannot start
  // (cannotStart() says why).
  GameSession* game();
  // The running game, or nullptr: starts none.
  GameSession* runningGame() { return session_.get(); }
  StepOutcome cannotStart() const;
  // Ends the running game in order, saving what is pending.
  void quitGame();

  // Where the next session keeps its save: DIR, or a fresh temporary folder
  // (none) removed after the run.
  StepOutcome chooseSaveFolder(const std::optional<std::filesystem::path>& folder);

  // Runs `count` frames of `seconds` real time each, looking at the stop
  // request before every one. A frame in which the game asked to end ends
  // the session in order, as quitGame() does, and the step with it.
  StepOutcome runFrames(std::uint64_t count, float seconds);
  // Work done before and after each frame of the running session (a replayed
  // window's controls); cleared when the session ends.
  using FrameWork = std::function<void(Runtime&)>;
  void setFrameWork(FrameWork before, FrameWork after);

  // A value the save folder holds when the next session starts (a recorded
  // session's stores), written there before it opens.
  void addSavedValue(std::string store, std::string key, std::int32_t value);

  // The signal that asks the run to stop, or 0.
  int stopSignal() const { return settings_.stopRequested ? settings_.stopRequested() : 0; }

  // Counts an expectation of the current line.
  void record(const Verdict& verdict);
  // "FILE:LINE: STEP: ", the line about to run.
  void beginLine(std::string where) { where_ = std::move(where); }
  RunResult& result() { return result_; }

  // A value of the run that a verb group keeps for all its sessions (made on
  // first use): a choice such as the network, or counts of ended sessions.
  template <class T>
  T& state() {
    std::shared_ptr<void>& slot = states_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

 private:
  const Registry& registry_;
  const ContentLibrary& content_;
  Timeline& timeline_;
  const RunSettings& settings_;
  std::unique_ptr<TempFolder> freshFolder_;
  std::optional<std::filesystem::path> scriptFolder_;
  std::unique_ptr<GameSession> session_;
  FrameWork beforeFrame_;
  FrameWork afterFrame_;
  struct SavedValue {
    std::string store;
    std::string key;
    std::int32_t value = 0;
  };
  std::vector<SavedValue> savedValues_;
  bool writeSavedValues(const std::filesystem::path& folder);
  std::string startError_;
  std::string where_;
  RunResult result_;
  std::map<std::type_index, std::shared_ptr<void>> states_;
};

// Runs `count` frames at the script's frame time (`frametime`), as `frame N` does.
StepOutcome runScriptFrames(ScenarioRun& run, std::uint64_t count);

}  // namespace tervanel
