/*
 * Works out where interface objects lie on the screen, which one is under a point, and what a tap
 * or drag there does. `screenRectOf` computes a rectangle from the root down, with mirroring for
 * right-to-left languages. `elementAt` uses it to find the topmost control or blocking panel,
 * `controlAt` keeps the result only if it is a control, and `tapAt` acts on that control. Because
 * panels compete with controls, a panel drawn above a button keeps taps from it. Points and
 * rectangles share the coordinates of the `screen` size passed in, so callers must use the same
 * size throughout.
 */
#include "engine/interface/ui/interface_hit.h"

#include <algorithm>

#include "engine/core/runtime/runtime.h"
#include "engine/interface/ui/pointer_input.h"
#include "engine/interface/ui/menu_screen.h"
#include "game/platform/localization.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

bool interactableControl(const SceneObject& object) {
  // A control the scene has not placed (no rectangle of its own) would cover
  // its whole parent and swallow every tap there: it is not tapped.
  if (!object.getComponent<RectTransform>()) return false;
  // A control component that is disabled or not interactable falls through to the next kind, so
  // one usable component is enough.
  if (const Button* button = object.getComponent<Button>().get()) {
    if (button->enabled() && button->interactable) return true;
  }
  if (const Toggle* toggle = object.getComponent<Toggle>().get()) {
    if (toggle->enabled() && toggle->interactable) return true;
  }
  if (const Slider* slider = object.getComponent<Slider>().get()) {
    if (slider->enabled() && slider->interactable) return true;
  }
  if (const Dropdown* dropdown = object.getComponent<Dropdown>().get()) {
    if (dropdown->enabled() && dropdown->interactable) return true;
  }
  return false;
}

// A shown panel that takes pointer input; an image on a control or inside one
// is the control's own graphic.
bool blockingPanel(const SceneObject& object) {
  if (!object.getComponent<RectTransform>()) return false;
  const Image* image = object.getComponent<Image>().get();
  if (!image || !image->enabled() || !image->raycastTarget) return false;
  // The walk starts at the object itself. Only usable controls exempt an image: the graphic of a
  // button that is not interactable does block.
  for (const SceneObject* at = &object; at; at = at->parent().get()) {
    if (interactableControl(*at)) return false;
  }
  return true;
}

// The search includes the object it starts from and passes over disabled canvases, so an enabled
// one further up can still decide.
const Canvas* nearestCanvas(const SceneObject* object) {
  for (const SceneObject* at = object; at; at = at->parent().get()) {
    const Canvas* canvas = at->getComponent<Canvas>().get();
    if (canvas && canvas->enabled()) return canvas;
  }
  return nullptr;
}

// Whether the object stands mirrored in its parent: below a canvas that
// mirrors while the interface is written right to left, neither a canvas
// nor a menu screen itself.
bool mirrored(const SceneObject& object) {
  if (object.getComponent<Canvas>() || object.getComponent<MenuScreen>()) return false;
  const Canvas* canvas = nearestCanvas(object.parent().get());
  return canvas && canvas->mirrorsRightToLeft && interfaceRightToLeft(object.world());
}

// The lower edges belong to the rectangle and the upper ones do not, so of two side by side, 0 to
// 100 and 100 to 200, only the second holds x = 100.
bool holds(const RectTransform::Rect& rect, glm::vec2 point) {
  return point.x >= rect.min.x && point.x < rect.max.x && point.y >= rect.min.y &&
         point.y < rect.max.y;
}

}  // namespace

// Looks from the object itself, so a canvas counts as laid out by its own setting, whereas
// `mirrored` starts at the parent.
bool laidOutRightToLeft(const SceneObject& object) {
  const Canvas* canvas = nearestCanvas(&object);
  return canvas && canvas->mirrorsRightToLeft && interfaceRightToLeft(object.world());
}

// `Unknown` counts as right to left along with Arabic; it is not a neutral value here.
bool interfaceRightToLeft(World& world) {
  const SystemLanguage language = LocalizationService::of(world).currentLanguage();
  return language == SystemLanguage::Arabic || language == SystemLanguage::Unknown;
}

