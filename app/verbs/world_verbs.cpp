// The world: placing objects and the hero, sending agents, the hero's melee
// attacks, the input axes, and expectations on positions, agents' destinations,
// playing clips and lights.
//
// Where a step or an expectation names an OBJECT, the word `hero` stands for
// the object of the first HeroController.

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>

#include "app/game_session.h"
#include "app/timeline.h"
#include "app/verbs/game_lookup.h"
#include "app/verbs/scenario_run.h"
#include "app/verbs/verb.h"
#include "engine/world/character/melee_input.h"
#include "game/platform/animation.h"
#include "game/platform/character.h"
#include "game/platform/light.h"
#include "game/platform/navigation.h"

namespace tervanel {

namespace {

// findTarget() and objectWord() test for this word before any search by name, so an object that is
// itself called `hero` cannot be reached by that bare word.
constexpr std::string_view kHero = "hero";
// Positions are compared within this distance unless the line says otherwise.
constexpr float kDefaultDistance = 0.01f;
// The help text of `expect intensity` in worldVerbs() quotes this as 0.001, so the two have to
// change together.
constexpr float kIntensityTolerance = 1e-3f;
// The melee input kind of the character kit and its two attacks.
constexpr std::string_view kMeleeKind = "MeleeInput";

// The object an OBJECT word names: `hero`, or a name or path as findObject().
struct Target {
  // Null when nothing was found. Callers test this field and read `missing` only then.
  ObjectHandle object;
  // The reason for a null `object`, ready to be shown as it is; empty when the object was found.
  std::string missing;
};
// Called from inside the steps and expectations, when they run, and not while the script line is
// read. A word can therefore name an object that does not exist yet when the script is parsed.
Target findTarget(Runtime& runtime, const std::string& word) {
  if (word == kHero) {
    const Ref<HeroController> hero = firstComponent<HeroController>(runtime);
    if (!hero) return {{}, noneLoaded("HeroController")};
    return {hero->object(), {}};
  }
  ObjectHandle object = findObject(runtime, word);
  if (!object) return {{}, missingObject(word)};
  return {object, {}};
}

// Same order and spacing as the X Y Z words of a script line, so a reported position can be
// compared with the line by eye.
std::string vectorText(glm::vec3 v) {
  return formatNumber(v.x) + " " + formatNumber(v.y) + " " + formatNumber(v.z);
}

// X Y Z from three words starting at `first`.
std::optional<glm::vec3> point(VerbLine& line, std::size_t first) {
  glm::vec3 p{0.0f};
  for (int i = 0; i < 3; ++i) {
    // The word count is not checked here: callers have passed line.counts() with at least four
    // words, which covers `first` + 2 for their `first` of 1.
    const std::optional<float> value = line.number(line.arg(first + i));
    if (!value) return std::nullopt;
    p[i] = *value;
  }
  return p;
}

// An optional last word: the distance within which two points count as equal.
std::optional<float> distanceWord(VerbLine& line, std::size_t index) {
  // With `index` 4, a line of four words gets the default 0.01, while a fifth word is read as the
  // distance.
  if (line.argCount() <= index) return kDefaultDistance;
  const std::optional<float> value = line.number(line.arg(index));
  if (!value) return std::nullopt;
  // Zero is allowed. As comparePoints() uses <=, it then asks for exactly equal coordinates.
  if (*value < 0.0f) {
    line.fail("\"" + line.arg(index) + "\" is not a distance of at least 0");
    return std::nullopt;
  }
  return value;
}

// `hero` skips line.object() because it is no object's name; findTarget() resolves it through the
// HeroController when the step runs.
std::optional<std::string> objectWord(VerbLine& line, const std::string& word) {
  if (word == kHero) return word;
  return line.object(word);
}

// Straight-line distance in all three axes, so a difference in height counts too. Expecting 1 0 2
// and finding 1 0 2.005 gives a distance of about 0.005, which holds within the default 0.01;
// finding 1 0 2.5 does not.
Verdict comparePoints(glm::vec3 actual, glm::vec3 expected, float within) {
  const bool held = glm::length(actual - expected) <= within;
  std::string expectedText = vectorText(expected);
  // A distance other than the default is added to the expected text, so that a verdict shows how
  // loosely the points were compared.
  if (within != kDefaultDistance) expectedText += " within " + formatNumber(within);
  return {held, expectedText, vectorText(actual)};
}

// The verbs below share this shape: the words are checked first, and the first bad one ends the
// function with nullopt before a step exists. The returned step captures its own copies of the
// parsed values, so it does not refer to the VerbLine when it runs later.
std::optional<Step> place(VerbLine& line) {
  if (!line.counts(4, 4)) return std::nullopt;
  const std::optional<std::string> word = objectWord(line, line.arg(0));
  if (!word) return std::nullopt;
  const std::optional<glm::vec3> at = point(line, 1);
  if (!at) return std::nullopt;
  return Step::inGame([word = *word, at = *at](ScenarioRun& run, GameSession& game) -> StepOutcome {
    const Target target = findTarget(game.runtime(), word);
    if (!target.object) return StepOutcome::aborted(target.missing);
    run.timeline().note("place", word + " " + vectorText(at));
    target.object->setWorldPosition(at);
    return {};
  });
}

// The position is kept and the rotation is replaced as a whole, so any tilt the object had is
// lost.
std::optional<Step> face(VerbLine& line) {
  if (!line.counts(4, 4)) return std::nullopt;
  const std::optional<std::string> word = objectWord(line, line.arg(0));
  if (!word) return std::nullopt;
  const std::optional<glm::vec3> towards = point(line, 1);
  if (!towards) return std::nullopt;
  return Step::inGame(
      [word = *word, towards = *towards](ScenarioRun& run, GameSession& game) -> StepOutcome {
        const Target target = findTarget(game.runtime(), word);
        if (!target.object) return StepOutcome::aborted(target.missing);
        SceneObject& object = *target.object;
        const glm::vec3 from = object.worldPosition();
        // Upright: only the horizontal direction counts.
        const glm::vec3 flat{towards.x - from.x, 0.0f, towards.z - from.z};
        // A point straight above or below gives no horizontal direction either and lands here.
        // Without this test atan2(0, 0) would yield 0 and turn the object towards +Z. The step
        // counts as done and leaves the rotation alone.
        if (glm::length(flat) < 1e-6f) {
          run.timeline().note("face", word + " ignored: the point is where it stands");
          return {};
        }
        run.timeline().note("face", word + " " + vectorText(towards));
        // The arguments are x then z because yaw is measured from +Z, the direction taken as the
        // object's front. A point along +Z gives 0, and one along +X gives atan2(1, 0), a quarter
        // turn about the Y axis that carries +Z onto +X.
        const float yaw = std::atan2(flat.x, flat.z);
        object.setWorldPose(from, glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
        return {};
      });
}

// The step ends as soon as the order is given and does not wait for arrival. An expectation on the
// position right after it sees the object wherever it is by then.
std::optional<Step> walk(VerbLine& line) {
  if (!line.counts(4, 4)) return std::nullopt;
  const std::optional<std::string> word = objectWord(line, line.arg(0));
  if (!word) return std::nullopt;
  const std::optional<glm::vec3> to = point(line, 1);
  if (!to) return std::nullopt;
  return Step::inGame([word = *word, to = *to](ScenarioRun& run, GameSession& game) -> StepOutcome {
    const Target target = findTarget(game.runtime(), word);
    if (!target.object) return StepOutcome::aborted(target.missing);
    const Ref<NavigationAgent> agent = target.object->getComponent<NavigationAgent>();
    // A missing agent aborts, since the line can have no effect at all.
    if (!agent) return StepOutcome::aborted("no NavigationAgent on " + quoteText(word));
    run.timeline().note("walk", word + " " + vectorText(to));
    // An agent that cannot move says why in the log; the run goes on.
    agent->setDestination(to);
    return {};
  });
}

std::optional<Step> attack(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<bool> weak = line.either(line.arg(0), "weak", "strong");
  // This tests whether the word was readable, not which attack it named: `strong` is a present
  // value of false and passes.
  if (!weak) return std::nullopt;
  return Step::inGame([weak = *weak](ScenarioRun& run, GameSession& game) -> StepOutcome {
    // The first component of this kind in the runtime is used. It is looked up by its kind's name
    // and not through the HeroController's object, so `attack` takes no OBJECT word.
    const ComponentHandle melee = firstComponentOfKind(game.runtime(), std::string(kMeleeKind));
    if (!melee) return StepOutcome::aborted(noneLoaded(kMeleeKind));
    // Noted before the call, so the timeline shows the attempt even when the attack is refused and
    // the step aborts.
    run.timeline().note("attack", weak ? "weak" : "strong");
    // The attack is called by its operation name, so these two strings must match the names the
    // kind registers.
    if (!game.runtime().invoke(melee, weak ? "WeakAttack" : "StrongAttack")) {
      return StepOutcome::aborted(std::string(kMeleeKind) + " did not take the attack");
    }
    return {};
  });
}

std::optional<Step> axis(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  // Used only to check the word. Which axis it was does not matter here, because the step passes
  // the word itself on as the axis name.
  const std::optional<bool> horizontal = line.either(line.arg(0), "Horizontal", "Vertical");
  if (!horizontal) return std::nullopt;
  const std::optional<float> value = line.number(line.arg(1));
  if (!value) return std::nullopt;
  // Both ends are allowed: -1 and 1 pass, 1.5 is refused while the line is read, before any step
  // runs.
  if (*value < -1.0f || *value > 1.0f) {
    return line.fail("\"" + line.arg(1) + "\" is not an axis value from -1 to 1");
  }
  return Step::inGame(
      [name = line.arg(0), value = *value](ScenarioRun&, GameSession& game) -> StepOutcome {
        // The input reports the change on the timeline itself.
        game.input().SetAxis(name, value);
        return {};
      });
}

std::optional<Step> expectPosition(VerbLine& line) {
  if (!line.counts(4, 5)) return std::nullopt;
  const std::optional<std::string> word = objectWord(line, line.arg(0));
  if (!word) return std::nullopt;
  const std::optional<glm::vec3> at = point(line, 1);
  if (!at) return std::nullopt;
  const std::optional<float> within = distanceWord(line, 4);
  if (!within) return std::nullopt;
  return Step::expect(
      [word = *word, at = *at, within = *within](ScenarioRun&, GameSession& game) -> Verdict {
        const Target target = findTarget(game.runtime(), word);
        // Unlike a step, an expectation does not abort on a missing object: it gives a verdict
        // that does not hold, with the reason in place of the actual value.
        if (!target.object) return {false, vectorText(at), target.missing};
        return comparePoints(target.object->worldPosition(), at, within);
      });
}

// Compares where the agent is headed, not where the object stands, so it can hold long before the
// object arrives.
std::optional<Step> expectDestination(VerbLine& line) {
  if (!line.counts(4, 5)) return std::nullopt;
  const std::optional<std::string> word = objectWord(line, line.arg(0));
  if (!word) return std::nullopt;
  const std::optional<glm::vec3> to = point(line, 1);
  if (!to) return std::nullopt;
  const std::optional<float> within = distanceWord(line, 4);
  if (!within) return std::nullopt;
  return Step::expect(
      [word = *word, to = *to, within = *within](ScenarioRun&, GameSession& game) -> Verdict {
        const Target target = findTarget(game.runtime(), word);
        if (!target.object) return {false, vectorText(to), target.missing};
        const Ref<NavigationAgent> agent = target.object->getComponent<NavigationAgent>();
        if (!agent) return {false, vectorText(to), "no NavigationAgent on " + quoteText(word)};
        return comparePoints(agent->destination(), to, within);
      });
}

// The clips an Animation is playing, with their weights: "run 0.4, idle 0.6".
std::string playingText(const Animation& player) {
  std::string text;
  // Clips are listed in the order of the player's own list, not by weight. Empty entries, and
  // clips without a state or not playing, are left out.
  for (const Ref<AnimationClip>& clip : player.clips) {
    if (!clip) continue;
    const AnimationState* state = player.state(clip->clipName());
    if (!state || !state->playing) continue;
    if (!text.empty()) text += ", ";
    text += state->name + " " + formatNumber(state->weight);
  }
  // The same word that `expect clip` takes for silence, so expected and actual text agree when
  // nothing plays.
  return text.empty() ? "none" : text;
}

std::optional<Step> expectClip(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> word = objectWord(line, line.arg(0));
  if (!word) return std::nullopt;
  return Step::expect(
      [word = *word, clip = line.arg(1)](ScenarioRun&, GameSession& game) -> Verdict {
        const Target target = findTarget(game.runtime(), word);
        if (!target.object) return {false, clip, target.missing};
        const Ref<Animation> player = target.object->getComponent<Animation>();
        if (!player) return {false, clip, "no Animation on " + quoteText(word)};
        // `none` is taken as a keyword, so a clip of that name cannot be asked for. Other clips
        // may play alongside the named one: during a blend of run 0.4 and idle 0.6, either name
        // can be expected. The weights are only reported, not compared.
        const bool held = clip == "none" ? !player->isPlaying() : player->IsPlaying(clip);
        return {held, clip, playingText(*player)};
      });
}

std::optional<Step> expectIntensity(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> word = objectWord(line, line.arg(0));
  if (!word) return std::nullopt;
  const std::optional<float> value = line.number(line.arg(1));
  if (!value) return std::nullopt;
  return Step::expect([word = *word, value = *value](ScenarioRun&, GameSession& game) -> Verdict {
    // Formatted up front because each of the verdicts below shows it, those for a missing object
    // or Light included.
    const std::string expected = formatNumber(value);
    const Target target = findTarget(game.runtime(), word);
    if (!target.object) return {false, expected, target.missing};
    const Ref<Light> light = target.object->getComponent<Light>();
    if (!light) return {false, expected, "no Light on " + quoteText(word)};
    // Expecting 0.8, an intensity of 0.8005 holds and 0.802 does not.
    return {nearlyEqual(light->intensity, value, kIntensityTolerance), expected,
            formatNumber(light->intensity)};
  });
}

}  // namespace

// The functions above are private to this file and are reached only through these two tables, so a
// new verb needs both its function and a row here. The usage texts repeat the word counts and
// limits the functions check, and must be kept in step with them by hand.
VerbGroup worldVerbs() {
  return {
      .title = "World",
      .steps =
          {
              {"place", "place OBJECT|hero X Y Z", "puts the object at a world position", place},
              {"face", "face OBJECT|hero X Y Z", "turns the object upright towards a point", face},
              {"walk", "walk OBJECT|hero X Y Z",
               "sends the NavigationAgent on the object to a point", walk},
              {"attack", "attack weak|strong", "a weak or strong attack of the hero's MeleeInput",
               attack},
              {"axis", "axis Horizontal|Vertical V", "sets an input axis, -1 to 1", axis},
          },
      .expectations =
          {
              {"position", "expect position OBJECT|hero X Y Z [D]",
               "the object's world position, within D (0.01 unless given)", expectPosition},
              {"destination", "expect destination OBJECT|hero X Y Z [D]",
               "the destination of the NavigationAgent on the object", expectDestination},
              {"clip", "expect clip OBJECT|hero NAME|none",
               "the Animation on the object is playing NAME, or nothing", expectClip},
              {"intensity", "expect intensity OBJECT V", "the Light on the object, within 0.001",
               expectIntensity},
          },
  };
}

}  // namespace tervanel
