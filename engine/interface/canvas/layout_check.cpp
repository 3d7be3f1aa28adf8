/*
 * Walks the live scene twice, first to gather the controls and then to build a flat list of the
 * elements in view, each with its rectangle and the nearest panel it lies on. The list is tested
 * element by element and then pair by pair, and each fault adds one line to the result. A last
 * pass lays the interface out as a picture would and measures its texts with the given fonts.
 * Scene rectangles count y upwards from the bottom of the screen, while laid out items count it
 * downwards from the top, so the last pass converts.
 */
#include "engine/interface/canvas/layout_check.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/interface/canvas/interface_layout.h"
#include "engine/interface/canvas/interface_picture.h"
#include "engine/core/runtime/runtime.h"
#include "engine/interface/ui/interface_hit.h"
#include "engine/interface/ui/pointer_input.h"
#include "engine/interface/ui/joystick.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {

namespace {

// Rectangles closer than this (in units) do not count as overlapping: the
// rounding of anchors and edges.
constexpr float kTolerance = 0.5f;

using Rect = RectTransform::Rect;

template <class Control>
bool enabledOn(const SceneObject& object) {
  const Control* control = object.getComponent<Control>().get();
  return control && control->enabled();
}

// A disabled component does not count, so a switched off button is treated like the plain image or
// text it also carries.
bool isControl(const SceneObject& object) {
  if (!object.getComponent<RectTransform>()) return false;
  return enabledOn<Button>(object) || enabledOn<Toggle>(object) || enabledOn<Slider>(object) ||
         enabledOn<Dropdown>(object) || enabledOn<Joystick>(object);
}

// Starts at the parent, so a control is not within itself unless another control holds it.
bool withinControl(const SceneObject& object) {
  for (const SceneObject* at = object.parent().get(); at; at = at->parent().get()) {
    if (isControl(*at)) return true;
  }
  return false;
}

// Alpha is not looked at: a fully transparent image that takes touches still counts as a panel.
bool isPanel(const SceneObject& object) {
  if (!object.getComponent<RectTransform>()) return false;
  const Image* image = object.getComponent<Image>().get();
  return image && image->enabled() && image->raycastTarget && !isControl(object) &&
         !withinControl(object);
}

// An object is within itself too; callers that mean strict descent must compare the pointers
// first, as holdsControl does.
bool within(const SceneObject& object, const SceneObject& ancestor) {
  for (const SceneObject* at = &object; at; at = at->parent().get()) {
    if (at == &ancestor) return true;
  }
  return false;
}

bool shownText(const SceneObject& object) {
  const Text* text = object.getComponent<Text>().get();
  return text && text->enabled() && !text->text.empty() && text->color.a > 0.0f;
}

bool shownImage(const SceneObject& object) {
  const Image* image = object.getComponent<Image>().get();
  return image && image->enabled() && image->visibleAlpha() > 0.0f;
}

// With a right edge at 100, a neighbour starting at 99.6 does not overlap (99.6 is not below
// 99.5), while one starting at 99 does.
bool overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x - kTolerance && b.min.x < a.max.x - kTolerance &&
         a.min.y < b.max.y - kTolerance && b.min.y < a.max.y - kTolerance;
}

// Here the tolerance loosens the test: an edge at -0.4 still counts as inside a screen that starts
// at 0.
bool inside(const Rect& inner, const Rect& outer) {
  return inner.min.x >= outer.min.x - kTolerance && inner.min.y >= outer.min.y - kTolerance &&
         inner.max.x <= outer.max.x + kTolerance && inner.max.y <= outer.max.y + kTolerance;
}

std::string describe(const Rect& rect) {
  std::ostringstream out;
  out << "(" << std::lround(rect.min.x) << "," << std::lround(rect.min.y) << ")-("
      << std::lround(rect.max.x) << "," << std::lround(rect.max.y) << ")";
  return out.str();
}

struct Element {
  const SceneObject* object = nullptr;
  Rect rect;
  bool control = false;
  bool text = false;
  const SceneObject* panel = nullptr;  // the shown panel it lies on, if any
};

// Whether `a` lies on a panel drawn above `b` that reaches over it: the
// panel hides `b` there.
bool panelHides(const Element& a, const Element& b, const Rect& panelRect) {
  // The panel of `a` cannot hide what it holds itself, hence the test on `b` before the drawing
  // order is asked for.
  return a.panel && !within(*b.object, *a.panel) &&
         drawnOrder(*a.panel, *b.object) == DrawnOrder::Above && overlap(panelRect, b.rect);
}

}  // namespace

