/*
 * Opens the desktop window through SDL, translates SDL's events into the game's own, and paces
 * frames. displayUnavailable() starts the video system and stops it again to learn whether a
 * screen exists; GameWindow::open() then starts it anew. Impl owns the SDL objects and releases
 * whatever part of them was made. Injected events travel through SDL's queue, so they come out of
 * pollEvents() by the same path as real input.
 */
#include "engine/window/desktop/game_window.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace tervanel {

namespace {

// A variable that is set but empty counts as not set, here and in the display checks below.
bool driverChosen() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return driver && *driver;
}

// "DISPLAY=:1" or "WAYLAND_DISPLAY=wayland-0", or both, for a message.
std::string displayVariables() {
  std::string named;
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    if (!named.empty()) named += " and ";
    named += std::string(variable) + "=" + value;
  }
  return named;
}

bool displayNamed() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// The game's name of a key, or "" for a key it does not pass on.
std::string keyName(SDL_Keycode key) {
  // SDL's codes for these keys are their ASCII characters, so the cast yields the name directly:
  // SDLK_a becomes "a".
  if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) {
    return std::string(1, static_cast<char>(key));
  }
  switch (key) {
    case SDLK_SPACE:
      return "space";
    case SDLK_RETURN:
      return "return";
    case SDLK_ESCAPE:
      return "escape";
    case SDLK_TAB:
      return "tab";
    case SDLK_UP:
      return "up";
    case SDLK_DOWN:
      return "down";
    case SDLK_LEFT:
      return "left";
    case SDLK_RIGHT:
      return "right";
    default:
      return "";
  }
}

// The way back from keyName(), with single letters accepted in either case. An unknown longer name
// gives SDLK_UNKNOWN, which keyName() turns into "", so pollEvents() drops it.
SDL_Keycode keyCode(const std::string& name) {
  if (name.size() == 1) return static_cast<SDL_Keycode>(std::tolower(name[0]));
  if (name == "space") return SDLK_SPACE;
  if (name == "return") return SDLK_RETURN;
  if (name == "escape") return SDLK_ESCAPE;
  if (name == "tab") return SDLK_TAB;
  if (name == "up") return SDLK_UP;
  if (name == "down") return SDLK_DOWN;
  if (name == "left") return SDLK_LEFT;
  if (name == "right") return SDLK_RIGHT;
  return SDLK_UNKNOWN;
}

}  // namespace

// Returns the reason there is no usable display, or nullopt when there is one. Every path that
// started the video system stops it before returning.
std::optional<std::string> displayUnavailable() {
  if (!driverChosen() && !displayNamed()) {
    return std::string("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return std::string("no display: the video system does not start (") + SDL_GetError() + ")";
  }
  // A named display whose server does not answer: SDL goes on to a driver
  // with no screen, and the game would play where no one sees it. A driver
  // the user chose is taken as it is.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool screenless =
      driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (!driverChosen() && screenless) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    // At least one variable is named here: with no driver chosen, the first check has already
    // returned if both were empty.
    return std::string("no display: the display named by ") + displayVariables() +
           " does not answer";
  }
  // SDL counts the starts of a subsystem, so this undoes only the start above. SDL_Quit() would
  // stop everything, hence the check that nothing else is running.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  return std::nullopt;
}

struct GameWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // Set only after the video system started, so the destructor never undoes a start that did not
  // happen.
  bool videoStarted = false;

  ~Impl() {
    // The renderer draws into the window and both need the video system, so they go in the reverse
    // of the order they were made.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last of SDL's systems gone: its own state goes too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }

  // SDL gives finger positions as fractions of the window: (0.5, 0.25) on a 1280 by 720 output is
  // (640, 180).
  glm::vec2 fingerAt(float x, float y) const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {x * static_cast<float>(w), y * static_cast<float>(h)};
  }

  // Window points to drawing pixels (they differ on high-density screens).
  glm::vec2 mouseAt(int x, int y) const {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    // A window 800 points wide with 1600 pixels of output has a factor of 2, so x = 100 becomes
    // 200. A zero-sized window uses 1 to avoid dividing by zero.
    const float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
  }
};

// paint_ reads impl_, not the parameter, which has been moved from by then. This needs impl_
// declared before paint_ in the class.
GameWindow::GameWindow(std::unique_ptr<Impl> impl)
    : impl_(std::move(impl)), paint_(PaintTarget::onRenderer(impl_->renderer)) {}

GameWindow::~GameWindow() {
  // The paint target was made on impl_'s renderer, so it is released before Impl destroys that
  // renderer.
  paint_.reset();
}

// On failure returns null with the reason in error; leaving early destroys impl, which releases
// the steps already done.
std::unique_ptr<GameWindow> GameWindow::open(const WindowOptions& options, std::string& error) {
  auto impl = std::make_unique<Impl>();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("the video system does not start: ") + SDL_GetError();
    return nullptr;
  }
  impl->videoStarted = true;
  // Touches come as touches; the mouse copies SDL would make of them are not wanted.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl->window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  Uint32 flags = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  impl->renderer = SDL_CreateRenderer(impl->window, -1, flags);
  // The second attempt asks for SDL's software renderer and leaves out the vsync flag, so a window
  // can open unsynchronised even when vsync was requested.
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->renderer) {
    error = std::string("cannot make the window's renderer: ") + SDL_GetError();
    return nullptr;
  }
  return std::unique_ptr<GameWindow>(new GameWindow(std::move(impl)));
}

