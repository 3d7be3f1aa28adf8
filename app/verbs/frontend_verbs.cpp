// Front end: a player's changes of the value controls (a dropdown's choice, a
// toggle's switch, a slider's drag) through the pointer path a tap takes.

#include <optional>
#include <string>

#include "app/game_session.h"
#include "app/timeline.h"
#include "app/verbs/game_lookup.h"
#include "app/verbs/scenario_run.h"
#include "app/verbs/verb.h"
#include "game/platform/widgets.h"

namespace tervanel {

namespace {

constexpr std::uint64_t kMaxOption = 1'000'000;

// Why a player's change does not reach a control at all, or nullptr. A
// shown, enabled, interactable control is reached unless a full-screen
// raycast target above it swallows the tap, which the widget reports.
template <class Control>
const char* ignoredBecause(const Located<Control>& control) {
  if (!control.shown) return "hidden";
  if (!control.component->interactable) return "not interactable";
  if (!control.component->enabled()) return "disabled";
  return nullptr;
}

// "choose OBJECT N": option N of the Dropdown on OBJECT.
std::optional<Step> choose(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const std::optional<std::uint64_t> option = line.wholeInRange(line.arg(1), 0, kMaxOption);
  if (!option) return std::nullopt;
  const int index = static_cast<int>(*option);
  return Step::inGame([path = *path, index](ScenarioRun& run, GameSession& game) -> StepOutcome {
    const Located<Dropdown> dropdown = locate<Dropdown>(game.runtime(), path, "Dropdown");
    if (!dropdown) return StepOutcome::aborted(dropdown.missing);
    const std::size_t options = dropdown.component->options.size();
    if (static_cast<std::size_t>(index) >= options) {
      return StepOutcome::aborted("the Dropdown on " + quoteText(path) + " has no option " +
                                  std::to_string(index) + " (it has " + std::to_string(options) +
                                  ")");
    }
    const std::string what = path + " " + std::to_string(index);
    if (const char* ignored = ignoredBecause(dropdown)) {
      run.timeline().note("choose", what + " ignored: " + ignored);
      return {};
    }
    run.timeline().note("choose", what);
    dropdown.component->choose(index);
    return {};
  });
}

// "toggle OBJECT on|off": the player switches the Toggle on OBJECT to that
// state; a toggle already there is left alone (the player has nothing to tap).
std::optional<Step> toggle(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const std::optional<bool> on = line.either(line.arg(1), "on", "off");
  if (!on) return std::nullopt;
  return Step::inGame([path = *path, on = *on](ScenarioRun& run, GameSession& game) -> StepOutcome {
    const Located<Toggle> toggle = locate<Toggle>(game.runtime(), path, "Toggle");
    if (!toggle) return StepOutcome::aborted(toggle.missing);
    const std::string what = path + (on ? " on" : " off");
    const char* ignored = ignoredBecause(toggle);
    if (!ignored && toggle.component->isOn == on) ignored = on ? "already on" : "already off";
    if (ignored) {
      run.timeline().note("toggle", what + " ignored: " + ignored);
      return {};
    }
    run.timeline().note("toggle", what);
    toggle.component->click();
    return {};
  });
}

// "slide OBJECT V": the player drags the Slider on OBJECT to V (held to its range).
std::optional<Step> slide(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const std::optional<float> value = line.number(line.arg(1));
  if (!value) return std::nullopt;
  return Step::inGame(
      [path = *path, value = *value](ScenarioRun& run, GameSession& game) -> StepOutcome {
        const Located<Slider> slider = locate<Slider>(game.runtime(), path, "Slider");
        if (!slider) return StepOutcome::aborted(slider.missing);
        const std::string what = path + " " + formatNumber(value);
        if (const char* ignored = ignoredBecause(slider)) {
          run.timeline().note("slide", what + " ignored: " + ignored);
          return {};
        }
        run.timeline().note("slide", what);
        slider.component->drag(value);
        return {};
      });
}

}  // namespace

VerbGroup frontendVerbs() {
  return {
      .title = "Front end",
      .steps =
          {
              {"choose", "choose OBJECT N",
               "a player's choice of option N of the Dropdown on OBJECT", choose},
              {"toggle", "toggle OBJECT on|off", "a player's switch of the Toggle on OBJECT",
               toggle},
              {"slide", "slide OBJECT V", "a player's drag of the Slider on OBJECT to V", slide},
          },
  };
}

}  // namespace tervanel