std::vector<std::string> checkInterfaceLayout(const Runtime& runtime, glm::vec2 screen,
                                              InterfaceFonts& fonts,
                                              const LayoutCheckOptions& options) {
  const Rect whole{glm::vec2(0.0f), screen};
  std::vector<Element> elements;
  std::vector<const SceneObject*> controls;
  // The controls must all be known before the second walk, because holdsControl searches this list
  // for descendants of whatever object it is given.
  runtime.forEachObject([&](SceneObject& object) {
    if (object.activeInHierarchy() && isControl(object)) controls.push_back(&object);
    return true;
  });
  const auto holdsControl = [&](const SceneObject& object) {
    return std::any_of(controls.begin(), controls.end(), [&](const SceneObject* control) {
      return control != &object && within(*control, object);
    });
  };
  runtime.forEachObject([&](SceneObject& object) {
    if (!object.activeInHierarchy()) return true;
    Element element{&object, screenRectOf(object, screen), isControl(object), shownText(object)};
    if (!element.control) {
      // The parts of a control are left out, since the control's own rectangle stands for them;
      // otherwise a button's label would be reported along with its button.
      if (withinControl(object)) return true;
      // An image that holds a control is a background, so it is left out unless it also shows
      // text.
      if (!element.text && !(shownImage(object) && !holdsControl(object))) return true;
    }
    if (!overlap(element.rect, whole)) return true;  // out of view
    // The search starts at the object itself, so a panel's own image has itself as its panel and
    // can hide what is drawn below it.
    for (const SceneObject* at = &object; at; at = at->parent().get()) {
      if (isPanel(*at)) {
        element.panel = at;
        break;
      }
    }
    elements.push_back(element);
    return true;
  });

  std::vector<std::string> faults;
  for (const Element& element : elements) {
    const std::string path = element.object->path();
    // Plain images may reach past the edges; only controls and texts have to stay within the
    // screen.
    if ((element.control || element.text) && !inside(element.rect, whole)) {
      faults.push_back(path + " at " + describe(element.rect) + " leaves the screen");
    }
    // The arguments are swapped on purpose: this asks whether the screen lies inside the element's
    // rectangle.
    if (element.text && !element.object->getComponent<RectTransform>() &&
        inside(whole, element.rect)) {
      faults.push_back(path + " has no rectangle of its own: its text fills the screen");
    }
    if (options.clearCentre && element.control && !element.panel) {
      // On a 1280 x 720 screen this is about (427,240) to (853,480).
      const Rect centre{screen / 3.0f, screen * (2.0f / 3.0f)};
      if (overlap(element.rect, centre)) {
        faults.push_back(path + " at " + describe(element.rect) +
                         " meets the middle third of the screen");
      }
    }
  }
  // Both panelRect calls may be evaluated for elements without a panel, so null needs a value;
  // panelHides tests the panel first and never reads that rectangle.
  const auto panelRect = [&](const SceneObject* panel) {
    return panel ? screenRectOf(*panel, screen) : Rect{};
  };
  for (std::size_t i = 0; i < elements.size(); ++i) {
    for (std::size_t j = i + 1; j < elements.size(); ++j) {
      const Element& a = elements[i];
      const Element& b = elements[j];
      // A pair matters only when it has a control or is two texts, so two images, or an image and
      // a text, may overlap freely.
      if (!(a.control || b.control || (a.text && b.text))) continue;
      if (!overlap(a.rect, b.rect)) continue;
      if (within(*a.object, *b.object) || within(*b.object, *a.object)) continue;
      // Tried both ways round, since the list order says nothing here about which of the two is
      // drawn on top.
      if (panelHides(a, b, panelRect(a.panel)) || panelHides(b, a, panelRect(b.panel))) continue;
      // When neither is a control both are texts, and `control` is then simply `b`; the first case
      // of `what` catches that before the wording for controls is chosen.
      const Element& control = a.control ? a : b;
      const Element& other = a.control ? b : a;
      const char* what = !control.control ? " overlaps the text "
                         : other.control  ? " overlaps "
                         : other.text     ? " covers the text "
                                          : " covers ";
      faults.push_back(control.object->path() + " at " + describe(control.rect) + what +
                       other.object->path() + " at " + describe(other.rect));
    }
  }
  for (const InterfaceItem& item : layOutInterface(runtime, screen)) {
    const SceneObject* object = item.object.get();
    if (item.kind != InterfaceItem::Kind::Text || !object) continue;
    // Turns the item's top-left origin into the bottom-left one of Rect: on a screen 720 high, an
    // item 20 from the top and 40 high spans y 660 to 700.
    const Rect rect{glm::vec2(item.topLeft.x, screen.y - item.topLeft.y - item.size.y),
                    glm::vec2(item.topLeft.x + item.size.x, screen.y - item.topLeft.y)};
    if (!overlap(rect, whole)) continue;
    std::string error;
    // Measured at the size the height alone gives, before any shrinking to the width. Labels
    // inside controls are measured too, as this loop does not skip a control's parts.
    const std::optional<float> width = naturalTextWidth(fonts, item.text, item.size.y, error);
    if (!width) {
      faults.push_back(object->path() + ": " + error);
    } else if (*width > item.size.x + kTolerance) {
      faults.push_back(object->path() + ": \"" + item.text + "\" is " +
                       std::to_string(std::lround(*width)) + " units wide, its rectangle " +
                       std::to_string(std::lround(item.size.x)));
    }
  }
  return faults;
}

}  // namespace tervanel
