// Riding and swimming: getting on and off the horse, going into and out of
// the water, footsteps, and expectations on the class-wide flags, animator
// rebinds, footstep effects and leave-water effects.
//
// The horse is the first HorseMount (its swimming, the first HorseSwimState);
// the hero's swimming is the first SwimmingAction and its footsteps the first
// FootstepEffects.

#include <optional>

#include "app/game_session.h"
#include "app/timeline.h"
#include "app/verbs/game_lookup.h"
#include "app/verbs/scenario_run.h"
#include "app/verbs/verb.h"
#include "engine/world/character/hero_actions.h"
#include "engine/world/horse/horse.h"
#include "game/platform/animator.h"
#include "game/platform/hero_actions.h"
#include "game/platform/riding.h"

namespace tervanel {

namespace {

// More steps than a scenario needs would only overflow the counters.
constexpr int kMaxFootsteps = 10000;

// Serves both verbs, with mount telling which one. The horse is looked up when the step runs, not
// when the line is parsed, so it may be loaded by an earlier step.
Step mountStep(bool mount) {
  return Step::inGame([mount](ScenarioRun& run, GameSession& game) -> StepOutcome {
    const Ref<HorseMount> horse = firstComponent<HorseMount>(game.runtime());
    // With no horse the step aborts, unlike a mount or dismount that changes nothing, which is
    // noted and lets the scenario go on.
    if (!horse) return StepOutcome::aborted(noneLoaded("HorseMount"));
    // The verb names the timeline entry, and the same name is used whether the call is made or
    // ignored.
    const char* verb = mount ? "mount" : "dismount";
    // Mounting twice, or dismounting on foot, does nothing: say so.
    if (horse->mounted() == mount) {
      run.timeline().note(verb, mount ? "ignored: already mounted" : "ignored: not mounted");
      return {};
    }
    // Noted before the call, so whatever mounting or dismounting itself adds to the timeline comes
    // after the verb that caused it.
    run.timeline().note(verb, {});
    if (mount) {
      horse->Mount();
    } else {
      horse->Dismount();
    }
    return {};
  });
}

std::optional<Step> mount(VerbLine& line) {
  if (!line.counts(0, 0)) return std::nullopt;
  return mountStep(true);
}

std::optional<Step> dismount(VerbLine& line) {
  if (!line.counts(0, 0)) return std::nullopt;
  return mountStep(false);
}

// Both words are checked while parsing, so a misspelt one is refused before any step runs. The
// direction comes first, then who: "water enter horse" gives enter true and hero false.
std::optional<Step> water(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<bool> enter = line.either(line.arg(0), "enter", "leave");
  if (!enter) return std::nullopt;
  const std::optional<bool> hero = line.either(line.arg(1), "hero", "horse");
  if (!hero) return std::nullopt;
  return Step::inGame([enter = *enter, hero = *hero](ScenarioRun& run,
                                                     GameSession& game) -> StepOutcome {
    // Built from the parsed choices, for example "enter hero", and shared by the notes of all the
    // branches below.
    const std::string text = std::string(enter ? "enter " : "leave ") + (hero ? "hero" : "horse");
    if (!hero) {
      // The horse's branch asks for no current state: each call is passed on and noted plainly, so
      // the "ignored" notes are the hero's alone.
      const Ref<HorseSwimState> horse = firstComponent<HorseSwimState>(game.runtime());
      if (!horse) return StepOutcome::aborted(noneLoaded("HorseSwimState"));
      run.timeline().note("water", text);
      if (enter) {
        horse->EnterWater();
      } else {
        horse->LeaveWater();
      }
      return {};
    }
    const Ref<SwimmingAction> swimmer = firstComponent<SwimmingAction>(game.runtime());
    if (!swimmer) return StepOutcome::aborted(noneLoaded("SwimmingAction"));
    // A second enter, or a leave on dry land, does nothing: say so.
    if (swimmer->inWater() == enter) {
      run.timeline().note("water",
                          text + (enter ? " ignored: already in water" : " ignored: not in water"));
      return {};
    }
    run.timeline().note("water", text);
    if (enter) {
      swimmer->EnterWater();
    } else {
      swimmer->LeaveWater();
    }
    return {};
  });
}

std::optional<Step> footstep(VerbLine& line) {
  if (!line.counts(0, 1)) return std::nullopt;
  // The default of 1 stands when no number is given. A number outside 1 to kMaxFootsteps replaces
  // it with an empty optional, and the next check then refuses the line.
  std::optional<std::uint64_t> count = 1;
  if (line.argCount() == 1) count = line.wholeInRange(line.arg(0), 1, kMaxFootsteps);
  if (!count) return std::nullopt;
  // The range check above keeps the count small enough to fit an int, so the cast loses nothing.
  return Step::inGame(
      [count = static_cast<int>(*count)](ScenarioRun& run, GameSession& game) -> StepOutcome {
        const Ref<FootstepEffects> feet = firstComponent<FootstepEffects>(game.runtime());
        if (!feet) return StepOutcome::aborted(noneLoaded("FootstepEffects"));
        // A single step is noted with no detail; "footstep 3" is noted with "3".
        run.timeline().note("footstep", count == 1 ? "" : std::to_string(count));
        // All N steps are taken back to back within this one scenario step; the loop runs no frame
        // between them.
        for (int i = 0; i < count; ++i) feet->Step();
        return {};
      });
}

// Reads the flags shared across the runtime rather than a component, so it needs no horse or
// swimmer to be loaded, and it can be used to compare the flags with what the components did.
std::optional<Step> expectFlag(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<bool> mount = line.either(line.arg(0), "mount", "swimming");
  if (!mount) return std::nullopt;
  const std::optional<bool> value = line.truth(line.arg(1));
  if (!value) return std::nullopt;
  return Step::expect([mount = *mount, value = *value](ScenarioRun&, GameSession& game) -> Verdict {
    const WeaponFlags& flags = game.runtime().shared<WeaponFlags>();
    // mount only picks which flag is read; value is what that flag must be. "expect flag swimming
    // false" gives mount false and value false.
    const bool actual = mount ? flags.Mount : flags.Swimmming;
    return {actual == value, truthText(value), truthText(actual)};
  });
}

// The object's path and the count are settled while parsing, but the Animator is located only when
// the step runs, so the object need not exist before then.
std::optional<Step> expectRebinds(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const std::optional<std::size_t> count = line.times(line.arg(1));
  if (!count) return std::nullopt;
  return Step::expect([path = *path, count = *count](ScenarioRun&, GameSession& game) -> Verdict {
    const Located<Animator> animator = locate<Animator>(game.runtime(), path, "Animator");
    // A missing Animator fails the expectation even when N is 0, with the reason shown as the
    // actual value. It is a failed verdict, not an aborted step.
    if (!animator) return {false, timesText(count), animator.missing};
    const auto actual = static_cast<std::size_t>(animator.component->rebinds());
    return {actual == count, timesText(count), timesText(actual)};
  });
}

// Played and skipped steps are counted apart, and one line checks one of them. With 3 played and 2
// skipped, "played 3" and "skipped 2" both hold, while "played 5" fails.
std::optional<Step> expectFootsteps(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<bool> played = line.either(line.arg(0), "played", "skipped");
  if (!played) return std::nullopt;
  const std::optional<std::size_t> count = line.times(line.arg(1));
  if (!count) return std::nullopt;
  return Step::expect(
      [played = *played, count = *count](ScenarioRun&, GameSession& game) -> Verdict {
        const std::string expected = std::to_string(count);
        const Ref<FootstepEffects> feet = firstComponent<FootstepEffects>(game.runtime());
        // Having no component is not the same as having counted none: "expect footsteps played 0"
        // fails here and names what was not loaded.
        if (!feet) return {false, expected, noneLoaded("FootstepEffects")};
        const auto actual =
            static_cast<std::size_t>(played ? feet->stepsPlayed() : feet->stepsSkipped());
        return {actual == count, expected, std::to_string(actual)};
      });
}

// Checks how many leave-water effects the swimmer has counted, not whether the hero is out of the
// water now; "expect flag swimming" reads the flag for that.
std::optional<Step> expectLeaveWater(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<std::size_t> count = line.times(line.arg(0));
  if (!count) return std::nullopt;
  return Step::expect([count = *count](ScenarioRun&, GameSession& game) -> Verdict {
    const std::string expected = std::to_string(count);
    const Ref<SwimmingAction> swimmer = firstComponent<SwimmingAction>(game.runtime());
    if (!swimmer) return {false, expected, noneLoaded("SwimmingAction")};
    const auto actual = static_cast<std::size_t>(swimmer->leaveWaterEffects());
    return {actual == count, expected, std::to_string(actual)};
  });
}

}  // namespace

// The group has no sessionEnded hook, so nothing is carried over from an ended session: these
// expectations read what the running session's objects hold at that moment.
VerbGroup ridingVerbs() {
  return {
      .title = "Riding and swimming",
      .steps =
          {
              {"mount", "mount", "the first HorseMount mounts (raising onMount)", mount},
              {"dismount", "dismount", "the first HorseMount dismounts (raising onDismount)",
               dismount},
              {"water", "water enter|leave hero|horse",
               "the hero or the horse goes into or out of water", water},
              {"footstep", "footstep [N]", "N steps of the first FootstepEffects (default 1)",
               footstep},
          },
      .expectations =
          {
              {"flag", "expect flag mount|swimming true|false",
               "the class-wide riding or swimming flag", expectFlag},
              {"rebinds", "expect rebinds OBJECT N", "how often the Animator on OBJECT was rebound",
               expectRebinds},
              {"footsteps", "expect footsteps played|skipped N", "the first FootstepEffects' steps",
               expectFootsteps},
              {"leavewater", "expect leavewater N",
               "the first SwimmingAction's leave-water effects", expectLeaveWater},
          },
  };
}

}  // namespace tervanel
