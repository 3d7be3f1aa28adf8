// Recorded play sessions: what `tervanel play --record` writes so that a
// window's session replays headless. `window W H` makes the run play as the
// window plays (its controls, the menu's slide, the hero's walk by the
// joystick); the window's own keys and pointers at window pixels; frames of
// the lengths the window's frames had; and the values the save held when the
// session started.

#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "app/game_session.h"
#include "app/verbs/scenario_run.h"
#include "app/verbs/verb.h"
#include "app/window_play.h"
#include "engine/core/runtime/quoted_name.h"
#include "engine/core/store/save_container.h"
#include "engine/device/input/keyboard_state.h"

namespace tervanel {

namespace {

constexpr std::uint64_t kMaxWindowSide = 16384;
constexpr std::uint64_t kMinWindowSide = 0;  // a window folded away
// The fault text in tick names this limit in words, so the two have to change together.
constexpr float kMaxTick = 1.0f;
constexpr std::uint64_t kMaxTicks = 10'000'000;

// The window a script replays, and its controls in the running session.
struct ReplayedWindow {
  std::optional<glm::vec2> size;  // none: the script replays no window
  // Made only once size is set, and size is not cleared afterwards, so code that finds a play can
  // read *size. The play belongs to one session; size lasts for the run.
  std::unique_ptr<WindowPlay> play;
};

// Makes the controls for this session and hooks them around each frame. The callbacks hold a bare
// pointer to what window.play owns, so they must not be called after sessionEnded has reset it.
// The window is captured by reference so that afterFrame gets the size of the moment, including
// one set by a later "window" line.
void startWindowPlay(ScenarioRun& run, GameSession& game) {
  ReplayedWindow& window = run.state<ReplayedWindow>();
  window.play = std::make_unique<WindowPlay>(game.runtime(), game.input());
  WindowPlay* play = window.play.get();
  run.setFrameWork([play](Runtime&) { play->beforeFrame(); },
                   [play, &window](Runtime&) { play->afterFrame(*window.size); });
}

// The size outlives a session, so each session after the "window" line gets a fresh WindowPlay on
// its own runtime and input. Without such a line the session has no window controls.
void sessionStarted(ScenarioRun& run, GameSession& game) {
  if (run.state<ReplayedWindow>().size) startWindowPlay(run, game);
}

// The play was built on this session's runtime and input, so it is dropped with the session. The
// size stays, and the next session starts its controls from it.
void sessionEnded(ScenarioRun& run, GameSession&) {
  run.state<ReplayedWindow>().play.reset();
}

// A number read as the float it was written from: a recording writes the
// shortest text of each float, which reads back as exactly that float.
std::optional<float> exactFloat(VerbLine& line, const std::string& word, float min, float max,
                                std::string_view what) {
  float value = 0.0f;
  const char* end = word.data() + word.size();
  // Parsed straight to float: going through double and then narrowing could round twice and miss
  // the recorded value. The comparisons with min and max also turn away "inf" and "nan", as no
  // comparison with a NaN is true.
  const auto result = std::from_chars(word.data(), end, value);
  if (result.ec == std::errc() && result.ptr == end && !word.empty() && value >= min &&
      value <= max) {
    return value;
  }
  line.fail(quotedName(word) + " is not " + std::string(what));
  return std::nullopt;
}

std::optional<Step> window(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const auto width = line.wholeInRange(line.arg(0), kMinWindowSide, kMaxWindowSide);
  if (!width) return std::nullopt;
  const auto height = line.wholeInRange(line.arg(1), kMinWindowSide, kMaxWindowSide);
  if (!height) return std::nullopt;
  const glm::vec2 size(static_cast<float>(*width), static_cast<float>(*height));
  // Needs no game, so a "window" line may stand before the "saved" lines without starting one.
  // With no session running only the size is noted, and sessionStarted makes the controls later.
  return Step::onRun([size](ScenarioRun& run) -> StepOutcome {
    ReplayedWindow& window = run.state<ReplayedWindow>();
    window.size = size;
    GameSession* game = run.runningGame();
    // A resized window is a new screen shape, as in play.
    if (game) game->device().setScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
    // A second "window" line in the same session keeps the controls it has and changes only the
    // size. They are made here when the session started before the first "window" line.
    if (game && !window.play) startWindowPlay(run, *game);
    return {};
  });
}

// One event given to the replayed window's controls.
Step windowEvent(WindowEvent event) {
  // As a game step, this starts a session when none runs, and sessionStarted then makes the
  // controls if a size is known. A null play therefore means that no "window" line has run, and
  // the run is aborted. The size is read when the step runs, not when the line is parsed.
  return Step::inGame([event](ScenarioRun& run, GameSession&) -> StepOutcome {
    ReplayedWindow& window = run.state<ReplayedWindow>();
    if (!window.play) {
      return StepOutcome::aborted("no window is replayed: a \"window W H\" line comes first");
    }
    window.play->handle(event, *window.size);
    return {};
  });
}

std::optional<Step> pointer(VerbLine& line) {
  if (!line.counts(4, 4)) return std::nullopt;
  WindowEvent event;
  const std::string& what = line.arg(0);
  if (what == "down") {
    event.kind = WindowEvent::Kind::PointerDown;
  } else if (what == "move") {
    event.kind = WindowEvent::Kind::PointerMove;
  } else if (what == "up") {
    event.kind = WindowEvent::Kind::PointerUp;
  } else {
    return line.fail(quotedName(what) + " is none of down, move and up");
  }
  // The upper limit is the largest std::int64_t, so the cast to the event's signed pointer number
  // below cannot overflow.
  const auto id = line.wholeInRange(
      line.arg(1), 0, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
  if (!id) return std::nullopt;
  // Four times the largest side, 65536 pixels either way, so a pointer may lie outside the window,
  // at negative positions too.
  constexpr float kFar = static_cast<float>(kMaxWindowSide) * 4.0f;
  const auto x = exactFloat(line, line.arg(2), -kFar, kFar, "a window pixel");
  if (!x) return std::nullopt;
  const auto y = exactFloat(line, line.arg(3), -kFar, kFar, "a window pixel");
  if (!y) return std::nullopt;
  event.pointer = static_cast<std::int64_t>(*id);
  event.position = glm::vec2(*x, *y);
  return windowEvent(event);
}

std::optional<Step> keyEvent(VerbLine& line, WindowEvent::Kind kind) {
  if (!line.counts(1, 1)) return std::nullopt;
  const auto found = line.keyName(line.arg(0));
  if (!found) return std::nullopt;
  const std::string name = *found;
  WindowEvent event;
  event.kind = kind;
  event.key = name;
  return windowEvent(event);
}

// The verb table takes a plain function of one VerbLine, so the kind of event is fixed in a small
// function for each verb.
std::optional<Step> keydown(VerbLine& line) {
  return keyEvent(line, WindowEvent::Kind::KeyDown);
}

std::optional<Step> keyup(VerbLine& line) {
  return keyEvent(line, WindowEvent::Kind::KeyUp);
}

std::optional<Step> tick(VerbLine& line) {
  if (!line.counts(1, 2)) return std::nullopt;
  const auto seconds =
      exactFloat(line, line.arg(0), 0.0f, kMaxTick, "a number of seconds from 0 to 1");
  if (!seconds) return std::nullopt;
  // Starts at 1 so that a single test serves both forms: it is empty only when a given N was
  // refused. "tick 0.5 3" runs three frames of 0.5 seconds; a length of 0 is allowed, an N of 0 is
  // not.
  std::optional<std::uint64_t> count = 1;
  if (line.argCount() == 2) count = line.wholeInRange(line.arg(1), 1, kMaxTicks);
  if (!count) return std::nullopt;
  return Step::inGame([seconds = *seconds, count = *count](ScenarioRun& run, GameSession&) {
    return run.runFrames(count, seconds);
  });
}

std::optional<Step> saved(VerbLine& line) {
  if (!line.counts(3, 3)) return std::nullopt;
  // gameStartedAt() is 0 while no earlier line starts the game. Otherwise the line is refused
  // while parsing, before its words are looked at, and failExpecting() replaces the verb's form,
  // since the place of the line is wrong and not its wording.
  if (const int starts = line.gameStartedAt()) {
    return line.failExpecting(
        "the save's starting values can only be given before the game starts, and line " +
            std::to_string(starts) + " starts it",
        "saved plain|protected KEY VALUE before that line");
  }
  const std::optional<bool> plain = line.either(line.arg(0), "plain", "protected");
  if (!plain) return std::nullopt;
  const std::optional<std::int32_t> value = line.int32(line.arg(2));
  if (!value) return std::nullopt;
  const std::string store(*plain ? kPlainStoreName : kProtectedStoreName);
  // Has to be a run step: a game step would start the session before the value was added. The
  // store's name and the key are held by the step as its own strings, as it runs after parsing.
  return Step::onRun([store, key = line.arg(1), value = *value](ScenarioRun& run) {
    run.addSavedValue(store, key, value);
    return StepOutcome{};
  });
}

}  // namespace

// The two hooks keep the window going across sessions: a "window" line sets the size once, and
// they make and drop the controls around each session.
VerbGroup windowVerbs() {
  return {
      .title = "Recorded play sessions",
      .steps =
          {
              {"window", "window W H", "plays as a window of W x H pixels plays, from here on",
               window},
              {"pointer", "pointer down|move|up N X Y",
               "the window's pointer N (0 the mouse, 1 and up the fingers) at pixel X Y", pointer},
              {"keydown", "keydown KEY", "a key of the window goes down, and stays", keydown},
              {"keyup", "keyup KEY", "a key of the window goes up", keyup},
              {"tick", "tick S [N]", "runs N frames of S seconds each, 0 to 1 (N 1 when not given)",
               tick},
              {"saved", "saved plain|protected KEY VALUE",
               "a value the save holds when the game starts", saved},
          },
      .sessionStarted = sessionStarted,
      .sessionEnded = sessionEnded,
  };
}

}  // namespace tervanel
