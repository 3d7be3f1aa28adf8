#pragma once
// The game played in a window: one game session on the save folder, the
// window with its events, the world view, the sounds, and a frame loop whose
// game time comes from the real frame time (capped at 60 frames a second).
// Closing the window ends the session in order: what is pending is saved.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/game_session.h"
#include "app/timeline.h"
#include "engine/core/scenes/content.h"
#include "engine/window/desktop/game_window.h"
#include "engine/window/desktop/play_controls.h"
#include "app/window_play.h"
#include "engine/window/worldview/blood_splashes.h"
#include "game/platform/registry.h"

namespace tervanel {

class InterfaceOverlay;
class MapPicture;
namespace view3d {
class WorldView;
}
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
  // Else, when set, each frame's length comes from here, without waiting
  // (tests: frames of varying lengths that are the same in every run).
  std::function<float()> frameSeconds;
  // playCommand: stop after this many frames, each of 1/60 s of game time,
  // as if the window had been closed (0: play until it is closed).
  std::uint64_t frames = 0;
  // playCommand: write the last frame's picture here as PNG (empty: none).
  std::filesystem::path screenshot;
  // The number of a signal that asks the game to stop, or 0.
  std::function<int()> stopRequested;
  // The level seen from above, as before the 3D view (`--view top`); also
  // what the window draws where GL cannot be had.
  bool topView = false;
  // playCommand: write the session as a scenario script here (empty: none),
  // replacing a file that is not a recording only with `overwriteRecord`.
  std::filesystem::path record;
  bool overwriteRecord = false;
  // What built this program ("tervanel 1.0.0 (commit abc1234)"), for the
  // recording's header.
  std::string build;
};

// A play session written as a scenario script while it is played (`tervanel
// play --record FILE`), which `tervanel run FILE` replays headless to the same
// timeline: a header, the seed, the device, the save's values, the window's
// size, then each frame's keys and pointers and the frame's length. It is
// written to FILE.part and put in FILE's place only by finish(), so an
// unfinished recording never replaces anything.
class SessionRecording {
 public:
  // The first line of every recording: a file that does not start with it is
  // not one.
  static constexpr std::string_view kFirstLine = "# tervanel recording of a play session";

  // FILE.part made anew to write into; nullptr with `error` naming the path
  // when FILE is a folder, when it exists and is not a recording (unless
  // `overwrite`), or when FILE.part cannot be made.
  static std::unique_ptr<SessionRecording> create(const std::filesystem::path& file,
                                                  bool overwrite, std::string& error);
  // Whether the file starts as a recording does.
  static bool isRecording(const std::filesystem::path& file);
  // Not finished: FILE.part is removed and FILE left as it was.
  ~SessionRecording();
  SessionRecording(const SessionRecording&) = delete;
  SessionRecording& operator=(const SessionRecording&) = delete;

  // A line of the script as it stands.
  void line(std::string_view text);
  // The window's drawing size now: a `window` line when it changed.
  void windowSize(glm::ivec2 size);
  // A key or pointer event as the window handled it; `changed` says whether
  // handling it noted anything. A move of a pointer that is not held changes
  // nothing unless it noted something, and is left out then.
  void event(const WindowEvent& event, bool changed);
  // One frame of that many seconds, after which the window had `size`
  // (which the menu view followed); frames of one length with nothing
  // between them make one `tick S N` line.
  void frame(float seconds, glm::ivec2 size);
  // The active scene after a frame: a comment with the game time when it
  // changed, so that a reader finds where each scene begins (the first one
  // is the script's `load`).
  void scene(const std::string& name, double gameTime);
  // Writes what is pending, makes the file durable and renames it to FILE;
  // false with `error` naming the path when any of it failed.
  bool finish(std::string& error);

  const std::filesystem::path& file() const { return file_; }
  // The steps written so far (comments aside), as `tervanel run` counts them.
  std::uint64_t steps() const { return steps_; }
  std::uint64_t frames() const { return frames_; }

 private:
  SessionRecording(std::filesystem::path file, std::FILE* stream);
  void write(std::string_view text);
  void flushFrames();

  std::filesystem::path file_;
  std::filesystem::path partial_;
  std::FILE* stream_ = nullptr;
  std::string fault_;  // the first write that failed
  glm::ivec2 size_{0};
  std::set<std::int64_t> held_;
  std::string scene_;
  float pendingSeconds_ = 0.0f;
  std::uint64_t pendingFrames_ = 0;
  std::uint64_t steps_ = 0;
  std::uint64_t frames_ = 0;
  bool finished_ = false;
};

class PlaySession {
 public:
  // The first scene a played game loads.
  static constexpr std::string_view kFirstScene = "Splash";

  // Opens the window and the game and loads the first scene; nullptr with
  // `error` set when either cannot start.
  // With a recording, the session is written into it as it is played, and
  // it is finished when the game ends.
  static std::unique_ptr<PlaySession> open(const PlayOptions& options, std::ostream* echo,
                                           std::string& error,
                                           std::unique_ptr<SessionRecording> recording = nullptr);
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
  // Writes what draw() drew as PNG.
  bool saveScreenshot(const std::filesystem::path& file, std::string& error);
  // The 3D view, or null where the window draws the level from above.
  view3d::WorldView* worldView() { return worldView_.get(); }
  // Ends the game in order; true when nothing was left unsaved.
  bool quit();
  // After quit(): why the recording could not be written, or "".
  const std::string& recordingError() const { return recordingError_; }

  GameWindow& window() { return *window_; }
  Runtime& runtime() { return session_->runtime(); }
  GameSession& game() { return *session_; }
  // Which menu screen the window shows (docs/window.md, "The menu").
  const MenuView& menuView() const { return windowPlay_->menuView(); }
  // Counts only: a long play session's memory does not grow with its length.
  Timeline& timeline() { return timeline_; }
  bool over() const { return over_; }

 private:
  PlaySession(const PlayOptions& options, std::ostream* echo);
  void beginRecording();

  PlayOptions options_;
  Timeline timeline_;
  Registry registry_;
  std::unique_ptr<ContentLibrary> content_;
  std::unique_ptr<GameWindow> window_;
  std::unique_ptr<GameSession> session_;
  std::unique_ptr<WindowPlay> windowPlay_;
  std::unique_ptr<SoundPlayer> sounds_;
  std::unique_ptr<InterfaceOverlay> interface_;
  BloodSplashes blood_;
  std::unique_ptr<view3d::WorldView> worldView_;
  std::unique_ptr<MapPicture> map_;
  float lastFrameSeconds_ = 0.0f;
  std::optional<FramePacer> pacer_;
  bool over_ = false;
  bool quitDone_ = false;
  bool quitResult_ = true;
  std::unique_ptr<SessionRecording> recording_;
  std::string recordingError_;
};

// `tervanel play`: the game in a window until it is closed; where no window
// can open, says so in one line on `err` and runs the headless demo
// (content/scenarios/demo.txt) as `tervanel run` would. The exit code as for
// `run`: 0, 1 when the game cannot start, 3 when progress was lost, 128 + the
// signal that stopped it.
int playCommand(const PlayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tervanel
