/*
 * Turns one expectation of a script into a verdict: whether it held, plus the expected and actual
 * values as text for a message. `judge` visits the expectation with a short-lived Judge, whose
 * matching overload reads the live session, the timeline or the totals of ended sessions. An
 * object or component that cannot be found gives a failed verdict that says what was absent, not
 * an exception. Counts that span a whole run add the running session to EndedSessions, so `add`
 * has to be called for a session when it ends, while it can still be read.
 */
#include "app/expectation.h"

#include <cmath>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "app/game_session.h"
#include "app/line_tokens.h"
#include "app/project_layers.h"
#include "app/timeline.h"
#include "game/platform/animator.h"
#include "game/platform/character.h"
#include "game/platform/hero_actions.h"
#include "game/platform/items.h"
#include "game/platform/registry.h"
#include "game/platform/riding.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"

namespace tervanel {

namespace {

// Only this tolerance goes through `near`, where it grows with the expected value; the three below
// are used as absolute differences.
constexpr float kFieldTolerance = 1e-4f;
constexpr float kAlphaTolerance = 1e-3f;
constexpr float kScaleTolerance = 1e-3f;
constexpr float kHealthTolerance = 1e-3f;

// The tolerance is absolute up to a magnitude of 1 and relative above it. With 1e-4, an expected
// 0.5 allows a difference of 0.0001 and an expected 200 allows 0.02. A NaN `actual` never passes,
// because the comparison with it is false.
bool near(float actual, float expected, float tolerance) {
  return std::fabs(actual - expected) <= tolerance * std::max(1.0f, std::fabs(expected));
}

std::string truthText(bool value) {
  return value ? "true" : "false";
}

// Joins the numbers with single spaces; an empty list gives an empty string.
std::string numbersText(const std::vector<float>& values) {
  std::string result;
  for (float v : values) result += (result.empty() ? "" : " ") + formatNumber(v);
  return result;
}

// A value that is no vector gives an empty list, which the size comparison in the field check then
// tells apart from a list with numbers in it.
std::vector<float> numbersOf(const FieldValue& value) {
  if (const auto* v2 = std::get_if<glm::vec2>(&value)) return {v2->x, v2->y};
  if (const auto* v3 = std::get_if<glm::vec3>(&value)) return {v3->x, v3->y, v3->z};
  if (const auto* v4 = std::get_if<glm::vec4>(&value)) return {v4->x, v4->y, v4->z, v4->w};
  return {};
}

std::string missingObject(const std::string& path) {
  return "no object " + quoteText(path) + " in the loaded scenes";
}

std::string timesText(std::size_t count) {
  return std::to_string(count) + " times";
}

// A name that was never counted is 0. The lookup uses `find` because the map is const, and the
// map's transparent `std::less<>` lets a string_view be looked up without building a string.
std::size_t countOf(const std::map<std::string, std::size_t, std::less<>>& counts,
                    std::string_view name) {
  const auto it = counts.find(name);
  return it == counts.end() ? 0 : it->second;
}

// The visitor for Expectation: `std::visit` picks the overload by the alternative held, so a new
// kind of expectation needs an overload here to compile. It keeps only references and must not
// outlive the session, timeline or totals it was built from.
class Judge {
 public:
  Judge(GameSession& session, const Timeline& timeline, const EndedSessions& ended)
      : runtime_(session.runtime()), session_(session), timeline_(timeline), ended_(ended) {}

  Verdict operator()(const ExpectScene& e) const {
    const std::string actual = runtime_.activeSceneName();
    // The text "no scene" stands without quotes, so it cannot be mistaken for a scene of that
    // name.
    return {actual == e.scene, quoteText(e.scene), actual.empty() ? "no scene" : quoteText(actual)};
  }

  Verdict operator()(const ExpectStored& e) const {
    // Every store kind other than Plain is read from the secure store.
    const std::int32_t actual =
        e.store == StoreKind::Plain ? session_.plain().get(e.key) : session_.secure().get(e.key);
    return {actual == e.value, std::to_string(e.value), std::to_string(actual)};
  }

