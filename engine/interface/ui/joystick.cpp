/*
 * Turns a touch into a stick offset and places the knob from it. touchBegin lays the base out and
 * decides whether the touch is taken, touchMove measures the point against that layout, and axes
 * divides the offset by the travel. Centre and travel are refreshed only in touchBegin, so a hold
 * is measured against the layout it began with. onFrame runs nothing but the fade of a dynamic
 * joystick.
 */
#include "engine/interface/ui/joystick.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/register_kits.h"
#include "engine/interface/ui/interface_hit.h"
#include "engine/interface/ui/pointer_input.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"
#include "game/platform/stores.h"
#include "game/platform/widgets.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

// Sets the drawn opacity of the images of an object and of everything below it.
void setDrawnAlphaBelow(SceneObject& object, float alpha) {
  for (const ComponentHandle& handle : object.components()) {
    if (auto* image = dynamic_cast<Image*>(handle.get())) image->setDrawnAlpha(alpha);
  }
  for (const ObjectHandle& child : object.children()) {
    if (SceneObject* c = child.get()) setDrawnAlphaBelow(*c, alpha);
  }
}

// Null when the base has no child or the knob has no RectTransform; the callers then skip the
// knob, and the axes still work.
RectTransform* knobRectOf(const SceneObject& base) {
  if (base.children().empty()) return nullptr;
  SceneObject* knob = base.children().front().get();
  return knob ? knob->getComponent<RectTransform>().get() : nullptr;
}

// Half open: the left and lower edges count as inside, the right and upper ones do not.
bool holds(const RectTransform::Rect& rect, glm::vec2 point) {
  return point.x >= rect.min.x && point.x < rect.max.x && point.y >= rect.min.y &&
         point.y < rect.max.y;
}

}  // namespace

void Joystick::onLoad() {
  const bool dynamic = world().settings().get("DinamikJoystikAcik") != 0;
  mode_ = dynamic ? JoystickMode::Dynamic : JoystickMode::Fixed;
  world().report(dynamic ? "joystick dynamic" : "joystick fixed");
  // Read before any touch, since placeKnob later writes rest plus offset into this same
  // anchoredPosition.
  if (const RectTransform* knob = knobRectOf(sceneObject())) knobRest_ = knob->anchoredPosition;
  if (dynamic) {
    // Until a touch brings it up.
    visible_ = false;
    opacity_ = 0.0f;
    setDrawnAlphaBelow(sceneObject(), 0.0f);
  }
}

bool Joystick::touchBegin(glm::vec2 point, glm::vec2 screen) {
  if (held_ || !enabled() || !sceneObject().activeInHierarchy()) return false;
  // A full-screen element drawn above (the loading overlay) takes the touch.
  if (PointerTargets::of(world()).blockerOf(sceneObject())) return false;
  layOut(screen);
  const SceneObject* area = movementArea.get();
  if (mode_ == JoystickMode::Dynamic && area) {
    if (!holds(screenRectOf(*area, screen), point)) return false;
    moveBaseTo(point);
    // The base has moved, so its centre is measured again; otherwise touchMove would take the
    // offset from the old place.
    layOut(screen);
  } else if (!(glm::distance(point, centre_) <= travel_)) {
    // Fixed, or dynamic without an area: only a touch on the base.
    return false;
  }
  held_ = true;
  // Needs held_ set first, as touchMove ignores a joystick that is not held.
  touchMove(point);
  return true;
}

void Joystick::touchMove(glm::vec2 point) {
  if (!held_) return;
  glm::vec2 offset = point - centre_;
  const float length = glm::length(offset);
  // Shortens the offset and keeps its direction: with a travel of 50, (60, 80) is 100 long and
  // becomes (30, 40).
  if (length > travel_) offset *= length > 0.0f ? travel_ / length : 0.0f;
  knob_ = offset;
  placeKnob();
}

void Joystick::touchEnd() {
  if (!held_) return;
  held_ = false;
  knob_ = glm::vec2(0.0f);
  placeKnob();
}

glm::vec2 Joystick::axes() const {
  if (!held_ || !(travel_ > 0.0f)) return glm::vec2(0.0f);
  const glm::vec2 stick = knob_ / travel_;
  return glm::clamp(stick, glm::vec2(-1.0f), glm::vec2(1.0f));
}

void Joystick::onFrame() {
  if (mode_ != JoystickMode::Dynamic) return;
  const float target = held_ ? 1.0f : 0.0f;
  if (opacity_ == target) return;
  const float seconds = held_ ? kFadeInSeconds : kFadeOutSeconds;
  const float step = world().unscaledDeltaTime() / seconds;
  // The caps land exactly on 0 or 1, which lets the equality test above end the fade. A frame of
  // 0.03 s adds 0.2 going in and takes 0.1 going out.
  setOpacity(held_ ? std::min(1.0f, opacity_ + step) : std::max(0.0f, opacity_ - step));
}

void Joystick::onDisable() {
  // Left held, a disabled joystick would refuse the next touchBegin and keep its last axes.
  touchEnd();
}

void Joystick::layOut(glm::vec2 screen) {
  const RectTransform::Rect rect = screenRectOf(sceneObject(), screen);
  centre_ = (rect.min + rect.max) * 0.5f;
  const glm::vec2 size = rect.max - rect.min;
  // Half the shorter side: a base of 200 by 120 gives a travel of 60.
  travel_ = std::max(0.0f, 0.5f * std::min(size.x, size.y));
}

void Joystick::moveBaseTo(glm::vec2 point) {
  // Without a rectangle of its own the base fills its parent and stays.
  if (RectTransform* rect = sceneObject().getComponent<RectTransform>().get()) {
    rect->anchoredPosition += point - centre_;
  }
}

void Joystick::placeKnob() {
  if (RectTransform* knob = knobRectOf(sceneObject())) knob->anchoredPosition = knobRest_ + knob_;
}

void Joystick::setOpacity(float opacity) {
  opacity_ = opacity;
  visible_ = opacity > 0.0f;
  setDrawnAlphaBelow(sceneObject(), opacity);
}

void registerJoystick(Registry& registry) {
  registry.kind<Joystick>("Joystick").field("movementArea", &Joystick::movementArea);
}

}  // namespace tervanel
