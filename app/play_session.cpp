/*
 * Runs the game in a window and, on request, writes the session down as a script that can be
 * replayed. playCommand opens a PlaySession, calls step() until it returns false, then quit(). A
 * step hands the window's events to windowPlay_, advances the runtime by one frame length and
 * draws, and the recording is told of the same events, sizes and lengths in that order.
 * SessionRecording holds equal frames back as a count until another line is due, so the order of
 * calls decides the order of the script. Its text goes to a .part file, which quit() has renamed
 * into place once a session has opened.
 */
#include "app/play_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fstream>
#include <ostream>

#include "app/commands.h"
#include "app/line_tokens.h"
#include "app/script.h"
#include "app/register_all.h"
#include "app/scenario_runner.h"
#include "app/window_edition.h"
#include "engine/core/store/save_container.h"
#include "engine/device/system/application_requests.h"
#include "engine/window/desktop/interface_overlay.h"
#include "engine/window/desktop/menu_view.h"
#include "engine/window/desktop/model_drag.h"
#include "engine/window/desktop/sound_player.h"
#include "engine/window/desktop/viewer_models.h"
#include "engine/window/desktop/ad_placeholders.h"
#include "engine/window/desktop/mission_map_painter.h"
#include "engine/window/view3d/world_view.h"
#include "engine/window/worldview/world_painter.h"
#include "engine/world/character/hero_walk.h"
#include "engine/window/worldview/map_picture.h"

namespace tervanel {

namespace {

// Also the exit code when the game did run but its screenshot or its recording could not be
// written.
constexpr int kGameCannotStart = 1;
// Given when the file for --record cannot be made, and when --record is asked for where no window
// can open.
constexpr int kBadUsage = 2;

std::string why(int error) {
  return std::strerror(error);
}

// A word of a script line: as it stands, or quoted when it holds what a
// script reads otherwise (blanks, quotes, '#', control bytes) or is empty.
std::string scriptWord(std::string_view word) {
  // The emptiness test is needed because all_of is true for no characters. The cast keeps bytes
  // from 0x80 up, such as those of UTF-8 letters, plain: as a signed char they would be negative
  // and fail the comparison with a blank. So `gold_1` stays as it is, and `best run` is quoted for
  // its blank.
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > ' ' && byte != 0x7f && c != '"' && c != '#' && c != '\\';
  });
  return plain ? std::string(word) : quoteText(word);
}

}  // namespace

// Compares the start of the first line and not the whole, since beginRecording() goes on after
// kFirstLine with the replay command. A file that is missing, unreadable or empty gives false.
bool SessionRecording::isRecording(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string first;
  if (!in || !std::getline(in, first)) return false;
  return first.starts_with(kFirstLine);
}

// A folder is refused even with `overwrite`. Nothing at `file` itself is touched here; until
// finish() only the .part file beside it changes.
std::unique_ptr<SessionRecording> SessionRecording::create(const std::filesystem::path& file,
                                                           bool overwrite, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = file.string() + " is a folder; --record names the file to write";
    return nullptr;
  }
  // symlink_status looks at a link itself, so a link that leads nowhere still counts as existing.
  // isRecording() then cannot read it, and it is refused unless `overwrite` is given.
  if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)) && !overwrite &&
      !isRecording(file)) {
    error = file.string() +
            " exists and is not a recording; give --overwrite to replace it, or another name";
    return nullptr;
  }
  // Appended to the whole name, so `run.txt` gives `run.txt.part` in the same folder, where
  // finish() can put it in place with a plain rename. The constructor builds the same name again;
  // the two must agree.
  std::filesystem::path partial = file;
  partial += ".part";
  // A stale partial file (or a link planted in its place) is removed, and a
  // new one made that no one else's link can redirect, readable by others
  // but writable only by the player whatever the umask.
  std::filesystem::remove(partial, ec);
  // O_EXCL makes this fail if something still has, or has again, that name after the remove, for
  // instance a folder that is not empty. O_CLOEXEC keeps the descriptor out of programs started
  // from here.
  const int fd =
      ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot write the recording " + partial.string() + ": " + why(errno);
    return nullptr;
  }
  ::fchmod(fd, 0644);
  // On success the stream owns the descriptor and fclose closes it. On failure both the descriptor
  // and the new file have to be cleared away by hand, as no SessionRecording exists yet whose
  // destructor would do it.
  std::FILE* stream = ::fdopen(fd, "w");
  if (!stream) {
    // The message is made before the close and the remove, either of which may change errno.
    error = "cannot write the recording " + partial.string() + ": " + why(errno);
    ::close(fd);
    std::filesystem::remove(partial, ec);
    return nullptr;
  }
  return std::unique_ptr<SessionRecording>(new SessionRecording(file, stream));
}