RectTransform::Rect screenRectOf(const SceneObject& object, glm::vec2 screen) {
  const SceneObject* parent = object.parent().get();
  // A root lies in the whole screen. The parent's rectangle comes back already mirrored and
  // scaled, so children inherit both through it.
  const RectTransform::Rect outer =
      parent ? screenRectOf(*parent, screen) : RectTransform::Rect{glm::vec2(0.0f), screen};
  const RectTransform* rect = object.getComponent<RectTransform>().get();
  RectTransform::Rect own = rect ? rect->rectIn(outer) : outer;
  glm::vec2 pivotFraction = rect ? rect->pivot : glm::vec2(0.5f);
  if (rect && mirrored(object)) {
    // Reflects the rectangle inside its parent: in a parent from 0 to 800, 100 to 300 becomes 500
    // to 700, and a pivot of 0.25 becomes 0.75. The new left edge is kept aside because the old
    // right edge is overwritten before the old left edge is read.
    const float left = outer.min.x + outer.max.x - own.max.x;
    own.max.x = outer.min.x + outer.max.x - own.min.x;
    own.min.x = left;
    pivotFraction.x = 1.0f - pivotFraction.x;
  }
  // Scaling leaves the pivot point in place: 100 to 300 with pivot 0.5 and scale 2 becomes 0 to
  // 400. It follows the mirroring, so it uses the mirrored pivot.
  const glm::vec2 pivot = own.min + (own.max - own.min) * pivotFraction;
  const glm::vec2 scale(object.transform().scale.x, object.transform().scale.y);
  own.min = pivot + (own.min - pivot) * scale;
  own.max = pivot + (own.max - pivot) * scale;
  return own;
}

ObjectHandle elementAt(const Runtime& runtime, glm::vec2 point, glm::vec2 screen) {
  // Holds the topmost hit so far. A later object replaces it unless it is drawn below, so on equal
  // order the later one wins.
  const SceneObject* best = nullptr;
  runtime.forEachObject([&](SceneObject& object) {
    if (!object.activeInHierarchy()) return true;
    if (!interactableControl(object) && !blockingPanel(object)) return true;
    if (!holds(screenRectOf(object, screen), point)) return true;
    // Scene order puts children after parents and later siblings after
    // earlier ones; an explicit order (canvases, kept roots) overrides it.
    if (!best || drawnOrder(object, *best) != DrawnOrder::Below) best = &object;
    return true;
  });
  return best ? best->handle() : ObjectHandle{};
}

// Only the horizontal position counts. On a slider from 100 to 300 with values 0 to 10, a point at
// x = 250 gives 7.5, or 2.5 right to left. Points beyond an end give that end's value, and a
// slider without width gives `minValue`.
bool dragSlider(SceneObject& object, glm::vec2 point, glm::vec2 screen) {
  Slider* slider = object.getComponent<Slider>().get();
  if (!slider) return false;
  const RectTransform::Rect rect = screenRectOf(object, screen);
  const float width = rect.max.x - rect.min.x;
  // Right to left, the slider runs from its right end.
  const float along = laidOutRightToLeft(object) ? rect.max.x - point.x : point.x - rect.min.x;
  const float fraction = width > 0.0f ? std::clamp(along / width, 0.0f, 1.0f) : 0.0f;
  return slider->drag(slider->minValue + fraction * (slider->maxValue - slider->minValue));
}

// Does not look beneath a blocking panel: if the topmost element is one, the result is empty.
ObjectHandle controlAt(const Runtime& runtime, glm::vec2 point, glm::vec2 screen) {
  const ObjectHandle found = elementAt(runtime, point, screen);
  const SceneObject* object = found.get();
  return object && interactableControl(*object) ? found : ObjectHandle{};
}

// Tests the centre alone, so a control covered only near its edges still counts as reachable.
bool reachableControl(const Runtime& runtime, const SceneObject& control, glm::vec2 screen) {
  const RectTransform::Rect rect = screenRectOf(control, screen);
  return controlAt(runtime, (rect.min + rect.max) * 0.5f, screen).get() == &control;
}

// False means that no control is under the point or that the control's own call returned false.
bool tapAt(Runtime& runtime, glm::vec2 point, glm::vec2 screen) {
  const ObjectHandle hit = controlAt(runtime, point, screen);
  SceneObject* object = hit.get();
  if (!object) return false;
  if (Button* button = object->getComponent<Button>().get()) return button->click();
  if (Toggle* toggle = object->getComponent<Toggle>().get()) return toggle->click();
  // A tap moves the slider straight to the tapped place, by the same rule as a drag.
  if (object->getComponent<Slider>()) return dragSlider(*object, point, screen);
  if (Slider* slider = object->getComponent<Slider>().get()) {
    const RectTransform::Rect rect = screenRectOf(*object, screen);
    const float width = rect.max.x - rect.min.x;
    // Right to left, the slider runs from its right end.
    const float along = laidOutRightToLeft(*object) ? rect.max.x - point.x : point.x - rect.min.x;
    const float fraction = width > 0.0f ? std::clamp(along / width, 0.0f, 1.0f) : 0.0f;
    return slider->drag(slider->minValue + fraction * (slider->maxValue - slider->minValue));
  }
  if (Dropdown* dropdown = object->getComponent<Dropdown>().get()) {
    // Without options the remainder below would divide by zero.
    if (dropdown->options.empty()) return false;
    // Each tap takes the next option and wraps around: with three options, 2 is followed by 0.
    const int next = (dropdown->value + 1) % static_cast<int>(dropdown->options.size());
    return dropdown->choose(next);
  }
  return false;
}

}  // namespace tervanel
