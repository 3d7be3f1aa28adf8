/*
 * Gives the interface widgets their behaviour and registers each kind with its authored fields. A
 * player's click, drag or choose first has to pass tapReaches; a button then raises its event, and
 * the other controls go through their own setter. Those setters store the new value before raising
 * the change event and stay silent when nothing changes. Images are pointer targets while enabled,
 * and that list is what tapReaches asks for a blocker.
 */
#include "engine/interface/ui/widgets.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/register_kits.h"
#include "engine/interface/ui/pointer_input.h"
#include "game/platform/log.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

void ImageWidget::setDrawnAlpha(float alpha) {
  drawnAlpha_ = alpha;
  // A zero duration means no fade is running, so this also cancels one in progress; otherwise
  // onFrame would overwrite the opacity just set.
  fadeDuration_ = 0.0f;
}

void ImageWidget::fadeDrawnAlpha(float target, float duration) {
  // Zero, negative and NaN durations all jump to the target, which keeps them out of the division
  // in onFrame.
  if (!(duration > 0.0f)) {
    setDrawnAlpha(target);
    return;
  }
  // Starts from the opacity now drawn, so a fade that interrupts another goes on without a jump.
  fadeFrom_ = drawnAlpha_;
  fadeTarget_ = target;
  fadeDuration_ = duration;
  fadeElapsed_ = 0.0f;
}

void ImageWidget::onEnable() {
  PointerTargets::of(world()).add(ref<Image>());
}

void ImageWidget::onDisable() {
  PointerTargets::of(world()).remove(handle());
}

void ImageWidget::onFrame() {
  if (fadeDuration_ <= 0.0f) return;
  fadeElapsed_ += world().deltaTime();
  // Held to 1 so that a long frame ends on the target and not past it. Fading from 1 to 0 over 0.5
  // s, t is 0.25 after 0.125 s and the opacity 0.75.
  const float t = std::min(1.0f, fadeElapsed_ / fadeDuration_);
  drawnAlpha_ = fadeFrom_ + (fadeTarget_ - fadeFrom_) * t;
  if (t >= 1.0f) fadeDuration_ = 0.0f;
}

namespace {

// Whether a player's tap reaches the control: it is shown, enabled and
// interactable, and no full-screen raycast target is drawn above it. A tap
// such a target swallows is reported.
bool tapReaches(const Component& control, bool interactable) {
  if (!interactable || !control.enabled() || !control.sceneObject().activeInHierarchy()) {
    return false;
  }
  const Image* blocker = PointerTargets::of(control.world()).blockerOf(control.sceneObject());
  if (!blocker) return true;
  control.world().report("tap " + control.sceneObject().path() + " swallowed by " +
                         blocker->sceneObject().path());
  return false;
}

}  // namespace

bool ButtonWidget::click() {
  if (!tapReaches(*this, interactable)) return false;
  onClick.raise();
  return true;
}

void ToggleWidget::setIsOn(bool on) {
  if (on == isOn) return;
  // Stored before the event, so a listener that reads isOn finds the new state, and one that sets
  // the same state again stops at the test above.
  isOn = on;
  onValueChanged.raise(OpArg(on ? 1 : 0));
}

bool ToggleWidget::click() {
  if (!tapReaches(*this, interactable)) return false;
  setIsOn(!isOn);
  return true;
}

bool SliderWidget::accept(float& v) {
  // NaN compares false with both bounds, so the clamp below would let it through.
  if (std::isnan(v)) {
    world().log().error("The Slider on " + sceneObject().path() +
                        " was given a value that is not a number.");
    return false;
  }
  // The bounds are put in order first, as std::clamp needs the lower one first: minValue 10 with
  // maxValue 0 still holds values to 0 … 10.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return true;
}

void SliderWidget::setValue(float v) {
  // accept changes v in place, so the comparison sees the clamped value: on a 0 … 1 slider
  // standing at 1, setting 5 raises nothing.
  if (!accept(v) || v == value) return;
  value = v;
  onValueChanged.raise(OpArg(v));
}

void SliderWidget::setValueWithoutNotify(float v) {
  if (accept(v)) value = v;
}

bool SliderWidget::drag(float v) {
  if (!tapReaches(*this, interactable)) return false;
  setValue(v);
  // True tells that the tap reached the slider, even when the value stayed the same or was
  // refused.
  return true;
}

