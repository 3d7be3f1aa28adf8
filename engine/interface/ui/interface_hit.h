#pragma once
// Where a pointer lands on the interface: the screen rectangle of an element
// (from its RectTransform and its parents'), and the topmost shown control
// under a point, which a tap then reaches through the control's own player
// path (Button::click, Toggle::click, Slider::drag, Dropdown::choose).

#include <glm/vec2.hpp>

#include "game/platform/handles.h"
#include "game/platform/widgets.h"

namespace tervanel {

class Runtime;
class World;

// The object's rectangle on a screen of `screen` units, origin at the lower
// left; an object without a RectTransform fills its parent's rectangle (a
// root fills the screen). The object's own scale stretches it about its pivot.
// Below a canvas that mirrorsRightToLeft, while the interface is written
// right to left, the rectangle is mirrored in its parent's (widgets.h).
RectTransform::Rect screenRectOf(const SceneObject& object, glm::vec2 screen);

// Whether the interface is written right to left: the localization kit's
// language is Arabic, or Urdu (the kit's unrecognised language, which the
// game takes for Urdu).
bool interfaceRightToLeft(World& world);

// Whether the element is laid out right to left: its nearest enabled canvas
// (on it or above it) mirrorsRightToLeft while the interface is written
// right to left. Its pictures are drawn mirrored, its texts from the right,
// a slider fills from its right end, a toggle's box and a dropdown's arrow
// change sides.
bool laidOutRightToLeft(const SceneObject& object);

// The topmost element under `point` that takes pointer input: a shown,
// enabled and interactable control (button, toggle, slider or dropdown) with
// a RectTransform of its own, or a shown panel that takes pointer input (an
// enabled Image with raycastTarget, not part of a control) whose rectangle
// holds the point; empty when none does. A control without a rectangle of its
// own would fill its parent and take every tap there, so it is left to the
// keys. Units and origin as in screenRectOf.
ObjectHandle elementAt(const Runtime& runtime, glm::vec2 point, glm::vec2 screen);

// The control a tap at `point` reaches: elementAt when that is a control;
// empty when it is a panel (which hides what is below it and takes its
// touches) or nothing.
ObjectHandle controlAt(const Runtime& runtime, glm::vec2 point, glm::vec2 screen);

// Whether a tap at the centre of the control reaches it: shown, enabled,
// interactable and not hidden by a panel or control drawn above it.
bool reachableControl(const Runtime& runtime, const SceneObject& control, glm::vec2 screen);

// A player's tap at `point`: reaches the control there, if any. A slider
// takes the value under the point across its width, a dropdown moves to its
// next option. Returns whether a control took the tap.
bool tapAt(Runtime& runtime, glm::vec2 point, glm::vec2 screen);

// A player's drag of the slider on `object` to `point`: it takes the value
// under the point across its width (held to its ends when the point is past
// them). Returns whether the slider took it.
bool dragSlider(SceneObject& object, glm::vec2 point, glm::vec2 screen);

}  // namespace tervanel