SessionRecording::SessionRecording(std::filesystem::path file, std::FILE* stream)
    : file_(std::move(file)), stream_(stream) {
  partial_ = file_;
  partial_ += ".part";
}

// finished_ is also set when only the rename failed, so a complete .part file survives. After a
// failed write it stays false, and the file is removed here; stream_ is null by then if finish()
// has closed it.
SessionRecording::~SessionRecording() {
  if (finished_) return;
  if (stream_) std::fclose(stream_);
  std::error_code ignored;
  std::filesystem::remove(partial_, ignored);
}

// Does nothing after the first fault, so fault_ keeps the original reason until finish() reports
// it. The stream is buffered: a full disk may show only at a later write or at the flush in
// finish().
void SessionRecording::write(std::string_view text) {
  if (!stream_ || !fault_.empty()) return;
  if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size() ||
      std::fputc('\n', stream_) == EOF) {
    fault_ = why(errno);
  }
}

// Waiting frames are written first, so that their tick stands before a line that came after them.
// With three equal frames waiting, a `keydown` line yields a tick with count 3 and then the key,
// and steps_ grows by two; a comment line would add just the tick.
void SessionRecording::line(std::string_view text) {
  flushFrames();
  if (!text.starts_with('#')) ++steps_;
  write(text);
}

// Calls write() and counts the step itself, because line() would come back here. A single frame is
// written without a count.
void SessionRecording::flushFrames() {
  if (pendingFrames_ == 0) return;
  std::string text = "tick " + formatNumber(pendingSeconds_);
  if (pendingFrames_ > 1) text += " " + std::to_string(pendingFrames_);
  pendingFrames_ = 0;
  ++steps_;
  write(text);
}

// size_ starts as 0 by 0, so the first real size is written. An unchanged size must return before
// line(), which would otherwise end the run of equal frames at each call.
void SessionRecording::windowSize(glm::ivec2 size) {
  if (size == size_) return;
  size_ = size;
  line("window " + std::to_string(size.x) + " " + std::to_string(size.y));
}

// held_ keeps the pointers that are down, by their number, so that the moves of each finger and of
// the mouse are judged apart.
void SessionRecording::event(const WindowEvent& event, bool changed) {
  std::string_view what;
  switch (event.kind) {
    case WindowEvent::Kind::KeyDown:
      line("keydown " + event.key);
      return;
    case WindowEvent::Kind::KeyUp:
      line("keyup " + event.key);
      return;
    case WindowEvent::Kind::PointerDown:
      held_.insert(event.pointer);
      what = "down";
      break;
    case WindowEvent::Kind::PointerMove:
      // The mouse moving with no button held reaches nothing unless it
      // brought the input up to date (and said so).
      if (!held_.contains(event.pointer) && !changed) return;
      what = "move";
      break;
    case WindowEvent::Kind::PointerUp:
      held_.erase(event.pointer);
      what = "up";
      break;
    // A resize ends up here as well; step() has already passed the new size to windowSize().
    default:
      return;
  }
  line("pointer " + std::string(what) + " " + std::to_string(event.pointer) + " " +
       formatNumber(event.position.x) + " " + formatNumber(event.position.y));
}