  Verdict operator()(const ExpectObject& e) const {
    ObjectState actual = ObjectState::Absent;
    // The active lookup has to come first: an object that only the wider lookup finds is taken to
    // be inactive, and one that neither finds is Absent.
    if (runtime_.findActiveObject(e.object)) {
      actual = ObjectState::Active;
    } else if (runtime_.findObjectAnywhere(e.object)) {
      actual = ObjectState::Inactive;
    }
    return {actual == e.state, objectStateName(e.state), objectStateName(actual)};
  }

  Verdict operator()(const ExpectText& e) const {
    // The expected text is filled in at once, so that the early returns can reuse it and differ
    // only in the reason they give as the actual value.
    Verdict verdict{false, quoteText(e.text), {}};
    const ObjectHandle object = find(e.object);
    if (!object) return {false, verdict.expected, missingObject(e.object)};
    const Ref<Text> text = object->getComponent<Text>();
    if (!text) return {false, verdict.expected, "no Text on " + quoteText(e.object)};
    verdict.held = text->text == e.text;
    verdict.actual = quoteText(text->text);
    return verdict;
  }

  Verdict operator()(const ExpectLog& e) const {
    // Debug and error lines count together: two debug lines and one error line with this text make
    // 3.
    const std::size_t count = timeline_.count("debug", e.line) + timeline_.count("error", e.line);
    // Without `exactly` one occurrence is enough. With it the counts must be equal, so `exactly` 0
    // holds only if the line was never logged.
    const bool held = e.exactly ? count == *e.exactly : count > 0;
    const std::string expected =
        e.exactly ? std::to_string(*e.exactly) + " times" : std::string("at least once");
    return {held, expected, std::to_string(count) + " times"};
  }

  Verdict operator()(const ExpectTimeScale& e) const {
    const float actual = runtime_.timeScale();
    return {near(actual, e.value, kFieldTolerance), formatNumber(e.value), formatNumber(actual)};
  }

  Verdict operator()(const ExpectField& e) const {
    Verdict verdict{false, expectedText(e.value), {}};
    ComponentHandle handle = runtime_.findFirstComponentByKindName(e.kind->name, false);
    // The wider lookup runs only when the first finds nothing, so a component found by the first
    // one takes precedence.
    if (!handle) handle = runtime_.findFirstComponentByKindName(e.kind->name, true);
    const Component* component = handle.get();
    if (!component)
      return {false, verdict.expected, "no " + e.kind->name + " in the loaded scenes"};
    // The alternative held by `e.value` selects the branch below, and the value read must hold the
    // matching type: `std::get` throws `std::bad_variant_access` otherwise.
    const FieldValue value = e.field->read(*component);
    if (const bool* expected = std::get_if<bool>(&e.value)) {
      const bool actual = std::get<bool>(value);
      return {actual == *expected, verdict.expected, truthText(actual)};
    }
    if (const int* expected = std::get_if<int>(&e.value)) {
      const int actual = std::get<int>(value);
      return {actual == *expected, verdict.expected, std::to_string(actual)};
    }
    if (const float* expected = std::get_if<float>(&e.value)) {
      const float actual = std::get<float>(value);
      // Floats are compared with a tolerance, while the bool, int and string branches need exact
      // equality.
      return {near(actual, *expected, kFieldTolerance), verdict.expected, formatNumber(actual)};
    }
    if (const std::string* expected = std::get_if<std::string>(&e.value)) {
      const std::string& actual = std::get<std::string>(value);
      return {actual == *expected, verdict.expected, quoteText(actual)};
    }
    // What remains is a list of numbers, used for vector fields.
    const std::vector<float>& expected = std::get<std::vector<float>>(e.value);
    const std::vector<float> actual = numbersOf(value);
    // Comparing the sizes first also guards `expected[i]` in the loop. A vec3 against two numbers
    // gives 3 and 2, so `held` is false and the loop never starts; otherwise it stops at the first
    // component out of tolerance.
    verdict.held = actual.size() == expected.size();
    for (std::size_t i = 0; verdict.held && i < actual.size(); ++i) {
      verdict.held = near(actual[i], expected[i], kFieldTolerance);
    }
    verdict.actual = numbersText(actual);
    return verdict;
  }

