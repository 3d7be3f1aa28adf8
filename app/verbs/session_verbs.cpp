// Session and time: the save folder, the seed, the network and the ad
// network's answer (choices that hold for every session of the run), loading
// scenes, quitting, and running frames.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include <memory>

#include "app/content_check.h"
#include "app/game_session.h"
#include "app/text_file.h"
#include "app/timeline.h"
#include "app/verbs/game_lookup.h"
#include "app/verbs/scenario_run.h"
#include "app/verbs/verb.h"
#include "engine/core/runtime/quoted_name.h"
#include "engine/core/scenes/content.h"
#include "engine/core/scenes/scene_file.h"

namespace tervanel {

namespace {

// Ranges that keep every step finite: a frame of a millisecond to a second of
// real time, at most ten million frames (46 hours at 60 a second) and a day
// of time in one step.
constexpr double kMinFrameTime = 0.001;
constexpr double kMaxFrameTime = 1.0;
constexpr std::uint64_t kMaxFrames = 10'000'000;
// The advance verb is bounded by this value rather than by kMaxFrames: a day is 5,184,000 frames
// at the default 1/60, and 86,400,000 at the shortest frame time of 0.001.
constexpr double kMaxAdvance = 86'400.0;

// A scripted run's device is fixed unless the script says otherwise, so that
// a timeline never depends on the machine's locale or memory.
constexpr SystemLanguage kScriptedLanguage = SystemLanguage::English;
constexpr int kScriptedMemory = 4096;
constexpr int kMaxMemory = 16 * 1024 * 1024;  // 16 TiB in MiB
constexpr int kMaxScreenSide = 16384;

// The defaults are the device's own constants, so a script that never sets the screen still gets
// an explicit size pushed by applyDevice().
struct ScreenSize {
  int width = SystemDevice::kDefaultScreenWidth;
  int height = SystemDevice::kDefaultScreenHeight;
};

// Kept in ScenarioRun::state(), so it outlives each session: steps write it, and sessionStarted()
// copies it into every new game. Seed and network are optional because their fallback lies
// elsewhere, in the run's settings and in the device; the other fields carry a fixed default.
struct SessionChoices {
  std::optional<std::uint32_t> seed;  // none: the run's settings
  std::optional<bool> network;        // none: the device's own check
  bool grantRewards = true;
  SystemLanguage language = kScriptedLanguage;
  int memory = kScriptedMemory;
  ScreenSize screen;
};

// Pushes the whole set of device choices, not only the one that changed, so the same call serves a
// game that has just started and a running one after a device step. The network goes through the
// session, the rest through its SystemDevice.
void applyDevice(GameSession& game, const SessionChoices& choices) {
  game.setNetwork(choices.network);
  SystemDevice& device = game.device();
  device.setLanguageOverride(choices.language);
  device.setMemoryOverride(choices.memory);
  device.setScreenSize(choices.screen.width, choices.screen.height);
}

// The real time of one frame.
struct FrameClock {
  // Held as a double so that advance divides at full precision; runFrames() narrows it to float
  // only when frames are run. It is a state of its own, apart from SessionChoices, since no
  // session needs to be told of it.
  double seconds = 1.0 / 60.0;
};

// Called both at a session's start and by a reward step on a running game, so that a choice made
// before any game exists still reaches it.
void applyRewardAnswer(GameSession& game, bool grant) {
  game.ads().setNextOutcome(grant ? HeadlessAds::Outcome::Grant : HeadlessAds::Outcome::Decline);
}

// The hook named in sessionVerbs(): choices made while no game was running take effect here. The
// seed is applied again for each session, so after "seed 7" and "quit", the next game starts from
// 7 once more; without a seed step it starts from the run's settings.
void sessionStarted(ScenarioRun& run, GameSession& game) {
  const SessionChoices& choices = run.state<SessionChoices>();
  game.runtime().setSeed(choices.seed.value_or(run.settings().seed));
  applyDevice(game, choices);
  applyRewardAnswer(game, choices.grantRewards);
}

// As in the other verbs here, the words are checked while the line is read, and only the lambda
// acts on the run. Lambdas capture copies of the parsed values, never the VerbLine itself, because
// they run later.
std::optional<Step> savedir(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  // Zero means that no earlier line starts the game; otherwise this is the number of the line that
  // does, which the message quotes.
  if (const int starts = line.gameStartedAt()) {
    return line.failExpecting(
        "the save folder can only be chosen before the game starts, and line " +
            std::to_string(starts) + " starts it",
        "savedir fresh|DIR before that line");
  }
  // A relative folder is relative to the script's folder, so that a script
  // saves to the same place wherever it is run from.
  std::optional<std::filesystem::path> folder;
  // "fresh" leaves the folder empty, which chooseSaveFolder() takes as a request for a temporary
  // one; a real folder of that name can be given as "./fresh". Joining with / keeps an absolute
  // DIR as it is, since an absolute right side replaces the left.
  if (line.arg(0) != "fresh") folder = line.scriptFolder() / line.arg(0);
  return Step::onRun([folder](ScenarioRun& run) { return run.chooseSaveFolder(folder); });
}

std::optional<Step> seed(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  std::uint32_t value = 0;
  if (!parseWhole(line.arg(0), value)) {
    return line.fail(quotedName(line.arg(0)) + " is not a whole number from 0 to 4294967295");
  }
  // The seed is stored for later sessions and also given to the game already running.
  // runningGame() is used instead of game() so that choosing a seed does not itself start a
  // session.
  return Step::onRun([value](ScenarioRun& run) {
    run.state<SessionChoices>().seed = value;
    if (GameSession* game = run.runningGame()) game->runtime().setSeed(value);
    return StepOutcome{};
  });
}

// A choice of the device for every session of the run from this step on,
// noted on the timeline as "device WHAT VALUE".
template <typename Change>
Step deviceStep(std::string note, Change change) {
  // The order matters: the change must be in the stored choices before applyDevice() reads them.
  // The lambda is not mutable, so the captured change is called as const and has to allow that, as
  // a plain lambda does.
  return Step::onRun([note = std::move(note), change](ScenarioRun& run) {
    SessionChoices& choices = run.state<SessionChoices>();
    change(choices);
    run.timeline().note("device", note);
    if (GameSession* game = run.runningGame()) applyDevice(*game, choices);
    return StepOutcome{};
  });
}

// Each branch checks its own word count, because the forms differ: one word for online, two for
// language or memory, three for screen. The empty case comes first, as arg(0) is read right after
// it.
std::optional<Step> device(VerbLine& line) {
  if (line.argCount() == 0) return line.fail("missing what to set");
  const std::string& what = line.arg(0);
  if (what == "online" || what == "offline") {
    if (!line.counts(1, 1)) return std::nullopt;
    const bool online = what == "online";
    // Assigning a bool fills the optional, so from this step on the choice replaces the device's
    // own check. No form of the verb empties it again.
    return deviceStep(what, [online](SessionChoices& c) { c.network = online; });
  }
  if (what == "language") {
    if (!line.counts(2, 2)) return std::nullopt;
    const std::optional<SystemLanguage> language = languageArg(line, line.arg(1));
    if (!language) return std::nullopt;
    // The note is written from the parsed value, not from the script's word, so the timeline shows
    // the language's own name.
    return deviceStep("language " + std::string(systemLanguageName(*language)),
                      [language = *language](SessionChoices& c) { c.language = language; });
  }
  if (what == "memory") {
    if (!line.counts(2, 2)) return std::nullopt;
    const auto megabytes = line.wholeInRange(line.arg(1), 0, kMaxMemory);
    if (!megabytes) return std::nullopt;
    // The cast cannot lose anything: kMaxMemory is 16,777,216, well within an int. The screen
    // sides below are bounded in the same way.
    const int mb = static_cast<int>(*megabytes);
    return deviceStep("memory " + std::to_string(mb), [mb](SessionChoices& c) { c.memory = mb; });
  }
  if (what == "screen") {
    if (!line.counts(3, 3)) return std::nullopt;
    const auto width = line.wholeInRange(line.arg(1), 1, kMaxScreenSide);
    if (!width) return std::nullopt;
    const auto height = line.wholeInRange(line.arg(2), 1, kMaxScreenSide);
    if (!height) return std::nullopt;
    const ScreenSize size{static_cast<int>(*width), static_cast<int>(*height)};
    return deviceStep("screen " + std::to_string(size.width) + "x" + std::to_string(size.height),
                      [size](SessionChoices& c) { c.screen = size; });
  }
  return line.fail(quotedName(what) + " is not something of the device to set");
}

// Before the game starts, this step only stores the flag and notes it; sessionStarted() then
// passes it on. With a game running, the answer changes at once.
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

// A scene file of the script's own: "FILE.json", relative to the script's
// folder and inside it. Read, parsed and checked as the script is; the scene
// takes the file's name without ".json".
std::optional<Step> loadFixture(VerbLine& line) {
  const std::string& word = line.arg(0);
  const std::filesystem::path relative(word);
  // Folds dots as text, without touching the disk: "a/../b.json" becomes "b.json". A relative path
  // keeps ".." only at its front after this, which is why testing the first element below is
  // enough.
  const std::filesystem::path normal = relative.lexically_normal();
  // The root tests matter on Windows, where "C:b.json" has a root name and "\b.json" a root
  // directory though neither is absolute; both would override part of the script's folder when
  // joined to it.
  if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
    return line.fail("\"" + word + "\" is an absolute path; a scene file is named from the "
                     "script's folder");
  }
  if (normal.empty() || *normal.begin() == "..") {
    return line.fail("\"" + word + "\" leaves the script's folder");
  }
  // Only the last extension and the folders are dropped: "rooms/hall.json" becomes "hall". Files
  // of the same name in different folders therefore share one scene name.
  const std::string name = normal.stem().string();
  if (!ContentLibrary::isValidName(name)) {
    return line.fail("\"" + word +
                     "\" is not a usable scene name (letters, digits, _ and - before .json)");
  }
  const std::filesystem::path file = line.scriptFolder() / normal;
  // A link inside the folder must not lead out of it either.
  std::error_code folderFault;
  std::error_code targetFault;
  // Both paths are made absolute and have their links resolved in the same way, so a relative
  // script folder, or a link in its own path, does not spoil the comparison. The weak form also
  // accepts a file that does not exist, which readTextFile() then reports.
  const std::filesystem::path folder = std::filesystem::weakly_canonical(
      std::filesystem::absolute(line.scriptFolder(), folderFault), folderFault);
  const std::filesystem::path target = std::filesystem::weakly_canonical(
      std::filesystem::absolute(file, targetFault), targetFault);
  // Compares whole path elements: the target is inside when the folder's elements run out before
  // any differs. For the folder /s/a, /s/a/b.json is inside, while /s/ab/b.json differs at "ab",
  // where a comparison of the text would have matched.
  const bool inside = std::mismatch(folder.begin(), folder.end(), target.begin(), target.end())
                          .first == folder.end();
  if (!folderFault && !targetFault && !inside) {
    return line.fail("\"" + word + "\" leads out of the script's folder, to " + target.string());
  }
  std::string text;
  std::string why;
  if (!readTextFile(file, text, &why)) {
    return line.fail("the scene file " + file.string() + " cannot be read: " + why);
  }
  std::vector<std::string> faults;
  std::optional<SceneDescription> parsed =
      parseSceneFile(file.string(), text, line.context().registry, faults);
  // The content check replaces the list only when parsing gave a scene; otherwise the parser's
  // faults stay for the message. Dereferencing parsed further down relies on the parser leaving at
  // least one fault whenever it returns no scene.
  if (parsed) faults = checkFixtureScene(*parsed, line.context().content);
  if (!faults.empty()) {
    std::string all;
    for (const std::string& fault : faults) all += (all.empty() ? "" : "; ") + fault;
    return line.fail("the scene file is faulty: " + all);
  }
  // Shared and const, so that copies of the step's lambda all refer to one description instead of
  // each copying the scene.
  auto description = std::make_shared<const SceneDescription>(std::move(*parsed));
  // Reported while the script is being read, and only once the file has passed its checks, so
  // lines that follow can be checked with the name known.
  line.fixtureSceneLoaded(name);
  return Step::inGame([name, description](ScenarioRun&, GameSession& game) -> StepOutcome {
    game.runtime().activateScene(name, *description);
    return {};
  });
}

std::optional<Step> load(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  // The ending alone decides, and its case counts: a word ending in ".json" is never looked up
  // among the content's scenes.
  if (line.arg(0).ends_with(".json")) return loadFixture(line);
  const std::optional<std::string> scene = line.sceneName(line.arg(0));
  if (!scene) return std::nullopt;
  return Step::inGame([scene = *scene](ScenarioRun& run, GameSession& game) -> StepOutcome {
    // Success is judged by the timeline: a load that worked adds a "scene" entry with this name.
    // Comparing counts, not mere presence, also covers loading a scene a second time, where the
    // count must go from 1 to 2.
    const std::size_t before = run.timeline().count("scene", scene);
    game.runtime().scenes().loadScene(scene);
    if (run.timeline().count("scene", scene) > before) return {};
    // The content's own fault gives the most exact reason. When it has none, the message can only
    // point to the errors already reported.
    if (const std::string why = game.runtime().content().sceneFault(scene); !why.empty()) {
      return StepOutcome::aborted("the scene could not be loaded: " + why);
    }
    return StepOutcome::aborted("the scene could not be loaded (see the error lines)");
  });
}

std::optional<Step> quit(VerbLine& line) {
  if (!line.counts(0, 0)) return std::nullopt;
  // Built with onRun, not inGame, because ending the game is no reason to have one started.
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
  // The lower limit checked above keeps this value over zero, which advance needs since it divides
  // by it.
  return Step::onRun([seconds = *seconds](ScenarioRun& run) {
    run.state<FrameClock>().seconds = seconds;
    return StepOutcome{};
  });
}

// The one path by which frame, advance and drag run frames. The frame time is read when the step
// runs, so a frametime step affects the steps after it and none before.
StepOutcome runFrames(ScenarioRun& run, std::uint64_t count) {
  return run.runFrames(count, static_cast<float>(run.state<FrameClock>().seconds));
}

std::optional<Step> frame(VerbLine& line) {
  if (!line.counts(0, 1)) return std::nullopt;
  // Starts at 1 for a bare "frame". It is an optional so that a refused number can replace the
  // default with nothing and be caught by the single test below.
  std::optional<std::uint64_t> count = 1;
  if (line.argCount() == 1) {
    count = line.wholeInRange(line.arg(0), 1, kMaxFrames);
  }
  if (!count) return std::nullopt;
  return Step::inGame(
      [count = *count](ScenarioRun& run, GameSession&) { return runFrames(run, count); });
}

// The count is rounded to the nearest frame, so the time run may differ from S. At 1/60, "advance
// 0.5" runs 30 frames and "advance 0.004" none (0.24 rounds to 0); at a frame time of 0.3,
// "advance 1" runs 3 frames, or 0.9 seconds.
std::optional<Step> advance(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<double> seconds = line.seconds(line.arg(0), 0.0, true, kMaxAdvance);
  if (!seconds) return std::nullopt;
  return Step::inGame([seconds = *seconds](ScenarioRun& run, GameSession&) {
    // As many whole frames as fit, rounded: at most a day of millisecond frames.
    const double count = std::round(seconds / run.state<FrameClock>().seconds);
    // The cast cuts off any fraction, so it relies on the rounding before it: a quotient that
    // lands just under 30 would otherwise lose a frame.
    return runFrames(run, static_cast<std::uint64_t>(count));
  });
}

std::optional<Step> expectScene(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<std::string> scene = line.loadedSceneName(line.arg(0));
  if (!scene) return std::nullopt;
  return Step::expect([scene = *scene](ScenarioRun&, GameSession& game) -> Verdict {
    const std::string actual = game.runtime().activeSceneName();
    // A verdict holds the result, the expected text and the actual text, in that order. "no scene"
    // stands without quotes so that it cannot be read as the name of a scene.
    return {actual == scene, quoteText(scene), actual.empty() ? "no scene" : quoteText(actual)};
  });
}

std::optional<Step> expectTimeScale(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<float> value = line.number(line.arg(0));
  if (!value) return std::nullopt;
  return Step::expect([value = *value](ScenarioRun&, GameSession& game) -> Verdict {
    const float actual = game.runtime().timeScale();
    // A tolerance is needed because decimals such as 0.1 have no exact float, and the game may
    // have computed its scale.
    return {nearlyEqual(actual, value, 1e-4f), formatNumber(value), formatNumber(actual)};
  });
}

}  // namespace

// Lets other verb groups, such as drag, run frames at the script's frame time without seeing
// FrameClock, which is local to this file.
StepOutcome runScriptFrames(ScenarioRun& run, std::uint64_t count) {
  return runFrames(run, count);
}

// The limits and defaults in these texts are written out by hand, so a change to kMinFrameTime,
// kMaxFrameTime, kMaxFrames, kMaxAdvance or FrameClock's default has to be repeated here.
VerbGroup sessionVerbs() {
  return {
      .title = "Session and time",
      .steps =
          {
              {"savedir", "savedir fresh|DIR", "a fresh temporary save folder, or DIR", savedir},
              {"seed", "seed N", "the random seed", seed},
              {"device", "device online|offline|language L|memory MB|screen W H",
               "the network, language, memory or screen size, as the game sees them", device},
              {"reward", "reward grant|decline", "how the ad network answers rewarded videos",
               reward},
              {"load", "load SCENE|FILE.json",
               "loads a scene of the content, or a scene file beside the script", load},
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
