// The fight: virtual buttons held and let go, the bows' shots, and
// expectations on flying arrows, deaths, the hero's gait and the enemies'
// states.
//
// Where an expectation names an OBJECT, the word `hero` stands for the
// object of the first HeroController.

#include <optional>
#include <string>

#include "app/game_session.h"
#include "app/timeline.h"
#include "app/verbs/game_lookup.h"
#include "app/verbs/scenario_run.h"
#include "app/verbs/verb.h"
#include "engine/world/character/enemy_controller.h"
#include "engine/world/character/hero_locomotion.h"
#include "game/platform/character.h"
#include "game/platform/hero_actions.h"
#include "game/platform/horse.h"

namespace tervanel {

namespace {

constexpr std::string_view kHero = "hero";
constexpr std::string_view kArrowTag = "Arrow";

// Shared by press and release, which differ only in `down`. Like the other parsers here, it checks
// the words while the script is being parsed and returns nullopt for a bad one, whereupon
// parseScript reports line.message(). The returned step copies the name, because it runs after the
// VerbLine is gone.
std::optional<Step> button(VerbLine& line, bool down) {
  if (!line.counts(1, 1)) return std::nullopt;
  if (line.arg(0).empty()) return line.fail("a button has a name, not \"\"");
  return Step::inGame([name = line.arg(0), down](ScenarioRun&, GameSession& game) -> StepOutcome {
    // The input reports the change on the timeline itself.
    if (down) {
      game.input().SetButtonDown(name);
    } else {
      game.input().SetButtonUp(name);
    }
    return {};
  });
}

std::optional<Step> press(VerbLine& line) {
  return button(line, true);
}

std::optional<Step> release(VerbLine& line) {
  return button(line, false);
}

// One kind of bow is enough; the step ends the run only when neither is loaded. It does not check
// whether an arrow flew, which is left to an expectation such as "expect arrows flying 1".
std::optional<Step> shoot(VerbLine& line) {
  if (!line.counts(0, 0)) return std::nullopt;
  return Step::inGame([](ScenarioRun& run, GameSession& game) -> StepOutcome {
    Runtime& runtime = game.runtime();
    const Ref<BowController> bow = firstComponent<BowController>(runtime);
    const Ref<MountedBow> mounted = firstComponent<MountedBow>(runtime);
    if (!bow && !mounted)
      return StepOutcome::aborted("no BowController or MountedBow in the loaded scenes");
    // Noted before either bow is asked, so this line comes ahead of whatever the shot itself puts
    // on the timeline.
    run.timeline().note("shoot", "");
    // Each bow answers only on its turn: the hero's on foot, the horse's while riding.
    if (bow) bow->Shoot();
    if (mounted) mounted->Shoot();
    return {};
  });
}

// The number has to match exactly: with 2 expected and 3 active objects tagged Arrow, the verdict
// fails and shows 2 against 3. Only the moment at which the step runs counts.
std::optional<Step> expectArrows(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  if (line.arg(0) != "flying") return line.fail("\"" + line.arg(0) + "\" is not \"flying\"");
  const std::optional<std::size_t> count = line.times(line.arg(1));
  if (!count) return std::nullopt;
  return Step::expect([count = *count](ScenarioRun&, GameSession& game) -> Verdict {
    const std::size_t flying = game.runtime().findActiveObjectsWithTag(kArrowTag).size();
    return {flying == count, std::to_string(count), std::to_string(flying)};
  });
}

std::optional<Step> expectDead(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::string word = line.arg(0);
  // The word `hero` skips the object check, and the step tests for it first as well, so it means
  // the HeroController even if an object has that name.
  if (word != kHero && !line.object(word)) return std::nullopt;
  return Step::expect([word](ScenarioRun&, GameSession& game) -> Verdict {
    Runtime& runtime = game.runtime();
    if (word == kHero) {
      // Looked up when the step runs, not when it is parsed, because the game is only handed to a
      // running step. With no hero loaded the expectation fails rather than passing as dead.
      const Ref<HeroController> hero = firstComponent<HeroController>(runtime);
      if (!hero) return {false, "dead", noneLoaded("HeroController")};
      // The last text is worded for a failure: with 12.5 health left it reads "alive at 12.5".
      return {hero->IsDead(), "dead", "alive at " + formatNumber(hero->CurrentHealth())};
    }
    // The result holds either the component or, in `missing`, the text that says why there is
    // none.
    const Located<HealthComponent> found =
        locate<HealthComponent>(runtime, word, "HealthComponent");
    if (!found) return {false, "dead", found.missing};
    return {found.component->IsDead(), "dead",
            "alive at " + formatNumber(found.component->CurrentHealth())};
  });
}

// A misspelt gait is a fault of the script, found before anything runs, and not an expectation
// that fails later. The step compares text, so the words accepted here have to be spelled as
// gaitName() returns them; a new gait needs a place in this test, in its message and in the form
// listed in combatVerbs().
std::optional<Step> expectGait(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::string& name = line.arg(0);
  if (name != "Stand" && name != "Walk" && name != "Run" && name != "Swim" && name != "Ride") {
    return line.fail("\"" + name + "\" is not one of Stand, Walk, Run, Swim, Ride");
  }
  return Step::expect([name](ScenarioRun&, GameSession& game) -> Verdict {
    const Ref<HeroLocomotion> locomotion = firstComponent<HeroLocomotion>(game.runtime());
    if (!locomotion) return {false, name, noneLoaded("HeroLocomotion")};
    const std::string actual = gaitName(locomotion->gait());
    return {actual == name, name, actual};
  });
}

std::optional<Step> expectEnemy(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const std::string& name = line.arg(1);
  // These words are compared with what enemyStateName() returns, upper and lower case included, so
  // the two must change together.
  if (name != "Idle" && name != "Chase" && name != "Strike" && name != "Return" && name != "Dead") {
    return line.fail("\"" + name + "\" is not one of Idle, Chase, Strike, Return, Dead");
  }
  return Step::expect([path = *path, name](ScenarioRun&, GameSession& game) -> Verdict {
    const Located<EnemyController> found =
        locate<EnemyController>(game.runtime(), path, "EnemyController");
    // A missing object or component is a failed verdict with the reason as its actual value; it
    // does not abort the run as a step like `shoot` does.
    if (!found) return {false, name, found.missing};
    const std::string actual = enemyStateName(found.component->state());
    return {actual == name, name, actual};
  });
}

}  // namespace

// Each row ties a verb's word to its written form, its meaning and the function that parses it.
// The form is plain text for messages and help, so when a function accepts different words, its
// row has to be changed by hand.
VerbGroup combatVerbs() {
  return {
      .title = "Combat",
      .steps =
          {
              {"press", "press NAME", "holds a virtual button down", press},
              {"release", "release NAME", "lets a virtual button go", release},
              {"shoot", "shoot", "the bow whose turn it is shoots, if it may", shoot},
          },
      .expectations =
          {
              {"arrows", "expect arrows flying N", "N arrows (objects tagged Arrow) are in flight",
               expectArrows},
              {"dead", "expect dead OBJECT|hero", "the HealthComponent (or the hero) is dead",
               expectDead},
              {"gait", "expect gait Stand|Walk|Run|Swim|Ride", "how the hero moved this frame",
               expectGait},
              {"enemy", "expect enemy OBJECT Idle|Chase|Strike|Return|Dead",
               "the EnemyController's state", expectEnemy},
          },
  };
}

}  // namespace tervanel