int DropdownWidget::held(int v) const {
  // Without options the upper bound below would be -1, under the lower bound of 0.
  if (options.empty()) return 0;
  return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void DropdownWidget::setValue(int v) {
  v = held(v);
  if (v == value) return;
  value = v;
  // Comes before the event, so that listeners find value and caption in step.
  refreshShownValue();
  onValueChanged.raise(OpArg(v));
}

void DropdownWidget::setValueWithoutNotify(int v) {
  value = held(v);
  refreshShownValue();
}

void DropdownWidget::addOptions(const std::vector<std::string>& more) {
  options.insert(options.end(), more.begin(), more.end());
  refreshShownValue();
}

void DropdownWidget::clearOptions() {
  options.clear();
  // Goes back to 0 without raising onValueChanged.
  value = 0;
  refreshShownValue();
}

bool DropdownWidget::choose(int index) {
  // An index outside the list is an error here, whereas setValue moves it to the nearest option.
  if (index < 0 || index >= static_cast<int>(options.size())) {
    world().log().error("The Dropdown on " + sceneObject().path() + " has no option " +
                        std::to_string(index) + " (it has " + std::to_string(options.size()) +
                        ").");
    return false;
  }
  if (!tapReaches(*this, interactable)) return false;
  setValue(index);
  return true;
}

void DropdownWidget::refreshShownValue() {
  Text* caption = captionText.get();
  if (!caption) return;
  // value is also an authored field and can be written without the setters, so it is held to the
  // list again before indexing.
  const int at = held(value);
  caption->text = options.empty() ? std::string() : options[static_cast<std::size_t>(at)];
}

// Moves the lower left corner and leaves the upper right one in place. With a pivot of 0.5, moving
// it by 10 takes 10 off sizeDelta and adds 5 to anchoredPosition.
void RectTransformWidget::setOffsetMin(glm::vec2 offset) {
  const glm::vec2 moved = offset - offsetMin();
  sizeDelta -= moved;
  anchoredPosition += moved * (glm::vec2(1.0f) - pivot);
}

// The counterpart for the upper right corner: the size grows by the move, and the position follows
// by the pivot's share, so the lower left corner stays. With a pivot of 0.25, a move of 20 shifts
// the position by 5.
void RectTransformWidget::setOffsetMax(glm::vec2 offset) {
  const glm::vec2 moved = offset - offsetMax();
  sizeDelta += moved;
  anchoredPosition += moved * pivot;
}

RectTransform::Rect RectTransformWidget::rectIn(const Rect& parent) const {
  // Each corner is its anchor's point in the parent plus its offset: in a parent from 100 to 300,
  // an anchorMin of 0.5 with an offsetMin of -20 gives 180.
  const glm::vec2 size = parent.max - parent.min;
  return Rect{parent.min + anchorMin * size + offsetMin(),
              parent.min + anchorMax * size + offsetMax()};
}

void ToggleMirror::onFrame() {
  const Toggle* shown = source.get();
  Toggle* own = sceneObject().getComponent<Toggle>().get();
  // Copies one way only: a change made on this object's own toggle is overwritten from the source
  // on the next frame.
  if (shown && own && own->isOn != shown->isOn) own->setIsOnWithoutNotify(shown->isOn);
}

void Activator::Show() {
  sceneObject().setActive(true);
}
void Activator::Hide() {
  sceneObject().setActive(false);
}

void registerWidgets(Registry& registry) {
  registry.kind<ToggleMirror>("ToggleMirror").field("source", &ToggleMirror::source);
  registry.kind<Activator>("Activator")
      .operation("Show", &Activator::Show)
      .operation("Hide", &Activator::Hide);
  registry.kind<ImageWidget>("Image")
      .face<Image>()
      .field("picture", &Image::picture)
      .field("color", &Image::color)
      .field("preserveAspect", &Image::preserveAspect)
      .field("raycastTarget", &Image::raycastTarget);
  registry.kind<Text>("Text")
      .field("text", &Text::text)
      .field("color", &Text::color)
      .field("centred", &Text::centred);
  registry.kind<ButtonWidget>("Button")
      .face<Button>()
      .field("interactable", &Button::interactable)
      .field("onClick", &Button::onClick);
  registry.kind<ToggleWidget>("Toggle")
      .face<Toggle>()
      .field("isOn", &Toggle::isOn)
      .field("interactable", &Toggle::interactable)
      .field("onValueChanged", &Toggle::onValueChanged);
  registry.kind<SliderWidget>("Slider")
      .face<Slider>()
      .field("value", &Slider::value)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("interactable", &Slider::interactable)
      .field("onValueChanged", &Slider::onValueChanged);
  registry.kind<DropdownWidget>("Dropdown")
      .face<Dropdown>()
      .field("value", &Dropdown::value)
      .field("options", &Dropdown::options)
      .field("interactable", &Dropdown::interactable)
      .field("captionText", &Dropdown::captionText)
      .field("onValueChanged", &Dropdown::onValueChanged);
  registry.kind<Canvas>("Canvas")
      .field("sortingOrder", &Canvas::sortingOrder)
      .field("mirrorsRightToLeft", &Canvas::mirrorsRightToLeft);
  // The offsets are properties and not fields because setting one rewrites both sizeDelta and
  // anchoredPosition.
  registry.kind<RectTransformWidget>("RectTransform")
      .face<RectTransform>()
      .field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("anchoredPosition", &RectTransform::anchoredPosition)
      .field("sizeDelta", &RectTransform::sizeDelta)
      .field("pivot", &RectTransform::pivot)
      .property("offsetMin", &RectTransform::offsetMin, &RectTransform::setOffsetMin)
      .property("offsetMax", &RectTransform::offsetMax, &RectTransform::setOffsetMax);
}

}  // namespace tervanel