  Verdict operator()(const ExpectAlpha& e) const {
    Verdict verdict{false, formatNumber(e.value), {}};
    const ObjectHandle object = find(e.object);
    if (!object) return {false, verdict.expected, missingObject(e.object)};
    const Ref<Image> image = object->getComponent<Image>();
    if (!image) return {false, verdict.expected, "no Image on " + quoteText(e.object)};
    const float actual = image->visibleAlpha();
    // An absolute difference: for an expected 0.5, an actual 0.5005 holds and 0.502 does not.
    verdict.held = std::fabs(actual - e.value) <= kAlphaTolerance;
    verdict.actual = formatNumber(actual);
    return verdict;
  }

  Verdict operator()(const ExpectHasKey& e) const {
    const bool actual = session_.secure().hasKey(e.key);
    return {actual == e.present, truthText(e.present), truthText(actual)};
  }

  Verdict operator()(const ExpectBanner& e) const {
    const bool actual = session_.ads().bannerShown();
    return {actual == e.shown, bannerText(e.shown), bannerText(actual)};
  }

  Verdict operator()(const ExpectInterstitials& e) const {
    // `ended_` must not yet include the running session, or its interstitials would count twice.
    // Two from ended sessions and one from this session make 3.
    const std::size_t actual =
        ended_.interstitials + static_cast<std::size_t>(session_.ads().interstitialsShown());
    return {actual == e.count, std::to_string(e.count), std::to_string(actual)};
  }

  Verdict operator()(const ExpectEvent& e) const {
    // The sum covers ended sessions and the running one, so an event sent before a restart of the
    // session still satisfies the expectation.
    const std::size_t count = countOf(ended_.events, e.name) + session_.analytics().count(e.name);
    const bool held = e.exactly ? count == *e.exactly : count > 0;
    return {held, e.exactly ? timesText(*e.exactly) : std::string("at least once"),
            timesText(count)};
  }

  Verdict operator()(const ExpectHud& e) const {
    Verdict verdict{false, quoteText(e.text), {}};
    // The display is reached through the HeroInput's own reference, not by searching for a
    // HudDisplay, so a display that no HeroInput points to is not judged here.
    const Ref<HeroInput> input = first<HeroInput>();
    if (!input) return {false, verdict.expected, "no HeroInput in the loaded scenes"};
    const HudDisplay* hud = input->hud.get();
    if (!hud) return {false, verdict.expected, "the HeroInput has no hud"};
    verdict.held = hud->shownText() == e.text;
    verdict.actual = quoteText(hud->shownText());
    return verdict;
  }

  Verdict operator()(const ExpectButton& e) const {
    const bool actual = session_.input().IsButtonDown(e.button);
    return {actual == e.down, e.down ? "down" : "up", actual ? "down" : "up"};
  }

  Verdict operator()(const ExpectScale& e) const {
    const std::string expected = formatNumber(e.value);
    const ObjectHandle object = find(e.object);
    if (!object) return {false, expected, missingObject(e.object)};
    // The x component stands for the whole scale; y and z are not compared.
    const float actual = object->transform().scale.x;
    return {std::fabs(actual - e.value) <= kScaleTolerance, expected, formatNumber(actual)};
  }

  Verdict operator()(const ExpectInteractable& e) const {
    const std::string expected = truthText(e.interactable);
    const ObjectHandle object = find(e.object);
    if (!object) return {false, expected, missingObject(e.object)};
    const Ref<Button> button = object->getComponent<Button>();
    if (!button) return {false, expected, "no Button on " + quoteText(e.object)};
    return {button->interactable == e.interactable, expected, truthText(button->interactable)};
  }

