// Session and time: the save folder, the seed, the network and the ad
// network's answer (choices that hold for every session of the run), loading
// scenes, quitting, and running frames.

#include <cmath>
#include <cstdint>
#include <optional>

#include "app/game_session.h"
#include "app/timeline.h"
#include "app/verbs/game_lookup.h"
#include "app/verbs/scenario_run.h"
#include "app/verbs/verb.h"

namespace tervanel {

namespace {

// Ranges that keep every step finite: a frame of a millisecond to a second of
// real time, at most ten million frames (46 hours at 60 a second) and a day
// of time in one step.
constexpr double kMinFrameTime = 0.001;
constexpr double kMaxFrameTime = 1.0;
constexpr std::uint64_t kMaxFrames = 10'000'000;
constexpr double kMaxAdvance = 86'400.0;

struct SessionChoices {
  std::optional<std::uint32_t> seed;  // none: the run's settings
  std::optional<bool> network;        // none: the device's own check
  bool grantRewards = true;
};

// The real time of one frame.
struct FrameClock {
  double seconds = 1.0 / 60.0;
};

void applyRewardAnswer(GameSession& game, bool grant) {
  game.ads().setNextOutcome(grant ? HeadlessAds::Outcome::Grant : HeadlessAds::Outcome::Decline);
}

void sessionStarted(ScenarioRun& run, GameSession& game) {
  const SessionChoices& choices = run.state<SessionChoices>();
  game.runtime().setSeed(choices.seed.value_or(run.settings().seed));
  game.setNetwork(choices.network);
  applyRewardAnswer(game, choices.grantRewards);
}

std::optional<Step> savedir(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  if (const int starts = line.gameStartedAt()) {
    return line.failExpecting(
        "the save folder can only be chosen before the game starts, and line " +
            std::to_string(starts) + " starts it",
        "savedir fresh|DIR before that line");
  }
  // A relative folder is relative to the script's folder, so that a script
  // saves to the same place wherever it is run from.
  std::optional<std::filesystem::path> folder;
  if (line.arg(0) != "fresh") folder = line.scriptFolder() / line.arg(0);
  return Step::onRun([folder](ScenarioRun& run) { return run.chooseSaveFolder(folder); });
}

std::optional<Step> seed(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  std::uint32_t value = 0;
  if (!parseWhole(line.arg(0), value)) {
    return line.fail("\"" + line.arg(0) + "\" is not a whole number from 0 to 4294967295");
  }
  return Step::onRun([value](ScenarioRun& run) {
    run.state<SessionChoices>().seed = value;
    if (GameSession* game = run.runningGame()) game->runtime().setSeed(value);
    return StepOutcome{};
  });
}

std::optional<Step> device(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<bool> online = line.either(line.arg(0), "online", "offline");
  if (!online) return std::nullopt;
  return Step::onRun([online](ScenarioRun& run) {
    run.state<SessionChoices>().network = online;
    run.timeline().note("device", *online ? "online" : "offline");
    if (GameSession* game = run.runningGame()) game->setNetwork(online);
    return StepOutcome{};
  });
}

std::optional<Step> reward(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<bool> grant = line.either(line.arg(0), "grant", "decline");
  if (!grant) return std::nullopt;
  return Step::onRun([grant = *grant](ScenarioRun& run) {
    run.state<SessionChoices>().grantRewards = grant;
    run.timeline().note("reward", grant ? "grant" : "decline");
    if (GameSession* game = run.runningGame()) applyRewardAnswer(*game, grant);
    return StepOutcome{};
  });
}

std::optional<Step> load(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<std::string> scene = line.sceneName(line.arg(0));
  if (!scene) return std::nullopt;
  return Step::inGame([scene = *scene](ScenarioRun& run, GameSession& game) -> StepOutcome {
    const std::size_t before = run.timeline().entries().size();
    game.runtime().scenes().loadScene(scene);
    const auto& entries = run.timeline().entries();
    for (std::size_t i = before; i < entries.size(); ++i) {
      if (entries[i].source == "scene" && entries[i].text == scene) return {};
    }
    return StepOutcome::aborted("the scene could not be loaded (see the error lines)");
  });
}

std::optional<Step> quit(VerbLine& line) {
  if (!line.counts(0, 0)) return std::nullopt;
  return Step::onRun([](ScenarioRun& run) {
    run.quitGame();
    return StepOutcome{};
  });
}

std::optional<Step> frametime(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<double> seconds =
      line.seconds(line.arg(0), kMinFrameTime, true, kMaxFrameTime);
  if (!seconds) return std::nullopt;
  return Step::onRun([seconds = *seconds](ScenarioRun& run) {
    run.state<FrameClock>().seconds = seconds;
    return StepOutcome{};
  });
}

StepOutcome runFrames(ScenarioRun& run, std::uint64_t count) {
  return run.runFrames(count, static_cast<float>(run.state<FrameClock>().seconds));
}

std::optional<Step> frame(VerbLine& line) {
  if (!line.counts(0, 1)) return std::nullopt;
  std::optional<std::uint64_t> count = 1;
  if (line.argCount() == 1) {
    count = line.wholeInRange(line.arg(0), 1, kMaxFrames);
  }
  if (!count) return std::nullopt;
  return Step::inGame(
      [count = *count](ScenarioRun& run, GameSession&) { return runFrames(run, count); });
}

std::optional<Step> advance(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<double> seconds = line.seconds(line.arg(0), 0.0, true, kMaxAdvance);
  if (!seconds) return std::nullopt;
  return Step::inGame([seconds = *seconds](ScenarioRun& run, GameSession&) {
    // As many whole frames as fit, rounded: at most a day of millisecond frames.
    const double count = std::round(seconds / run.state<FrameClock>().seconds);
    return runFrames(run, static_cast<std::uint64_t>(count));
  });
}

std::optional<Step> expectScene(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<std::string> scene = line.sceneName(line.arg(0));
  if (!scene) return std::nullopt;
  return Step::expect([scene = *scene](ScenarioRun&, GameSession& game) -> Verdict {
    const std::string actual = game.runtime().activeSceneName();
    return {actual == scene, quoteText(scene), actual.empty() ? "no scene" : quoteText(actual)};
  });
}

std::optional<Step> expectTimeScale(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<float> value = line.number(line.arg(0));
  if (!value) return std::nullopt;
  return Step::expect([value = *value](ScenarioRun&, GameSession& game) -> Verdict {
    const float actual = game.runtime().timeScale();
    return {nearlyEqual(actual, value, 1e-4f), formatNumber(value), formatNumber(actual)};
  });
}

}  // namespace

VerbGroup sessionVerbs() {
  return {
      .title = "Session and time",
      .steps =
          {
              {"savedir", "savedir fresh|DIR", "a fresh temporary save folder, or DIR", savedir},
              {"seed", "seed N", "the random seed", seed},
              {"device", "device online|offline", "the network, as the game sees it", device},
              {"reward", "reward grant|decline", "how the ad network answers rewarded videos",
               reward},
              {"load", "load SCENE", "loads a scene", load},
              {"quit", "quit", "ends the game in order (a later step restarts it)", quit},
              {"frametime", "frametime S", "real seconds a frame takes: 0.001 to 1 (1/60)",
               frametime},
              {"frame", "frame [N]", "runs N frames, 1 to 10000000 (1 when not given)", frame},
              {"advance", "advance S", "runs the frames of S seconds, 0 to 86400", advance},
          },
      .expectations =
          {
              {"scene", "expect scene NAME", "the active scene", expectScene},
              {"timescale", "expect timescale V", "the time scale", expectTimeScale},
          },
      .sessionStarted = sessionStarted,
  };
}

}  // namespace tervanel
