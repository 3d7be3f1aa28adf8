// Front end: a player's changes of the value controls (a dropdown's choice, a
// toggle's switch, a slider's drag) through the pointer path a tap takes, and
// expectations on the localization kit's language, the on-screen joystick's
// mode, interface rectangles, toggles and dropdowns.

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "app/timeline.h"
#include "app/verbs/game_lookup.h"
#include "app/verbs/scenario_run.h"
#include "app/verbs/verb.h"
#include "engine/interface/ui/joystick.h"
#include "game/platform/localization.h"
#include "game/platform/widgets.h"

namespace tervanel {

namespace {

// A verb function such as choose() checks the word count and reads the arguments while the script
// line is parsed, then returns a Step whose lambda holds copies of them and runs later against the
// game. A line that cannot be read gives nullopt instead of a step. At run time a step locates its
// control by path and aborts when there is none; otherwise it notes the change and passes it on,
// or notes why it was ignored. Expectations return a Verdict: whether it held, the wanted text and
// the actual text. frontendVerbs() ties the script's words to these functions.
constexpr std::uint64_t kMaxOption = 1'000'000;
// nearlyEqual() takes this as an absolute limit up to an expected size of 1 and as a relative one
// above: an expected anchor of 0.5 allows a difference of 0.0001, an expected offset of 200 allows
// 0.02.
constexpr float kRectTolerance = 1e-4f;

// Why a player's change does not reach a control at all, or nullptr. A
// shown, enabled, interactable control is reached unless a full-screen
// raycast target above it swallows the tap, which the widget reports.
template <class Control>
const char* ignoredBecause(const Located<Control>& control) {
  // The order of the tests picks the reason that is noted: a control both hidden and disabled
  // reads "hidden". The later tests dereference the component, so callers check the Located for a
  // missing one first.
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
  // The upper bound fits an int, so the cast below loses nothing. Whether the Dropdown has such an
  // option can be told only at run time, when its options are known.
  const std::optional<std::uint64_t> option = line.wholeInRange(line.arg(1), 0, kMaxOption);
  if (!option) return std::nullopt;
  const int index = static_cast<int>(*option);
  return Step::inGame([path = *path, index](ScenarioRun& run, GameSession& game) -> StepOutcome {
    const Located<Dropdown> dropdown = locate<Dropdown>(game.runtime(), path, "Dropdown");
    // A missing object or component aborts the step, while a control that the player could not
    // reach is noted as ignored and the step ends normally.
    if (!dropdown) return StepOutcome::aborted(dropdown.missing);
    const std::size_t options = dropdown.component->options.size();
    // Options count from 0, so of 3 options index 2 is the last and 3 aborts. This comes before
    // ignoredBecause(), so a bad index aborts even when the dropdown is hidden.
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
    // Noted before the choice is made, so that entries the choice itself causes come after it on
    // the timeline.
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
  // either() answers true for the first of its two words, so "on" becomes true and "off" false.
  const std::optional<bool> on = line.either(line.arg(1), "on", "off");
  if (!on) return std::nullopt;
  return Step::inGame([path = *path, on = *on](ScenarioRun& run, GameSession& game) -> StepOutcome {
    const Located<Toggle> toggle = locate<Toggle>(game.runtime(), path, "Toggle");
    if (!toggle) return StepOutcome::aborted(toggle.missing);
    const std::string what = path + (on ? " on" : " off");
    const char* ignored = ignoredBecause(toggle);
    // click() is not told the state wanted, so this comparison has to keep a toggle that is
    // already there from being clicked. It runs only when nothing else blocks the tap: a hidden
    // toggle that is already on is noted as "hidden", not as "already on".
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
        // The note shows V as the script gives it, even where the slider ends up at another value
        // because V lies outside its range.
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

std::optional<Step> expectLanguage(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<SystemLanguage> language = languageArg(line, line.arg(0));
  if (!language) return std::nullopt;
  return Step::expect([language = *language](ScenarioRun&, GameSession& game) -> Verdict {
    // The language is asked for when the expectation runs, so a change made by an earlier step
    // counts. Both sides are compared as enum values and turned into names just for the message.
    const SystemLanguage actual = LocalizationService::of(game.runtime()).currentLanguage();
    return {actual == language, std::string(systemLanguageName(language)),
            std::string(systemLanguageName(actual))};
  });
}

// Any mode other than Dynamic reads as "fixed", so a further JoystickMode would need its own word
// here and in expectJoystick().
std::string modeText(JoystickMode mode) {
  return mode == JoystickMode::Dynamic ? "dynamic" : "fixed";
}

std::optional<Step> expectJoystick(VerbLine& line) {
  if (!line.counts(1, 1)) return std::nullopt;
  const std::optional<bool> dynamic = line.either(line.arg(0), "dynamic", "fixed");
  if (!dynamic) return std::nullopt;
  const JoystickMode mode = *dynamic ? JoystickMode::Dynamic : JoystickMode::Fixed;
  return Step::expect([mode](ScenarioRun&, GameSession& game) -> Verdict {
    // A joystick on a shown object is preferred, but one on a hidden object still answers, since
    // firstComponent() falls back to it.
    const Joystick* joystick = firstComponent<Joystick>(game.runtime()).get();
    if (!joystick) return {false, modeText(mode), noneLoaded("Joystick")};
    return {joystick->mode() == mode, modeText(mode), modeText(joystick->mode())};
  });
}

std::string numbersText(const std::vector<float>& values) {
  std::string result;
  // The separator goes in only once there is text, so the numbers are parted by single spaces with
  // none at either end.
  for (float v : values) result += (result.empty() ? "" : " ") + formatNumber(v);
  return result;
}

// The numbers "expect rect" compares: anchors min x y, max x y; offsets
// left bottom right top (offsetMin x y, offsetMax x y); the anchored position.
std::vector<float> rectNumbers(const RectTransform& rect, const std::string& what) {
  if (what == "anchors")
    return {rect.anchorMin.x, rect.anchorMin.y, rect.anchorMax.x, rect.anchorMax.y};
  if (what == "offsets") {
    const glm::vec2 min = rect.offsetMin();
    const glm::vec2 max = rect.offsetMax();
    return {min.x, min.y, max.x, max.y};
  }
  // Reached for "position", since expectRect() turns away other words. The count of numbers
  // returned must match the count expectRect() asks for: 4, 4 and 2.
  return {rect.anchoredPosition.x, rect.anchoredPosition.y};
}

std::optional<Step> expectRect(VerbLine& line) {
  if (line.argCount() < 2) return line.fail("missing words");
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  // A reference into the line; the lambda's capture of `what` copies the string, so the
  // expectation does not depend on the line later.
  const std::string& what = line.arg(1);
  std::size_t count = 0;
  if (what == "anchors" || what == "offsets") {
    count = 4;
  } else if (what == "position") {
    count = 2;
  } else {
    return line.fail("\"" + what + "\" is none of anchors, offsets, position");
  }
  // The two extra words are OBJECT and the kind of numbers: "expect rect Panel position 10 20" has
  // 4 arguments, which is 2 + 2. With the count settled here, the loop below can read arg(i + 2)
  // without running past the end.
  if (line.argCount() != count + 2) {
    return line.fail(what + " takes " + std::to_string(count) + " numbers");
  }
  std::vector<float> expected;
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<float> value = line.number(line.arg(i + 2));
    if (!value) return std::nullopt;
    expected.push_back(*value);
  }
  return Step::expect([path = *path, what, expected](ScenarioRun&, GameSession& game) -> Verdict {
    const std::string wanted = what + " " + numbersText(expected);
    const Located<RectTransform> rect =
        locate<RectTransform>(game.runtime(), path, "RectTransform");
    if (!rect) return {false, wanted, rect.missing};
    const std::vector<float> actual = rectNumbers(*rect.component, what);
    bool held = true;
    // Indexing `expected` by the size of `actual` relies on both having the length that `what`
    // stands for. One number outside the tolerance makes the whole expectation fail.
    for (std::size_t i = 0; i < actual.size(); ++i) {
      held = held && nearlyEqual(actual[i], expected[i], kRectTolerance);
    }
    return {held, wanted, what + " " + numbersText(actual)};
  });
}

std::optional<Step> expectToggle(VerbLine& line) {
  if (!line.counts(2, 2)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const std::optional<bool> on = line.either(line.arg(1), "on", "off");
  if (!on) return std::nullopt;
  return Step::expect([path = *path, on = *on](ScenarioRun&, GameSession& game) -> Verdict {
    const std::string wanted = on ? "on" : "off";
    const Located<Toggle> toggle = locate<Toggle>(game.runtime(), path, "Toggle");
    if (!toggle) return {false, wanted, toggle.missing};
    // Reads the state alone: a hidden, disabled or non-interactable toggle is compared like any
    // other, unlike in the "toggle" step.
    return {toggle.component->isOn == on, wanted, toggle.component->isOn ? "on" : "off"};
  });
}

// "expect dropdown OBJECT N ["TEXT"]": the chosen option, and its text.
std::optional<Step> expectDropdown(VerbLine& line) {
  if (!line.counts(2, 3)) return std::nullopt;
  const std::optional<std::string> path = line.object(line.arg(0));
  if (!path) return std::nullopt;
  const std::optional<std::uint64_t> option = line.wholeInRange(line.arg(1), 0, kMaxOption);
  if (!option) return std::nullopt;
  std::optional<std::string> text;
  // Without a third word `text` stays empty and the label is not compared; a given but empty "" is
  // still a text to compare.
  if (line.argCount() == 3) text = line.arg(2);
  return Step::expect([path = *path, index = static_cast<int>(*option), text](
                          ScenarioRun&, GameSession& game) -> Verdict {
    const auto shown = [](int value, const std::optional<std::string>& label) {
      return std::to_string(value) + (label ? " " + quoteText(*label) : "");
    };
    const std::string wanted = shown(index, text);
    const Located<Dropdown> dropdown = locate<Dropdown>(game.runtime(), path, "Dropdown");
    if (!dropdown) return {false, wanted, dropdown.missing};
    const Dropdown& d = *dropdown.component;
    // The value may lie outside the options, so it is checked before it is used as an index; the
    // test for negatives must precede the cast to an unsigned size.
    const bool hasOption = d.value >= 0 && d.value < static_cast<int>(d.options.size());
    const std::optional<std::string> actualText =
        hasOption ? std::optional(d.options[static_cast<std::size_t>(d.value)]) : std::nullopt;
    // With options Low and High and value 1, both 1 and 1 "High" hold, while 1 "Low" fails. A
    // value of 5 there has no text, so 5 alone holds but 5 with any text fails.
    const bool held = d.value == index && (!text || actualText == text);
    // The actual label is shown only when the script asked for a text, so that both sides of the
    // message have the same form. A value without an option is then marked as such.
    return {held, wanted,
            text && !actualText ? shown(d.value, std::nullopt) + " (no such option)"
                                : shown(d.value, text ? actualText : std::nullopt)};
  });
}

}  // namespace

// The word "toggle" stands in both lists, as a step that acts and as an expectation that compares,
// with a function for each. The designated initializers must keep the order in which VerbGroup
// declares its members.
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
      .expectations =
          {
              {"language", "expect language NAME|N", "the localization kit's current language",
               expectLanguage},
              {"joystick", "expect joystick dynamic|fixed",
               "the mode of the first on-screen Joystick", expectJoystick},
              {"rect", "expect rect OBJECT anchors X0 Y0 X1 Y1|offsets L B R T|position X Y",
               "the RectTransform on OBJECT", expectRect},
              {"toggle", "expect toggle OBJECT on|off", "the Toggle on OBJECT", expectToggle},
              {"dropdown", "expect dropdown OBJECT N [\"TEXT\"]",
               "the chosen option of the Dropdown on OBJECT, and its text", expectDropdown},
          },
  };
}

}  // namespace tervanel