  Verdict operator()(const ExpectHealth& e) const {
    const std::string expected = formatNumber(e.value);
    float actual = 0.0f;
    // With an object named, the health comes from its HealthComponent; without one, from the first
    // HeroController. The two paths share only the final comparison.
    if (e.object) {
      const ObjectHandle object = find(*e.object);
      if (!object) return {false, expected, missingObject(*e.object)};
      const Ref<HealthComponent> health = object->getComponent<HealthComponent>();
      if (!health) return {false, expected, "no HealthComponent on " + quoteText(*e.object)};
      actual = health->CurrentHealth();
    } else {
      const Ref<HeroController> hero = first<HeroController>();
      if (!hero) return {false, expected, "no HeroController in the loaded scenes"};
      actual = hero->CurrentHealth();
    }
    return {std::fabs(actual - e.value) <= kHealthTolerance, expected, formatNumber(actual)};
  }

  Verdict operator()(const ExpectMaxHealth& e) const {
    const std::string expected = std::to_string(e.value);
    const Ref<HeroController> hero = first<HeroController>();
    if (!hero) return {false, expected, "no HeroController in the loaded scenes"};
    return {hero->MaxHealth() == e.value, expected, std::to_string(hero->MaxHealth())};
  }

  Verdict operator()(const ExpectItem& e) const {
    const std::string expected = std::to_string(e.amount);
    const Ref<ItemManager> items = first<ItemManager>();
    // A missing manager fails the expectation even when the expected amount is 0, so "none owned"
    // is not confused with "nothing to ask".
    if (!items) return {false, expected, "no ItemManager in the loaded scenes"};
    const int actual = items->amountOwned(e.id);
    return {actual == e.amount, expected, std::to_string(actual)};
  }

  Verdict operator()(const ExpectEquipped& e) const {
    const std::string expected = itemText(e.id);
    const Ref<ItemManager> items = first<ItemManager>();
    if (!items) return {false, expected, "no ItemManager in the loaded scenes"};
    const std::optional<int> actual = items->equippedIn(e.area);
    // Compares two optionals: they are equal when both are empty or both hold the same id. An
    // expectation without an id therefore holds only if nothing is equipped in that area, and an
    // actual 3 against it fails with "3".
    return {actual == e.id, expected, itemText(actual)};
  }

  Verdict operator()(const ExpectEnabled& e) const {
    const std::string expected = truthText(e.enabled);
    ComponentHandle handle = runtime_.findFirstComponentByKindName(e.kind->name, false);
    // Same order of lookup as for a field expectation, so both judge the same component of a kind.
    // That component may be a disabled one, which is what lets an expected false hold.
    if (!handle) handle = runtime_.findFirstComponentByKindName(e.kind->name, true);
    const Component* component = handle.get();
    if (!component) return {false, expected, "no " + e.kind->name + " in the loaded scenes"};
    return {component->enabled() == e.enabled, expected, truthText(component->enabled())};
  }

  Verdict operator()(const ExpectLayer& e) const {
    const ObjectHandle object = find(e.object);
    if (!object) return {false, e.text, missingObject(e.object)};
    const int actual = object->layer();
    // The layer data only helps to word the actual value. The verdict compares layer numbers, so
    // it comes out the same when the content has no such data and `layerText` gets an empty
    // optional.
    const auto source = runtime_.contentData("layers");
    return {actual == e.layer, e.text,
            layerText(actual, source ? readProjectLayers(*source) : std::nullopt)};
  }

  Verdict operator()(const ExpectPicture& e) const {
    const std::string expected = quoteText(e.picture);
    const ObjectHandle object = find(e.object);
    if (!object) return {false, expected, missingObject(e.object)};
    const Ref<Image> image = object->getComponent<Image>();
    if (!image) return {false, expected, "no Image on " + quoteText(e.object)};
    return {image->picture == e.picture, expected, quoteText(image->picture)};
  }

  Verdict operator()(const ExpectRebinds& e) const {
    const std::string expected = timesText(e.count);
    const ObjectHandle object = find(e.object);
    if (!object) return {false, expected, missingObject(e.object)};
    const Ref<Animator> animator = object->getComponent<Animator>();
    if (!animator) return {false, expected, "no Animator on " + quoteText(e.object)};
    // Converted to the unsigned type of the expected count, so the comparison does not mix signed
    // and unsigned values.
    const auto actual = static_cast<std::size_t>(animator->rebinds());
    return {actual == e.count, expected, timesText(actual)};
  }

