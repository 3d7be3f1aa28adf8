#pragma once
// The game played in a window: one game session on the save folder, the
// window with its events, the world view, the sounds, and a frame loop whose
// game time comes from the real frame time (capped at 60 frames a second).
// Closing the window ends the session in order: what is pending is saved.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/game_session.h"
#include "app/timeline.h"
#include "engine/core/scenes/content.h"
#include "engine/window/desktop/game_window.h"
#include "engine/window/desktop/play_controls.h"
#include "engine/window/worldview/blood_splashes.h"
#include "game/platform/registry.h"

namespace tervanel {

class InterfaceOverlay;
class MenuView;
class ModelDrag;
class SoundPlayer;

struct PlayOptions {
  std::filesystem::path content;
  std::filesystem::path saveFolder;  // empty: defaultSaveFolder()
  std::uint32_t seed = 0;
  bool quiet = false;  // no timeline on the output
  WindowOptions window;
  // Each frame advances the game by this much instead of the real frame
  // time, without waiting (tests and benchmarks: the same inputs give the
  // same run).
  std::optional<float> fixedFrameSeconds;
  // playCommand: stop after this many frames, each of 1/60 s of game time,
  // as if the window had been closed (0: play until it is closed).
  std::uint64_t frames = 0;
  // playCommand: write the last frame's picture here as PNG (empty: none).
  std::filesystem::path screenshot;
  // The number of a signal that asks the game to stop, or 0.
  std::function<int()> stopRequested;
};

class PlaySession {
 public:
  // The first scene a played game loads.
  static constexpr std::string_view kFirstScene = "Splash";

  // Opens the window and the game and loads the first scene; nullptr with
  // `error` set when either cannot start.
  static std::unique_ptr<PlaySession> open(const PlayOptions& options, std::ostream* echo,
                                           std::string& error);
  ~PlaySession();
  PlaySession(const PlaySession&) = delete;
  PlaySession& operator=(const PlaySession&) = delete;

  // One frame: the window's events, one game frame, the picture drawn and
  // shown. False once the game is over (the window closed, the game asked to
  // quit, a stop signal).
  bool step();
  // Draws the current picture into the window without showing it: the world
  // view, and the interface over it scaled to the window.
  void draw();
  // Ends the game in order; true when nothing was left unsaved.
  bool quit();

  GameWindow& window() { return *window_; }
  Runtime& runtime() { return session_->runtime(); }
  GameSession& game() { return *session_; }
  // Which menu screen the window shows (docs/window.md, "The menu").
  const MenuView& menuView() const { return *menuView_; }
  // Counts only: a long play session's memory does not grow with its length.
  Timeline& timeline() { return timeline_; }
  bool over() const { return over_; }

 private:
  PlaySession(const PlayOptions& options, std::ostream* echo);

  PlayOptions options_;
  Timeline timeline_;
  Registry registry_;
  std::unique_ptr<ContentLibrary> content_;
  std::unique_ptr<GameWindow> window_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<PlayControls> controls_;
  std::unique_ptr<SoundPlayer> sounds_;
  std::unique_ptr<InterfaceOverlay> interface_;
  BloodSplashes blood_;
  std::unique_ptr<MenuView> menuView_;
  std::unique_ptr<ModelDrag> modelDrag_;
  std::optional<FramePacer> pacer_;
  bool over_ = false;
  bool quitDone_ = false;
  bool quitResult_ = true;
};

// `tervanel play`: the game in a window until it is closed; where no window
// can open, says so in one line on `err` and runs the headless demo
// (content/scenarios/demo.txt) as `tervanel run` would. The exit code as for
// `run`: 0, 1 when the game cannot start, 3 when progress was lost, 128 + the
// signal that stopped it.
int playCommand(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tervanel