// Empties SDL's queue. In the switch, break passes the event on, while continue skips the push
// below and fetches the next one.
std::vector<WindowEvent> GameWindow::pollEvents() {
  std::vector<WindowEvent> events;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    WindowEvent out;
    switch (e.type) {
      case SDL_QUIT:
        out.kind = WindowEvent::Kind::Quit;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          // SDL also sends SDL_QUIT when the last window is closed, so a caller may see Quit
          // twice.
          out.kind = WindowEvent::Kind::Quit;
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          out.kind = WindowEvent::Kind::Resized;
          // The size is asked of the renderer because the event carries window points, while the
          // game works in drawing pixels.
          const glm::ivec2 now = size();
          out.position = glm::vec2(now);
        } else {
          continue;
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Holding a key makes the system repeat it; only the first press is passed on.
        if (e.key.repeat) continue;
        out.key = keyName(e.key.keysym.sym);
        if (out.key.empty()) continue;
        out.kind = e.type == SDL_KEYDOWN ? WindowEvent::Kind::KeyDown : WindowEvent::Kind::KeyUp;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) continue;
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Kind::PointerDown
                                                 : WindowEvent::Kind::PointerUp;
        out.position = impl_->mouseAt(e.button.x, e.button.y);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
        out.kind = WindowEvent::Kind::PointerMove;
        out.position = impl_->mouseAt(e.motion.x, e.motion.y);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION:
        out.kind = e.type == SDL_FINGERDOWN ? WindowEvent::Kind::PointerDown
                   : e.type == SDL_FINGERUP ? WindowEvent::Kind::PointerUp
                                            : WindowEvent::Kind::PointerMove;
        out.position = impl_->fingerAt(e.tfinger.x, e.tfinger.y);
        // Finger 0 becomes pointer 1. inject() relies on this shift: it takes a pointer above 0 as
        // a finger and subtracts the 1 again.
        out.pointer = 1 + static_cast<std::int64_t>(e.tfinger.fingerId);
        break;
      default:
        continue;
    }
    events.push_back(std::move(out));
  }
  return events;
}

void GameWindow::inject(const WindowEvent& event) {
  SDL_Event e;
  // Fields not set below must read as zero: a stray repeat flag, for one, would make pollEvents()
  // drop an injected key.
  std::memset(&e, 0, sizeof e);
  const glm::ivec2 now = size();
  switch (event.kind) {
    case WindowEvent::Kind::Quit:
      e.type = SDL_QUIT;
      break;
    case WindowEvent::Kind::Resized:
      // The window itself is resized and SDL queues the matching event, so this case returns
      // without pushing one of its own.
      SDL_SetWindowSize(impl_->window, static_cast<int>(event.position.x),
                        static_cast<int>(event.position.y));
      return;
    case WindowEvent::Kind::KeyDown:
    case WindowEvent::Kind::KeyUp:
      e.type = event.kind == WindowEvent::Kind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.keysym.sym = keyCode(event.key);
      e.key.windowID = SDL_GetWindowID(impl_->window);
      break;
    case WindowEvent::Kind::PointerDown:
    case WindowEvent::Kind::PointerUp:
    case WindowEvent::Kind::PointerMove:
      if (event.pointer > 0) {
        e.type = event.kind == WindowEvent::Kind::PointerDown ? SDL_FINGERDOWN
                 : event.kind == WindowEvent::Kind::PointerUp ? SDL_FINGERUP
                                                              : SDL_FINGERMOTION;
        e.tfinger.fingerId = event.pointer - 1;
        // The reverse of fingerAt(): pixel 640 of 1280 becomes 0.5. An output of zero width or
        // height gives 0 instead of a division by zero.
        e.tfinger.x = now.x > 0 ? event.position.x / static_cast<float>(now.x) : 0.0f;
        e.tfinger.y = now.y > 0 ? event.position.y / static_cast<float>(now.y) : 0.0f;
      } else if (event.kind == WindowEvent::Kind::PointerMove) {
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(event.position.x);
        e.motion.y = static_cast<int>(event.position.y);
      } else {
        e.type =
            event.kind == WindowEvent::Kind::PointerDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(event.position.x);
        e.button.y = static_cast<int>(event.position.y);
      }
      break;
  }
  SDL_PushEvent(&e);
}

// Counted in the renderer's pixels, which can outnumber window points on high-density screens.
glm::ivec2 GameWindow::size() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return {w, h};
}

void GameWindow::present() {
  SDL_RenderPresent(impl_->renderer);
}

// At 60 fps and a billion ticks per second a frame is 16,666,666 ticks. A rate of zero or less is
// taken as 1, which keeps the division valid.
FramePacer::FramePacer(int fps)
    : frequency_(SDL_GetPerformanceFrequency()),
      last_(SDL_GetPerformanceCounter()),
      frameTicks_(frequency_ / static_cast<std::uint64_t>(std::max(1, fps))) {}

float FramePacer::next() {
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (now - last_ < frameTicks_) {
    const std::uint64_t left = frameTicks_ - (now - last_);
    // Rounded down to whole milliseconds: 5,700,000 ticks left at a billion per second ask for 5
    // ms. The delay may still run longer, so the clock is read again afterwards.
    SDL_Delay(static_cast<Uint32>(left * 1000 / frequency_));
    now = SDL_GetPerformanceCounter();
  }
  const float seconds = static_cast<float>(now - last_) / static_cast<float>(frequency_);
  last_ = now;
  // Only the returned time is capped. last_ already holds the true time, so after a long stall the
  // excess is dropped instead of being carried into later frames.
  return std::min(seconds, kLongestFrame);
}

}  // namespace tervanel