  Verdict operator()(const ExpectFlag& e) const {
    // The flags belong to the runtime and not to an object, so this check has no "missing"
    // outcome. Any flag other than Mount reads `Swimmming`.
    const SilahFlags& flags = runtime_.shared<SilahFlags>();
    const bool actual = e.flag == RidingFlag::Mount ? flags.Mount : flags.Swimmming;
    return {actual == e.value, truthText(e.value), truthText(actual)};
  }

  Verdict operator()(const ExpectFootsteps& e) const {
    const std::string expected = std::to_string(e.count);
    const Ref<FootstepEffects> feet = first<FootstepEffects>();
    if (!feet) return {false, expected, "no FootstepEffects in the loaded scenes"};
    const auto actual =
        static_cast<std::size_t>(e.skipped ? feet->stepsSkipped() : feet->stepsPlayed());
    return {actual == e.count, expected, std::to_string(actual)};
  }

  Verdict operator()(const ExpectLeaveWater& e) const {
    const std::string expected = std::to_string(e.count);
    const Ref<SwimmingAction> swim = first<SwimmingAction>();
    if (!swim) return {false, expected, "no SwimmingAction in the loaded scenes"};
    const auto actual = static_cast<std::size_t>(swim->leaveWaterEffects());
    return {actual == e.count, expected, std::to_string(actual)};
  }

 private:
  // The first component of a kind on an active object, else on any object.
  template <class T>
  Ref<T> first() const {
    if (ComponentHandle active = runtime_.findFirstComponent(typeid(T))) return Ref<T>(active);
    // The Ref may be empty if this lookup finds nothing too, so callers test it before use and
    // word their own message.
    return Ref<T>(runtime_.findFirstComponentAnywhere(typeid(T)));
  }

  static std::string bannerText(bool shown) { return shown ? "shown" : "hidden"; }
  static std::string itemText(std::optional<int> id) {
    return id ? std::to_string(*id) : std::string("none");
  }

  // The active object at that path, else an inactive one.
  ObjectHandle find(const std::string& path) const {
    if (ObjectHandle active = runtime_.findActiveObject(path)) return active;
    return runtime_.findObjectAnywhere(path);
  }

  // Words the expected value with the same helpers that the field check uses for the actual one,
  // so the two texts can be compared directly. The final `std::get` relies on the four tests
  // before it having ruled out the other alternatives.
  static std::string expectedText(const FieldExpectation& value) {
    if (const bool* v = std::get_if<bool>(&value)) return truthText(*v);
    if (const int* v = std::get_if<int>(&value)) return std::to_string(*v);
    if (const float* v = std::get_if<float>(&value)) return formatNumber(*v);
    if (const std::string* v = std::get_if<std::string>(&value)) return quoteText(*v);
    return numbersText(std::get<std::vector<float>>(value));
  }

  Runtime& runtime_;
  GameSession& session_;
  const Timeline& timeline_;
  const EndedSessions& ended_;
};

}  // namespace

// Adds the session's totals to those already held, so it must run once per session: a second call
// would count everything again. If the totals hold 2 interstitials and the session showed 3, they
// become 5.
void EndedSessions::add(GameSession& session) {
  interstitials += static_cast<std::size_t>(session.ads().interstitialsShown());
  // `events[...]` creates a missing entry with 0 before the increment, so the first event of a
  // name gives 1.
  for (const HeadlessAnalytics::Event& event : session.analytics().events()) ++events[event.name];
}

Verdict judge(const Expectation& expectation, GameSession& session, const Timeline& timeline,
              const EndedSessions& ended) {
  // The Judge is a temporary that lives until the visit returns, and the Verdict owns its strings,
  // so the result stays valid after the session is gone.
  return std::visit(Judge(session, timeline, ended), expectation);
}

}  // namespace tervanel
