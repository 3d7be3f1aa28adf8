// Utility actions: keys going down, and expectations on what the game handed
// the platform: web addresses opened, the last share intent, screenshots in
// the save folder, and quit requests.

#include <cstddef>
#include <optional>
#include <string>

#include "app/game_session.h"
#include "app/timeline.h"
#include "app/verbs/game_lookup.h"
#include "app/verbs/scenario_run.h"
#include "app/verbs/verb.h"
#include "engine/device/android/recording_bridge.h"
#include "engine/interface/canvas/png_check.h"
#include "engine/device/input/keyboard_state.h"
#include "engine/core/runtime/quoted_name.h"

namespace tervanel {

namespace {

// Quit requests of the sessions that have ended.
struct EndedQuits {
  std::size_t count = 0;
};

void sessionEnded(ScenarioRun& run, GameSession& game) {
  if (game.quitRequested()) ++run.state<EndedQuits>().count;
}

std::optional<Step> key(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const auto found = line.keyName(line.arg(0));
  if (!found) return std::nullopt;
  const std::string name = *found;
  return Step::inGame([name](ScenarioRun&, GameSession& game) -> StepOutcome {
    KeyboardState::of(game.runtime()).press(game.runtime(), name);
    return {};
  });
}

// "expect url ADDRESS [N]": opened N times since the run began, or at least once.
std::optional<Step> expectUrl(VerbLine& line) {
  if (!line.counts(1, 2)) return std::nullopt;
  std::optional<std::size_t> times;
  if (line.argCount() == 2) {
    times = line.times(line.arg(1));
    if (!times) return std::nullopt;
  }
  // Counted on the timeline, so that it spans the run's sessions: no game needed.
  return Step::onRun([address = line.arg(0), times](ScenarioRun& run) -> StepOutcome {
    const std::size_t count = run.timeline().count("url", "open " + address);
    const bool held = times ? count == *times : count >= 1;
    run.record({held, times ? timesText(*times) : std::string("at least once"), timesText(count)});
    return {};
  });
}

std::string describe(const RecordingAndroidBridge::StartedActivity& started, bool withTitle) {
  const auto& intent = started.intent;
  std::string text = "action " + intent.action + " type " + intent.type + " subject " +
                     quoteText(intent.extra(RecordingAndroidBridge::kExtraSubject)) + " text " +
                     quoteText(intent.extra(RecordingAndroidBridge::kExtraText));
  if (withTitle) text += " title " + quoteText(started.chooserTitle);
  return text;
}

// "expect share subject S text T [title TITLE]": the last intent started.
std::optional<Step> expectShare(VerbLine& line) {
  if (!line.counts(4, 6)) return std::nullopt;
  if (line.arg(0) != "subject" || line.arg(2) != "text" ||
      (line.argCount() > 4 && (line.argCount() != 6 || line.arg(4) != "title"))) {
    return line.fail("the words are not in the order subject S text T [title TITLE]");
  }
  RecordingAndroidBridge::StartedActivity wanted;
  wanted.intent.action = RecordingAndroidBridge::kActionSend;
  wanted.intent.type = "text/plain";
  wanted.intent.extras = {{std::string(RecordingAndroidBridge::kExtraSubject), line.arg(1)},
                          {std::string(RecordingAndroidBridge::kExtraText), line.arg(3)}};
  const bool withTitle = line.argCount() == 6;
  if (withTitle) wanted.chooserTitle = line.arg(5);
  return Step::expect([wanted, withTitle](ScenarioRun&, GameSession& game) -> Verdict {
    const std::string expected = describe(wanted, withTitle);
    const auto& started = RecordingAndroidBridge::of(game.runtime()).started();
    if (started.empty()) return {false, expected, "no share started"};
    const std::string actual = describe(started.back(), withTitle);
    return {actual == expected, expected, actual};
  });
}

// "expect screenshot FILE W H": a PNG of that size in the save folder.
std::optional<Step> expectScreenshot(VerbLine& line) {
  if (!line.counts(3, 3)) return std::nullopt;
  const std::string& file = line.arg(0);
  if (file.empty() || file.find('/') != std::string::npos || file == "." || file == "..") {
    return line.fail(quotedName(file) + " is not a file name of the save folder");
  }
  const auto width = line.wholeInRange(line.arg(1), 1, 65535);
  if (!width) return std::nullopt;
  const auto height = line.wholeInRange(line.arg(2), 1, 65535);
  if (!height) return std::nullopt;
  return Step::expect([file, width = *width, height = *height](ScenarioRun&,
                                                               GameSession& game) -> Verdict {
    const std::string expected = "a PNG of " + std::to_string(width) + "x" + std::to_string(height);
    const PngCheck check = checkPngFile(game.saveFolder() / file);
    if (!check.ok) return {false, expected, check.error};
    const std::string actual =
        "a PNG of " + std::to_string(check.width) + "x" + std::to_string(check.height);
    return {actual == expected, expected, actual};
  });
}

// "expect quit": the game asked to quit in this run, in a session that has
// ended (as a quit request ends it) or in the running one.
std::optional<Step> expectQuit(VerbLine& line) {
  if (!line.counts(0, 0)) return std::nullopt;
  return Step::onRun([](ScenarioRun& run) -> StepOutcome {
    std::size_t count = run.state<EndedQuits>().count;
    if (GameSession* game = run.runningGame(); game && game->quitRequested()) ++count;
    run.record({count > 0, "a quit request", count > 0 ? "a quit request" : "none"});
    return {};
  });
}

}  // namespace

VerbGroup utilityVerbs() {
  return {
      .title = "Utility actions",
      .steps =
          {
              {"key", "key NAME", "a key goes down in the next frame", key},
          },
      .expectations =
          {
              {"url", "expect url ADDRESS [N]", "the game opened ADDRESS N times (at least once)",
               expectUrl},
              {"share", "expect share subject S text T [title TITLE]",
               "the last intent the game shared", expectShare},
              {"screenshot", "expect screenshot FILE W H",
               "FILE in the save folder is a PNG of W x H", expectScreenshot},
              {"quit", "expect quit", "the game asked to quit", expectQuit},
          },
      .sessionEnded = sessionEnded,
  };
}

}  // namespace tervanel
