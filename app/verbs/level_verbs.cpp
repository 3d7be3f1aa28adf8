// Level play: the hero's health, hits and kills, and expectations on health,
// the heads-up display, the inventory and the virtual buttons.

#include <cmath>
#include <optional>

#include "app/game_session.h"
#include "app/timeline.h"
#include "app/verbs/game_lookup.h"
#include "app/verbs/scenario_run.h"
#include "app/verbs/verb.h"
#include "engine/core/runtime/quoted_name.h"
#include "game/platform/character.h"
#include "game/platform/items.h"

namespace tervanel {

namespace {

// Script lines about the hero, health, items and buttons are parsed into steps and expectations
// that look up their target in the game when they run. Lines without an object path act on the
// first component of a kind, a shown one before a hidden one, while hit() and kill() name an
// object and share hitStep(). Steps abort when the target is missing and otherwise note themselves
// on the timeline before changing anything. Expectations report a missing target as a failed
// Verdict whose actual text says what is lacking. levelVerbs() lists the words with their
// functions.
constexpr float kHealthTolerance = 1e-3f;

// The hero is the first HeroController.
std::optional<Step> hero(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::string& change = line.arg(0);
  // Unknown words are refused while the script is read; the lambda relies on this, as its last
  // branch takes whatever is neither "damage" nor "heal" to be "health".
  if (change != "damage" && change != "heal" && change != "health") {
    return line.fail(quotedName(change) + " is none of damage, heal and health");
  }
  const std::optional<float> amount = line.amount(line.arg(1));
  if (!amount) return std::nullopt;
  return Step::inGame(
      [change, amount = *amount](ScenarioRun& run, GameSession& game) -> StepOutcome {
        // firstComponent() falls back to a hidden object, and there is no test for being shown, so
        // a hidden hero is changed too, unlike the target of hitStep().
        const Ref<HeroController> hero = firstComponent<HeroController>(game.runtime());
        if (!hero) return StepOutcome::aborted(noneLoaded("HeroController"));
        run.timeline().note("hero", change + " " + formatNumber(amount));
        if (change == "damage") {
          hero->Damage(amount);
        } else if (change == "heal") {
          hero->Heal(amount);
        } else {
          // The amount goes to ChangeHealth() as it stands, with no sum worked out here from the
          // current health.
          hero->ChangeHealth(amount);
        }
        return {};
      });
}

// A hit of `damage` on the HealthComponent on an object, or a kill (none).
Step hitStep(const std::string& path, std::optional<float> damage) {
  // An empty `damage` is what tells a kill from a hit. A damage of 0 is still a hit, since the
  // tests below ask whether the optional holds a value, not whether that value is zero.
  return Step::inGame([path, damage](ScenarioRun& run, GameSession& game) -> StepOutcome {
    const Located<HealthComponent> health =
        locate<HealthComponent>(game.runtime(), path, "HealthComponent");
    // A missing object or HealthComponent aborts before the hidden case is looked at, so a wrong
    // path is not passed over as merely "ignored".
    if (!health) return StepOutcome::aborted(health.missing);
    const char* verb = damage ? "hit" : "kill";
    std::string text = path;
    if (damage) text += " " + formatNumber(*damage);
    // A hidden object is out of play, as for taps; its components may not
    // even be loaded yet.
    if (!health.shown) {
      run.timeline().note(verb, text + " ignored: hidden");
      return {};
    }
    // The note comes before the damage or kill, so that entries caused by it follow on the
    // timeline.
    run.timeline().note(verb, text);
    if (damage) {
      health.component->Damage(*damage);
    } else {
      health.component->Kill();
    }
    return {};
  });
}

std::optional<Step> hit(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const std::optional<float> damage = line.amount(line.arg(1));
  if (!damage) return std::nullopt;
  return hitStep(*path, damage);
}

std::optional<Step> kill(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  // The empty optional makes hitStep() call Kill() and leave the number out of the note.
  return hitStep(*path, std::nullopt);
}

// The hero's health, or with OBJECT that of the HealthComponent on it.
std::optional<Step> expectHealth(VerbLine& line) {
  if (!line.counts(1, 2)) return std::nullopt;
  std::optional<std::string> path;
  if (line.argCount() == 2) {
    path = line.object(line.arg(0));
    if (!path) return std::nullopt;
  }
  // The value is the last word in both forms: "expect health 75" reads argument 0, "expect health
  // Boss 75" reads argument 1, after Boss has been taken as the path.
  const std::optional<float> value = line.number(line.arg(line.argCount() - 1));
  if (!value) return std::nullopt;
  return Step::expect([path, value = *value](ScenarioRun&, GameSession& game) -> Verdict {
    const std::string expected = formatNumber(value);
    float actual = 0.0f;
    // The path decides whose health is read. An object needs a HealthComponent, while the hero is
    // asked through its HeroController.
    if (path) {
      const Located<HealthComponent> health =
          locate<HealthComponent>(game.runtime(), *path, "HealthComponent");
      if (!health) return {false, expected, health.missing};
      actual = health.component->CurrentHealth();
    } else {
      const Ref<HeroController> hero = firstComponent<HeroController>(game.runtime());
      if (!hero) return {false, expected, noneLoaded("HeroController")};
      actual = hero->CurrentHealth();
    }
    // The tolerance is absolute whatever the size of the value: for an expected 100, an actual
    // 100.0005 holds and 100.01 does not.
    return {std::fabs(actual - value) <= kHealthTolerance, expected, formatNumber(actual)};
  });
}

std::optional<Step> expectMaxHealth(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<std::int32_t> value = line.int32(line.arg(0));
  if (!value) return std::nullopt;
  return Step::expect([value = *value](ScenarioRun&, GameSession& game) -> Verdict {
    const std::string expected = std::to_string(value);
    const Ref<HeroController> hero = firstComponent<HeroController>(game.runtime());
    if (!hero) return {false, expected, noneLoaded("HeroController")};
    // Compared as whole numbers with no tolerance, unlike the current health.
    return {hero->MaxHealth() == value, expected, std::to_string(hero->MaxHealth())};
  });
}

// The heads-up display of the first HeroInput.
std::optional<Step> expectHud(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  return Step::expect([text = line.arg(0)](ScenarioRun&, GameSession& game) -> Verdict {
    const std::string expected = quoteText(text);
    const Ref<HeroInput> input = firstComponent<HeroInput>(game.runtime());
    if (!input) return {false, expected, noneLoaded("HeroInput")};
    // The display is reached through the HeroInput, so there are two ways to lack it: no HeroInput
    // at all, or one whose hud is not set. Each has its own message, and the pointer must be
    // tested before shownText().
    const HudDisplay* hud = input->hud.get();
    if (!hud) return {false, expected, "the HeroInput has no hud"};
    return {hud->shownText() == text, expected, quoteText(hud->shownText())};
  });
}

// The first ItemManager's items.
std::optional<Step> expectItem(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::int32_t> id = line.int32(line.arg(0));
  if (!id) return std::nullopt;
  const std::optional<std::int32_t> amount = line.int32(line.arg(1));
  if (!amount) return std::nullopt;
  return Step::expect([id = *id, amount = *amount](ScenarioRun&, GameSession& game) -> Verdict {
    const std::string expected = std::to_string(amount);
    const Ref<ItemManager> items = firstComponent<ItemManager>(game.runtime());
    if (!items) return {false, expected, noneLoaded("ItemManager")};
    // The amount must match exactly; owning more than the script names fails as well.
    const int actual = items->amountOwned(id);
    return {actual == amount, expected, std::to_string(actual)};
  });
}

std::string itemText(std::optional<int> id) {
  return id ? std::to_string(*id) : std::string("none");
}

std::optional<Step> expectEquipped(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  int area = 0;
  // The text must parse as a whole number before its sign is tested, so both "helmet" and "-1" get
  // the same message.
  if (!parseWhole(line.arg(0), area) || area < 0) {
    return line.fail(quotedName(line.arg(0)) +
                     " is not an equip area (a whole number of at least 0)");
  }
  // Left empty for "none", so that the comparison below treats an empty area as an answer like any
  // other: empty equals empty, and an id differs from empty.
  std::optional<int> id;
  if (line.arg(1) != "none") {
    id = line.int32(line.arg(1));
    if (!id) return line.fail(quotedName(line.arg(1)) + " is neither an item id nor none");
  }
  return Step::expect([area, id](ScenarioRun&, GameSession& game) -> Verdict {
    const std::string expected = itemText(id);
    const Ref<ItemManager> items = firstComponent<ItemManager>(game.runtime());
    if (!items) return {false, expected, noneLoaded("ItemManager")};
    const std::optional<int> actual = items->equippedIn(area);
    return {actual == id, expected, itemText(actual)};
  });
}

std::optional<Step> expectButton(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  // An empty name is refused as the script is read, before any lookup of a button.
  if (line.arg(0).empty()) return line.fail("a button has a name, not \"\"");
  const std::optional<bool> down = line.either(line.arg(1), "down", "up");
  if (!down) return std::nullopt;
  return Step::expect(
      [button = line.arg(0), down = *down](ScenarioRun&, GameSession& game) -> Verdict {
        // The button is read from the session's input by name and not through a component, so
        // there is no missing target to report; the answer is down or up.
        const bool actual = game.input().IsButtonDown(button);
        return {actual == down, down ? "down" : "up", actual ? "down" : "up"};
      });
}

}  // namespace

// The words "health" and "hero" differ in kind: "hero health N" is a step that changes the hero,
// "expect health N" compares. The usage text beside each function must be kept in line with the
// word counts that function accepts.
VerbGroup levelVerbs() {
  return {
      .title = "Level play",
      .steps =
          {
              {"hero", "hero damage|heal|health N", "the hero loses, gains or is set to N health",
               hero},
              {"hit", "hit OBJECT N", "OBJECT's HealthComponent takes N damage", hit},
              {"kill", "kill OBJECT", "OBJECT's HealthComponent loses all health", kill},
          },
      .expectations =
          {
              {"health", "expect health [OBJECT] V", "the hero's health, or OBJECT's",
               expectHealth},
              {"maxhealth", "expect maxhealth N", "the hero's maximum health", expectMaxHealth},
              {"hud", "expect hud \"TEXT\"", "the text on the hero's display (\"\" none)",
               expectHud},
              {"item", "expect item ID N", "how many of item ID the hero owns", expectItem},
              {"equipped", "expect equipped AREA ID|none", "the item equipped in an area",
               expectEquipped},
              {"button", "expect button NAME down|up", "a virtual button", expectButton},
          },
  };
}

}  // namespace tervanel
