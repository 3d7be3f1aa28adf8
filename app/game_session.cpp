/*
 * Opens a save folder, builds a runtime over its stores and turns what the stores, runtime, ads,
 * analytics and input report into lines of one timeline. open() creates the parts in the order
 * they depend on each other, then wire() connects their listeners. quit() takes them down again:
 * it commits the saves, writes the closing line and drops the runtime before the container. The
 * store observer keeps the set of unsaved keys from which quit() counts lost writes.
 */
#include "app/game_session.h"

#include <cstdlib>

#include "app/timeline.h"
#include "app/window_edition.h"
#include "engine/interface/canvas/capture_settings.h"
#include "engine/device/system/application_requests.h"
#include "engine/world/navigation/navigation_system.h"
#include "engine/world/physics/physics_system.h"

namespace tervanel {

namespace {
const char* levelName(LogLevel level) {
  return level == LogLevel::Error ? "error" : "debug";
}
}  // namespace

void GameSession::StoreEvents::onWrite(std::string_view store, std::string_view key,
                                       std::int32_t value) {
  // The set holds pairs of store and key, so a key written three times before a save counts as one
  // unsaved key, while the timeline gets all three lines.
  unsaved_.emplace(std::string(store), std::string(key));
  timeline_.note("store",
                 std::string(store) + " " + std::string(key) + " = " + std::to_string(value));
}

void GameSession::StoreEvents::onSave(bool ok) {
  if (ok) unsaved_.clear();  // a save commits every pending write of both stores
  timeline_.note("save", ok ? "ok" : "failed");
}

GameSession::GameSession(Timeline& timeline) : timeline_(timeline), storeEvents_(timeline) {
  // Only the container's errors: its notices name the folder, which differs
  // from run to run and would make timelines of the same script differ.
  storeLog_.setListener([this](const LogLine& line) {
    if (line.level == LogLevel::Error) timeline_.note("error", line.text);
  });
}

std::unique_ptr<GameSession> GameSession::open(const Registry& registry,
                                               const ContentLibrary& content,
                                               const SessionOptions& options, Timeline& timeline,
                                               std::string& error) {
  std::unique_ptr<GameSession> session(new GameSession(timeline));
  // The protected store's key: the key file beside the save, unless the
  // TERVANEL_SAVE_KEY setting gives one.
  const char* keySetting = std::getenv("TERVANEL_SAVE_KEY");
  // The constructor has already hooked storeLog_, so an error logged while the container opens is
  // noted even though wire() has not run yet.
  session->saves_ = SaveContainer::open(
      SaveOptions{options.saveFolder, keySetting ? std::string(keySetting) : std::string(),
                  options.sqliteVfs},
      session->storeLog_, error);
  if (!session->saves_) return nullptr;
  session->analytics_ =
      std::make_unique<HeadlessAnalytics>(options.saveFolder / "analytics-outbox.jsonl");
  // The runtime is handed plain addresses of the session's members, so these must outlive it. The
  // member order, with runtime_ declared after them, and quit() both see to that.
  session->runtime_ = std::make_unique<Runtime>(
      registry, content,
      RuntimeServices{&session->saves_->plain(), &session->saves_->secure(), &session->device_,
                      &session->ads_, session->analytics_.get(), &session->input_});
  // The engine's systems in a fixed order: agents move, then physics sees
  // where they went.
  NavigationSystem::of(*session->runtime_);
  PhysicsSystem::of(*session->runtime_);
  session->wire(options);
  return session;
}

// Every event source of the game is one line here.
void GameSession::wire(const SessionOptions& options) {
  Runtime& runtime = *runtime_;
  // The timeline belongs to the caller and holds a reference to the runtime from here on, so
  // quit() must clear this clock before it destroys the runtime.
  timeline_.setClock([&runtime] { return runtime.gameTime(); });
  timeline_.note("session", "start");
  saves_->setObserver(&storeEvents_);
  runtime.setSceneListener([this](const std::string& name) { timeline_.note("scene", name); });
  runtime.setTimeScaleListener(
      [this](float scale) { timeline_.note("timescale", formatNumber(scale)); });
  runtime.log().setListener([this](const LogLine& line) {
    // A log line carries its own game time and is noted at that, not at what the clock reads now.
    timeline_.noteAt(line.gameTime, levelName(line.level), line.text);
  });
  ads_.attach(runtime);
  ads_.setListener([this](const std::string& call) { timeline_.noteLine(call); });
  analytics_->setClock([&runtime] { return runtime.gameTime(); });
  analytics_->setListener([this](const std::string& event) { timeline_.noteLine(event); });
  input_.setListener([this](const std::string& change) { timeline_.noteLine(change); });
  runtime.setReportListener([this](const std::string& line) { timeline_.noteLine(line); });
  device_.setNetworkOverride(options.network);
  runtime.setSeed(options.seed);
  saveFolder_ = options.saveFolder;
  CaptureSettings::of(runtime).dataFolder = options.saveFolder;
  CaptureSettings::of(runtime).painter = loadingCapturePainter();
}

bool GameSession::quitRequested() const {
  return runtime_ ? QuitRequest::of(*runtime_).requested : quitRequested_;
}

bool GameSession::quit() {
  // A null runtime_ marks a session that has ended or never fully opened. The destructor's call
  // after an explicit quit() therefore repeats the first result, and a failed open() never reaches
  // the null saves_.
  if (!runtime_) return quitResult_;
  // Copied now because the flag lives with the runtime, which is gone when quitRequested() is
  // asked later.
  quitRequested_ = QuitRequest::of(*runtime_).requested;
  quitResult_ = saves_->shutdown();
  if (!quitResult_) lostWrites_ = storeEvents_.unsavedKeys();
  timeline_.note("session", quitResult_ ? "end" : "end: progress not saved");
  timeline_.setClock(nullptr);
  runtime_.reset();
  saves_->setObserver(nullptr);
  saves_.reset();
  return quitResult_;
}

GameSession::~GameSession() {
  quit();
}

}  // namespace tervanel