// The size goes first, so a change is written after the frames before it and ahead of this one.
// For lengths 0.5, 0.5 and 0.25 the third call writes one tick of 0.5 with count 2 and starts a
// new run. A run is also cut at ten million frames, and the next equal frame opens another line.
void SessionRecording::frame(float seconds, glm::ivec2 size) {
  windowSize(size);
  ++frames_;
  // Compared bit for bit: a tick replays exactly the length it names.
  if (pendingFrames_ > 0 && seconds == pendingSeconds_ && pendingFrames_ < 10'000'000) {
    ++pendingFrames_;
    return;
  }
  flushFrames();
  pendingSeconds_ = seconds;
  pendingFrames_ = 1;
}

// Has to be called after frame(): the line written here flushes the frame that changed the scene,
// so the comment stands behind its tick. The first name is only remembered, because open() has
// written the `load` line for it.
void SessionRecording::scene(const std::string& name, double gameTime) {
  if (name == scene_) return;
  const bool first = scene_.empty();
  scene_ = name;
  if (first) return;
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%.3f", gameTime);
  line("# " + std::string(stamp) + " s: scene " + name);
}

// The order is flush, sync to disk, close, rename. Renaming earlier could leave a cut-off file in
// place of the previous recording after a crash. On a write fault finished_ stays false, so the
// destructor drops the .part file and the old file remains.
bool SessionRecording::finish(std::string& error) {
  if (finished_) return true;
  // Going through line() also writes the last frames still waiting, so steps() is complete from
  // here on.
  line("# The session ended after " + std::to_string(frames_) + " frames.");
  if (stream_) {
    // Each call is made even after an earlier fault, so that the stream gets closed; the first
    // reason is the one kept.
    if (std::fflush(stream_) != 0 && fault_.empty()) fault_ = why(errno);
    if (::fsync(::fileno(stream_)) != 0 && fault_.empty()) fault_ = why(errno);
    if (std::fclose(stream_) != 0 && fault_.empty()) fault_ = why(errno);
    stream_ = nullptr;
  }
  if (!fault_.empty()) {
    error = "the recording " + partial_.string() + " cannot be written: " + fault_;
    return false;
  }
  // rename replaces an existing file in one step, so a reader finds either the old recording or
  // the new one whole. If `file_` is a link, the link itself is replaced and not what it points
  // to.
  if (std::rename(partial_.c_str(), file_.c_str()) != 0) {
    error = "the recording cannot replace " + file_.string() + ": " + why(errno) +
            "; it is kept as " + partial_.string();
    finished_ = true;  // kept for the player
    return false;
  }
  finished_ = true;
  // The rename itself made durable with the folder.
  const std::filesystem::path folder =
      file_.has_parent_path() ? file_.parent_path() : std::filesystem::path(".");
  // If the folder cannot be opened the sync is passed over and the result is still true, since the
  // recording already has its name.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

// The registry is filled here because open() hands it, with the content, to GameSession::open.
PlaySession::PlaySession(const PlayOptions& options, std::ostream* echo)
    : options_(options), timeline_(echo, TimelineMemory::CountsOnly) {
  registerAllComponents(registry_);
  content_ = std::make_unique<ContentLibrary>(options_.content);
}

// Also runs when open() gives up halfway, so quit() must cope with a session_ that is still null.
// After an explicit quit() this call does nothing.
PlaySession::~PlaySession() {
  quit();
}

// The recording is taken over before anything can fail. Each early return then destroys `play`,
// whose quit() drops the unfinished recording and leaves the player's file as it was.
std::unique_ptr<PlaySession> PlaySession::open(const PlayOptions& options, std::ostream* echo,
                                               std::string& error,
                                               std::unique_ptr<SessionRecording> recording) {
  std::unique_ptr<PlaySession> play(new PlaySession(options, echo));
  play->recording_ = std::move(recording);
  // Fixed frames run without waiting: a present that waits for the display's
  // refresh would hold each one to a sixtieth of a second of real time.
  WindowOptions window = options.window;
  if (options.fixedFrameSeconds || options.frameSeconds) window.vsync = false;
  window.gl = !options.topView;
  play->window_ = GameWindow::open(window, error);
  if (!play->window_) return nullptr;
  if (play->window_->usesGL()) {
    std::string why;
    play->worldView_ = view3d::WorldView::create(why);
    if (!play->worldView_) {
      // A context without what the view needs: the window from above instead.
      play->window_.reset();
      // worldView_ stays null on this path, and that is what draw() and saveScreenshot() go by to
      // choose the view from above.
      window.gl = false;
      play->window_ = GameWindow::open(window, error);
      if (!play->window_) return nullptr;
    }
  }
  const std::filesystem::path folder =
      options.saveFolder.empty() ? defaultSaveFolder() : options.saveFolder;
  if (folder.empty()) {
    error = "no save folder: give one with --save-dir, or set TERVANEL_SAVE_DIR";
    return nullptr;
  }
  // A recorded session keeps the device as it was at its start, noted as a
  // script's device is, so that its replay sees the same.
  SystemDevice machine;
  // Read through a device of its own, since the session does not exist yet. The notes go into the
  // timeline before GameSession::open receives it, and the same three values are set on the
  // session's device further down.
  const SystemLanguage language = machine.systemLanguage();
  const int memory = machine.systemMemorySize();
  const bool online = machine.networkReachable();
  if (play->recording_) {
    Timeline& timeline = play->timeline_;
    timeline.note("device", "language " + std::string(systemLanguageName(language)));
    timeline.note("device", "memory " + std::to_string(memory));
    timeline.note("device", online ? "online" : "offline");
    // The scene sees the window's shape (set below), so that is the screen noted.
    const glm::ivec2 screen = play->window_->size();
    timeline.note("device", "screen " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
  }
  play->session_ =
      GameSession::open(play->registry_, *play->content_,
                        SessionOptions{folder, options.seed, {}, {}}, play->timeline_, error);
  if (!play->session_) return nullptr;
  Runtime& runtime = play->session_->runtime();
  // The screen's shape is the window's: what a scene adapts to when it loads
  // (RectTrans, on screens up to 3:2).
  const glm::ivec2 size = play->window_->size();
  // Must come before beginRecording(), which writes the device's screen size into the header, and
  // before the first scene loads.
  play->session_->device().setScreenSize(size.x, size.y);
  if (play->recording_) {
    SystemDevice& device = play->session_->device();
    // Set ahead of beginRecording(), which reads them back from this device, so header and session
    // agree even if the machine's own settings change later.
    device.setLanguageOverride(language);
    device.setMemoryOverride(memory);
    play->session_->setNetwork(online);
    play->beginRecording();
  }
  LinkOpener::of(runtime).setProgram(std::string(LinkOpener::kDesktopOpener));
  play->windowPlay_ = std::make_unique<WindowPlay>(runtime, play->session_->input());
  play->sounds_ = SoundPlayer::open(options.content / "sounds", runtime);
  play->interface_ = std::make_unique<InterfaceOverlay>();
  play->map_ = std::make_unique<MapPicture>();
  // Made just when neither option gives the frame length, which is the one case where step() asks
  // pacer_.
  if (!options.fixedFrameSeconds && !options.frameSeconds) play->pacer_.emplace(60);
  if (play->worldView_) {
    // Screen captures draw the 3D view with the window's own context.
    PlaySession* self = play.get();
    // The raw pointer stays good because a PlaySession lives on the heap and can be neither copied
    // nor moved. Zero is passed where draw() passes the frame's length, as a capture is no frame
    // of its own, and no interface pixels are composed over the view.
    view3d::WorldPictureSource::of(runtime).window = [self](glm::ivec2 size) {
      view3d::WorldView& view = *self->worldView_;
      view.draw(self->session_->runtime(), &self->blood_, size, 0.0f, false);
      view.compose(view3d::SceneRenderer::Target::Picture, size, nullptr, glm::ivec2(0));
      return std::optional<std::vector<std::uint8_t>>(view.renderer().readPicture());
    };
  }
  if (play->recording_) play->recording_->line("load " + std::string(kFirstScene));
  runtime.scenes().loadScene(kFirstScene);
  if (play->recording_) play->recording_->scene(runtime.activeSceneName(), runtime.gameTime());
  return play;
}

// The recording's header and what the session starts from: the seed, the
// device, the save's values and the window.
void PlaySession::beginRecording() {
  SessionRecording& out = *recording_;
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char when[32];
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
  const std::string build = options_.build.empty() ? std::string("tervanel") : options_.build;
  // This has to be the first line written: isRecording() knows a recording by it, and without it a
  // later session could not replace the file without --overwrite.
  out.line(std::string(SessionRecording::kFirstLine) + ", replayed by: tervanel run " +
           out.file().filename().string());
  out.line("# Recorded " + std::string(when) + " by " + build + ", content " +
           options_.content.string() + ".");
  out.line("# Each tick is one frame of the window and its length in seconds; the pointers'");
  out.line("# positions are window pixels (pointer 0 the mouse, 1 and up the fingers).");
  out.line("savedir fresh");
  out.line("seed " + std::to_string(options_.seed));
  const SystemDevice& device = session_->device();
  out.line("device language " + std::string(systemLanguageName(device.systemLanguage())));
  out.line("device memory " + std::to_string(device.systemMemorySize()));
  out.line(device.networkReachable() ? "device online" : "device offline");
  out.line("device screen " + std::to_string(device.screenWidth()) + " " +
           std::to_string(device.screenHeight()));
  // These values are read before the first scene loads, so they are what the session starts from,
  // not what it goes on to save. Keys may hold blanks or quotes, hence scriptWord().
  for (const std::string_view store : {kPlainStoreName, kProtectedStoreName}) {
    for (const auto& [key, value] : session_->storedValues(store)) {
      out.line("saved " + std::string(store) + " " + scriptWord(key) + " " + std::to_string(value));
    }
  }
  out.windowSize(window_->size());
}

// The recording follows the order used here: size, events, then the frame that acts on them.
// Moving one of its calls would make the replay apply an input a frame early or late.
bool PlaySession::step() {
  if (over_) return false;
  const glm::vec2 pixels(window_->size());
  if (recording_) recording_->windowSize(window_->size());
  for (const WindowEvent& event : window_->pollEvents()) {
    if (event.kind == WindowEvent::Kind::Quit) {
      // Events after the closing one are dropped and no further frame is run.
      over_ = true;
      break;
    }
    if (event.kind == WindowEvent::Kind::Resized) {
      session_->device().setScreenSize(static_cast<int>(event.position.x),
                                       static_cast<int>(event.position.y));
      // Noted before the frame's other events, so the replay's screen changes
      // at the same frame.
      if (recording_) recording_->windowSize(glm::ivec2(event.position));
    }
    // This count and the next are taken before handle(), so that what the handling adds can be
    // told from what was there. A growth of noted() is what makes event() keep a move with no
    // button held.
    const std::uint64_t cuesBefore = sounds_ ? sounds_->cuesHeard() : 0;
    const std::size_t notedBefore = timeline_.noted();
    windowPlay_->handle(event, pixels);
    if (recording_) recording_->event(event, timeline_.noted() != notedBefore);
    // Stands after the recording's call, so that a session without sound is recorded in full.
    if (!sounds_) continue;
    if (event.kind == WindowEvent::Kind::PointerDown) {
      sounds_->tapped(windowPlay_->controls().lastTapReached(), cuesBefore);
    }
  }
  if (options_.stopRequested && options_.stopRequested() != 0) over_ = true;
  if (over_) return false;
  // A fixed length wins over the function, and the function over the real clock.
  const float dt = options_.fixedFrameSeconds ? *options_.fixedFrameSeconds
                   : options_.frameSeconds    ? options_.frameSeconds()
                                              : pacer_->next();
  // Kept because draw() needs it and is also called from outside a step, for the screenshot.
  lastFrameSeconds_ = dt;
  Runtime& runtime = session_->runtime();
  windowPlay_->beforeFrame();
  runtime.frame(dt);
  // Read again, since `pixels` was taken before the events and a resize may have come in between.
  const glm::ivec2 size = window_->size();
  windowPlay_->afterFrame(glm::vec2(size));
  if (recording_) {
    recording_->frame(dt, size);
    recording_->scene(runtime.activeSceneName(), runtime.gameTime());
  }
  // The frame in which the game asks to quit has been run and recorded but is not drawn, and
  // playCommand does not count it.
  if (QuitRequest::of(runtime).requested) {
    over_ = true;
    return false;
  }
  blood_.update(runtime);
  if (sounds_) sounds_->afterFrame(runtime, HeroWalk::of(runtime).walking());
  draw();
  window_->present();
  return true;
}

void PlaySession::draw() {
  PaintTarget& paint = window_->paint();
  if (worldView_) {
    // The interface in a picture of its own, clear where the world shows,
    // put over the 3D view through GL.
    Runtime& runtime = session_->runtime();
    // The paint target holds only the interface on this path. Wherever it stays transparent,
    // compose() below lets the 3D view through.
    paint.clear(Color{0, 0, 0, 0});
    const InterfaceScale scale =
        InterfaceScale::forWindow(glm::vec2(paint.width(), paint.height()));
    interface_->draw(runtime, paint, windowPlay_->controls().pointers().positions(),
                     adPlaceholders(session_->ads(), runtime, scale.layoutSize));
    paintMissionMap(runtime, paint, scale);
    std::vector<view3d::ViewerInset> insets;
    for (const ViewerModel& model : windowPlay_->menuView().models(runtime, scale.layoutSize)) {
      const float ppu = scale.pixelsPerUnit;
      // Layout units count upwards from the bottom, window pixels downwards from the top. With a
      // layout 600 high, 2 pixels a unit and a centre at y 100, this gives (600 - 100) * 2 = 1000.
      // A radius of 50 becomes 100 pixels, so the square starts 100 before the centre and is 200
      // wide.
      const glm::vec2 centre(model.centre.x * ppu, (scale.layoutSize.y - model.centre.y) * ppu);
      const float radius = model.radius * ppu;
      insets.push_back(view3d::ViewerInset{model.object, centre - glm::vec2(radius), 2.0f * radius});
    }
    const glm::ivec2 size(paint.width(), paint.height());
    worldView_->draw(runtime, &blood_, size, lastFrameSeconds_, false, insets);
    worldView_->compose(view3d::SceneRenderer::Target::Window, size, paint.pixels(), size);
    return;
  }
  // Everything here goes into one target, so the order is what lies over what: world, models,
  // interface, map. The blood is added before the picture is painted.
  WorldPicture picture = gatherWorld(session_->runtime());
  blood_.addTo(picture, session_->runtime().gameTime());
  paintWorld(paint, picture, WorldCamera::following(picture, paint.height()));
  const InterfaceScale scale = InterfaceScale::forWindow(glm::vec2(paint.width(), paint.height()));
  paintViewerModels(paint, windowPlay_->menuView().models(session_->runtime(), scale.layoutSize),
                    scale);
  interface_->draw(session_->runtime(), paint, windowPlay_->controls().pointers().positions(),
                   adPlaceholders(session_->ads(), session_->runtime(), scale.layoutSize));
  paintMissionMap(session_->runtime(), paint, scale);
}

// Saves what the last draw() left, so that must have run. With the 3D view the paint target has
// the interface alone, so both are composed into a picture and read back.
bool PlaySession::saveScreenshot(const std::filesystem::path& file, std::string& error) {
  if (!worldView_) return window_->paint().savePng(file, error);
  PaintTarget& paint = window_->paint();
  const glm::ivec2 size(paint.width(), paint.height());
  worldView_->compose(view3d::SceneRenderer::Target::Picture, size, paint.pixels(), size);
  const std::vector<std::uint8_t> pixels = worldView_->renderer().readPicture();
  return savePngPixels(file, pixels.data(), size.x, size.y, error);
}

bool PlaySession::quit() {
  if (quitDone_) return quitResult_;
  // Set first, so a second call, such as the destructor's, returns the stored result. quitResult_
  // starts true: a session that never opened has lost nothing.
  quitDone_ = true;
  over_ = true;
  sounds_.reset();
  // session_ is ended but not released, so playCommand can still ask it for the writes lost.
  if (session_) quitResult_ = session_->quit();
  // A recording is finished only for a session that started; otherwise it
  // is dropped and nothing replaced.
  if (recording_ && session_) {
    if (!recording_->finish(recordingError_)) {
      recordingError_ = "tervanel play: " + recordingError_;
    } else if (recording_->steps() > kMostScriptSteps) {
      recordingError_ = "tervanel play: the recording " + recording_->file().string() + " holds " +
                        std::to_string(recording_->steps()) + " steps, more than a script may (" +
                        std::to_string(kMostScriptSteps) + "): tervanel run refuses it";
    }
  }
  // The destructor removes the .part file if finish() met a write fault or was never called.
  recording_.reset();
  return quitResult_;
}

// The recording is made before the display is checked, so a bad file name is reported first. If no
// window can open, returning drops the .part file and the demo is not run in place of a recording.
int playCommand(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  std::unique_ptr<SessionRecording> recording;
  if (!options.record.empty()) {
    std::string error;
    recording = SessionRecording::create(options.record, options.overwriteRecord, error);
    if (!recording) {
      err << "tervanel play: " << error << "\n";
      return kBadUsage;
    }
    if (const auto why = displayUnavailable()) {
      err << "tervanel play: " << *why << "; --record needs a window, nothing was recorded\n";
      return kBadUsage;
    }
  }
  if (const auto why = displayUnavailable()) return runDemoInstead(options, *why, out, err);
  PlayOptions played = options;
  if (played.frames > 0) played.fixedFrameSeconds = 1.0f / 60.0f;
  std::string error;
  auto play =
      PlaySession::open(played, options.quiet ? nullptr : &out, error, std::move(recording));
  if (!play) {
    err << "tervanel play: the game cannot start: " << error << "\n";
    return kGameCannotStart;
  }
  out << PlayControls::helpLine() << std::endl;
  if (!play->window().glFailure().empty()) {
    err << "tervanel play: " << play->window().glFailure() << "; the level is seen from above"
        << std::endl;
  }
  std::uint64_t frames = 0;
  while ((options.frames == 0 || frames < options.frames) && play->step()) ++frames;
  int status = 0;
  if (!options.screenshot.empty()) {
    // The last step may have run a frame without drawing it, or no step may have run at all, so
    // the picture is drawn anew. This comes before quit(), while the session is still running.
    play->draw();
    if (!play->saveScreenshot(options.screenshot, error)) {
      err << "tervanel play: " << error << "\n";
      status = kGameCannotStart;
    }
  }
  // Called here and not left to the destructor, because its result and recordingError() decide the
  // exit code.
  const bool saved = play->quit();
  if (!options.record.empty()) {
    if (!play->recordingError().empty()) {
      err << play->recordingError() << "\n";
      status = kGameCannotStart;
    } else {
      out << "tervanel play: the session is recorded in " << options.record.string()
          << "; replay it with: tervanel run " << options.record.string() << std::endl;
    }
  }
  if (!saved) {
    err << "tervanel play: progress not saved: " << play->game().lostWrites() << " writes lost\n";
    return kProgressLost;
  }
  // Lost progress has already returned above, so it outranks a signal, and a signal outranks a
  // failed screenshot or recording. Signal 15 gives 128 + 15 = 143.
  const int signal = options.stopRequested ? options.stopRequested() : 0;
  return signal != 0 ? 128 + signal : status;
}

}  // namespace tervanel
