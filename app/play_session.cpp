#include "app/play_session.h"

#include <ostream>

#include "app/commands.h"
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

constexpr int kGameCannotStart = 1;

}  // namespace

PlaySession::PlaySession(const PlayOptions& options, std::ostream* echo)
    : options_(options), timeline_(echo, TimelineMemory::CountsOnly) {
  registerAllComponents(registry_);
  content_ = std::make_unique<ContentLibrary>(options_.content);
}

PlaySession::~PlaySession() {
  quit();
}

std::unique_ptr<PlaySession> PlaySession::open(const PlayOptions& options, std::ostream* echo,
                                               std::string& error) {
  std::unique_ptr<PlaySession> play(new PlaySession(options, echo));
  // Fixed frames run without waiting: a present that waits for the display's
  // refresh would hold each one to a sixtieth of a second of real time.
  WindowOptions window = options.window;
  if (options.fixedFrameSeconds) window.vsync = false;
  window.gl = !options.topView;
  play->window_ = GameWindow::open(window, error);
  if (!play->window_) return nullptr;
  if (play->window_->usesGL()) {
    std::string why;
    play->worldView_ = view3d::WorldView::create(why);
    if (!play->worldView_) {
      // A context without what the view needs: the window from above instead.
      play->window_.reset();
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
  play->session_ =
      GameSession::open(play->registry_, *play->content_,
                        SessionOptions{folder, options.seed, {}, {}}, play->timeline_, error);
  if (!play->session_) return nullptr;
  Runtime& runtime = play->session_->runtime();
  LinkOpener::of(runtime).setProgram(std::string(LinkOpener::kDesktopOpener));
  HeroWalk::of(runtime);
  play->controls_ = std::make_unique<PlayControls>(runtime, play->session_->input());
  play->sounds_ = SoundPlayer::open(options.content / "sounds", runtime);
  play->interface_ = std::make_unique<InterfaceOverlay>();
  play->menuView_ = std::make_unique<MenuView>();
  play->modelDrag_ = std::make_unique<ModelDrag>();
  play->map_ = std::make_unique<MapPicture>();
  if (!options.fixedFrameSeconds) play->pacer_.emplace(60);
  if (play->worldView_) {
    // Screen captures draw the 3D view with the window's own context.
    PlaySession* self = play.get();
    view3d::WorldPictureSource::of(runtime).window = [self](glm::ivec2 size) {
      view3d::WorldView& view = *self->worldView_;
      view.draw(self->session_->runtime(), &self->blood_, size, 0.0f, false);
      view.compose(view3d::SceneRenderer::Target::Picture, size, nullptr, glm::ivec2(0));
      return std::optional<std::vector<std::uint8_t>>(view.renderer().readPicture());
    };
  }
  runtime.scenes().loadScene(kFirstScene);
  return play;
}

bool PlaySession::step() {
  if (over_) return false;
  const glm::vec2 pixels(window_->size());
  for (const WindowEvent& event : window_->pollEvents()) {
    if (event.kind == WindowEvent::Kind::Quit) {
      over_ = true;
      break;
    }
    const std::uint64_t cuesBefore = sounds_ ? sounds_->cuesHeard() : 0;
    controls_->handle(event, pixels);
    modelDrag_->handle(session_->runtime(), *menuView_, event, pixels, controls_->lastTapReached());
    if (!sounds_) continue;
    if (event.kind == WindowEvent::Kind::PointerDown) {
      sounds_->tapped(controls_->lastTapReached(), cuesBefore);
    }
  }
  if (options_.stopRequested && options_.stopRequested() != 0) over_ = true;
  if (over_) return false;
  const float dt = options_.fixedFrameSeconds ? *options_.fixedFrameSeconds : pacer_->next();
  lastFrameSeconds_ = dt;
  Runtime& runtime = session_->runtime();
  controls_->beforeFrame();
  runtime.frame(dt);
  modelDrag_->afterFrame();
  menuView_->follow(runtime, InterfaceScale::forWindow(glm::vec2(window_->size())).layoutSize);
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
    paint.clear(Color{0, 0, 0, 0});
    const InterfaceScale scale =
        InterfaceScale::forWindow(glm::vec2(paint.width(), paint.height()));
    interface_->draw(runtime, paint, controls_->pointers().positions(),
                     adPlaceholders(session_->ads(), runtime, scale.layoutSize));
    paintMissionMap(runtime, paint, scale);
    std::vector<view3d::ViewerInset> insets;
    for (const ViewerModel& model : menuView_->models(runtime, scale.layoutSize)) {
      const float ppu = scale.pixelsPerUnit;
      const glm::vec2 centre(model.centre.x * ppu, (scale.layoutSize.y - model.centre.y) * ppu);
      const float radius = model.radius * ppu;
      insets.push_back(view3d::ViewerInset{model.object, centre - glm::vec2(radius), 2.0f * radius});
    }
    const glm::ivec2 size(paint.width(), paint.height());
    worldView_->draw(runtime, &blood_, size, lastFrameSeconds_, false, insets);
    worldView_->compose(view3d::SceneRenderer::Target::Window, size, paint.pixels(), size);
    return;
  }
  WorldPicture picture = gatherWorld(session_->runtime());
  blood_.addTo(picture, session_->runtime().gameTime());
  paintWorld(paint, picture, WorldCamera::following(picture, paint.height()));
  const InterfaceScale scale = InterfaceScale::forWindow(glm::vec2(paint.width(), paint.height()));
  paintViewerModels(paint, menuView_->models(session_->runtime(), scale.layoutSize), scale);
  interface_->draw(session_->runtime(), paint, controls_->pointers().positions(),
                   adPlaceholders(session_->ads(), session_->runtime(), scale.layoutSize));
  paintMissionMap(session_->runtime(), paint, scale);
}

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
  quitDone_ = true;
  over_ = true;
  sounds_.reset();
  if (session_) quitResult_ = session_->quit();
  return quitResult_;
}

int playCommand(const PlayOptions& options, std::ostream& out, std::ostream& err) {
  if (const auto why = displayUnavailable()) return runDemoInstead(options, *why, out, err);
  PlayOptions played = options;
  if (played.frames > 0) played.fixedFrameSeconds = 1.0f / 60.0f;
  std::string error;
  auto play = PlaySession::open(played, options.quiet ? nullptr : &out, error);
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
    play->draw();
    if (!play->saveScreenshot(options.screenshot, error)) {
      err << "tervanel play: " << error << "\n";
      status = kGameCannotStart;
    }
  }
  const bool saved = play->quit();
  if (!saved) {
    err << "tervanel play: progress not saved: " << play->game().lostWrites() << " writes lost\n";
    return kProgressLost;
  }
  const int signal = options.stopRequested ? options.stopRequested() : 0;
  return signal != 0 ? 128 + signal : status;
}

}  // namespace tervanel
