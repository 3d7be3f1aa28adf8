/*
 * Holds the behaviour of the UI widgets: image fades, button taps, and the setters of toggles,
 * sliders and dropdowns. Each setter stores the new value before raising its event, and stays
 * silent when nothing changed. Images enter the world's PointerTargets while enabled, and
 * Button::click asks that same list whether something covers the button.
 */
#include "game/platform/widgets.h"

#include <algorithm>

#include "engine/ui/pointer_input.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

// A zero duration is the mark for "no fade running", so setting the opacity directly also stops a
// fade that onFrame would otherwise go on applying.
void Image::setDrawnAlpha(float alpha) {
  drawnAlpha_ = alpha;
  fadeDuration_ = 0.0f;
}

void Image::fadeDrawnAlpha(float target, float duration) {
  // Written as a negation so that a NaN duration also takes the immediate path.
  if (!(duration > 0.0f)) {
    setDrawnAlpha(target);
    return;
  }
  // Starting from the opacity drawn now lets a new fade take over from a half-finished one without
  // a jump.
  fadeFrom_ = drawnAlpha_;
  fadeTarget_ = target;
  fadeDuration_ = duration;
  fadeElapsed_ = 0.0f;
}

void Image::onEnable() {
  PointerTargets::of(world()).add(ref<Image>());
}

void Image::onDisable() {
  PointerTargets::of(world()).remove(handle());
}

void Image::onFrame() {
  if (fadeDuration_ <= 0.0f) return;
  fadeElapsed_ += world().deltaTime();
  // Fading from 1 to 0 over 0.5 s, 0.125 s in gives t = 0.25 and opacity 0.75. The cap at 1 keeps
  // a long frame from overshooting the target.
  const float t = std::min(1.0f, fadeElapsed_ / fadeDuration_);
  drawnAlpha_ = fadeFrom_ + (fadeTarget_ - fadeFrom_) * t;
  if (t >= 1.0f) fadeDuration_ = 0.0f;
}

// Returns true only when onClick was raised; a covered button reports which image took the tap.
bool Button::click() {
  if (!interactable || !enabled() || !sceneObject().activeInHierarchy()) return false;
  if (const Image* blocker = PointerTargets::of(world()).blockerOf(sceneObject())) {
    world().report("tap " + sceneObject().path() + " swallowed by " +
                   blocker->sceneObject().path());
    return false;
  }
  onClick.raise();
  return true;
}

void Toggle::setIsOn(bool on) {
  if (on == isOn) return;
  isOn = on;
  onValueChanged.raise(OpArg(on ? 1 : 0));
}

void Slider::setValue(float v) {
  // std::clamp needs its lower bound first, so reversed limits are sorted here: with minValue 10
  // and maxValue 0, 12 becomes 10.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (v == value) return;
  value = v;
  onValueChanged.raise(OpArg(v));
}

void Dropdown::setValue(int v) {
  // With three options, 7 becomes 2. An empty list would give an upper bound of -1, below the
  // lower one, so the value is then kept as given.
  if (!options.empty()) v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  if (v == value) return;
  value = v;
  onValueChanged.raise(OpArg(v));
}

void Activator::Show() {
  sceneObject().setActive(true);
}
void Activator::Hide() {
  sceneObject().setActive(false);
}

void registerWidgets(Registry& registry) {
  registry.kind<Activator>("Activator")
      .operation("Show", &Activator::Show)
      .operation("Hide", &Activator::Hide);
  registry.kind<Image>("Image")
      .field("picture", &Image::picture)
      .field("color", &Image::color)
      .field("raycastTarget", &Image::raycastTarget);
  registry.kind<Text>("Text").field("text", &Text::text).field("color", &Text::color);
  registry.kind<Button>("Button")
      .field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick);
  registry.kind<Toggle>("Toggle")
      .field("isOn", &Toggle::isOn)
      .field("interactable", &Toggle::interactable)
      .field("onValueChanged", &Toggle::onValueChanged);
  registry.kind<Slider>("Slider")
      .field("value", &Slider::value)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("onValueChanged", &Slider::onValueChanged);
  registry.kind<Dropdown>("Dropdown")
      .field("value", &Dropdown::value)
      .field("options", &Dropdown::options)
      .field("onValueChanged", &Dropdown::onValueChanged);
  registry.kind<Canvas>("Canvas").field("sortingOrder", &Canvas::sortingOrder);
  registry.kind<RectTransform>("RectTransform")
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("offsetMin", &RectTransform::offsetMin)
      .field("offsetMax", &RectTransform::offsetMax)
      .field("anchoredPosition", &RectTransform::anchoredPosition);
}

}  // namespace tervanel
