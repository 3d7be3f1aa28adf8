#pragma once
// Interface widgets as the game knows them: the authored state it reads and
// sets, and the calls it makes. The engine implements them (engine/interface/ui/widgets.h).
// A bar is an image whose object's horizontal scale is the shown fraction.
//
// Widgets are drawn canvas by canvas: an element belongs to its nearest
// Canvas (a root object without one is a canvas of order 0). A canvas of a
// higher sortingOrder is drawn above one of a lower order; at the same order a
// root object kept across scenes is drawn above the scene's; within one root
// object, children are drawn above their parent and later siblings above
// earlier ones. A player's tap goes to the topmost element that takes pointer
// input.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "game/platform/component.h"
#include "game/platform/scene_event.h"

namespace tervanel {

class Image : public Component {
 public:
  std::string picture;          // the sprite drawn, by name; empty: a flat fill of the colour
  glm::vec4 color{1.0f};        // colour with opacity (alpha); tints the picture
  bool preserveAspect = false;  // the picture keeps its shape inside the rectangle
  // Takes pointer input: while shown, a full-screen raycast target swallows
  // taps on every button drawn below it, whatever its opacity.
  bool raycastTarget = false;

  // The drawn opacity, a factor on top of the colour's alpha, with its own
  // timed fade in game time.
  virtual float drawnAlpha() const = 0;
  virtual void setDrawnAlpha(float alpha) = 0;
  virtual void fadeDrawnAlpha(float target, float duration) = 0;
  virtual bool fading() const = 0;
  // What the player sees: colour alpha x drawn opacity.
  float visibleAlpha() const { return color.a * drawnAlpha(); }
};

class Text : public Component {
 public:
  std::string text;
  glm::vec4 color{1.0f};
  // Centred in its rectangle (titles, button labels); else it starts at the
  // rectangle's left edge, or its right one when written or laid out right
  // to left.
  bool centred = false;
};

class Button : public Component {
 public:
  bool interactable = true;
  SceneEvent onClick;

  // A player's tap on the button: raises onClick when the button is shown,
  // enabled and interactable and no shown full-screen raycast target is drawn
  // above it. A tap such a target swallows is reported on the timeline
  // ("tap Canvas/GoldBox swallowed by LoadingScreen/Canvas/Panel"). Returns
  // whether onClick was raised.
  virtual bool click() = 0;
};

// The value controls (Toggle, Slider, Dropdown) raise onValueChanged
// whenever their value changes through setIsOn or setValue, from a player's
// change or from code alike; setIsOnWithoutNotify and setValueWithoutNotify
// change it silently, and the values a scene file sets raise nothing. A
// player's change (click, drag, choose) is a tap: it reaches the control
// only when the control is shown, enabled and interactable and no shown
// full-screen raycast target is drawn above it, as with Button::click.

class Toggle : public Component {
 public:
  bool isOn = false;
  bool interactable = true;
  SceneEvent onValueChanged;  // raised with 1 or 0

  virtual void setIsOn(bool on) = 0;
  void setIsOnWithoutNotify(bool on) { isOn = on; }
  // A player's tap: switches the toggle. Returns whether the tap reached it.
  virtual bool click() = 0;
};

class Slider : public Component {
 public:
  float value = 0.0f;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool interactable = true;
  SceneEvent onValueChanged;  // raised with the new value

  // The value is held to the range; a value that is not a number is refused
  // with an error line.
  virtual void setValue(float value) = 0;
  virtual void setValueWithoutNotify(float value) = 0;
  // A player's drag of the handle to `value`. Returns whether it reached the slider.
  virtual bool drag(float value) = 0;
};

class Dropdown : public Component {
 public:
  int value = 0;  // the chosen option's index
  std::vector<std::string> options;
  bool interactable = true;
  Ref<Text> captionText;      // may be empty: shows the chosen option's text
  SceneEvent onValueChanged;  // raised with the new index

  // The value is held to the options (0 with none).
  virtual void setValue(int value) = 0;
  virtual void setValueWithoutNotify(int value) = 0;
  // Appends options; the value stays, the caption follows.
  virtual void addOptions(const std::vector<std::string>& more) = 0;
  virtual void clearOptions() = 0;
  // A player's choice of the option at `index`. An index that is no option
  // is refused with an error line. Returns whether the choice reached the
  // dropdown.
  virtual bool choose(int index) = 0;
  // Writes the chosen option's text to captionText, if it is set; and so
  // when the dropdown is loaded.
  virtual void refreshShownValue() = 0;
};

// A group of interface elements drawn together, in the order of sortingOrder.
// A canvas that mirrorsRightToLeft is laid out mirrored while the interface's
// language is written right to left (Arabic, Urdu), as such applications
// are: each element below it stands mirrored in its parent's rectangle
// (horizontal anchors, pivot and position flipped), so rows and grids read
// from the right. The canvas's own object keeps its place, and so does a
// menu screen (a MenuScreen): what is on it is mirrored within it.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  bool mirrorsRightToLeft = false;
};

// An interface element's rectangle, placed in its parent's (a root's parent
// is the screen). The anchors are fractions of the parent's rectangle, from
// its lower-left corner; the pivot is a fraction of the element's own.
// anchoredPosition puts the pivot relative to the point the pivot takes
// between the anchors, and sizeDelta is how much larger the rectangle is
// than the anchors' span. The edge offsets are derived: the distances of
// the lower-left corner from the lower-left anchor (offsetMin) and of the
// upper-right corner from the upper-right anchor (offsetMax); setting one
// moves that corner alone. Anchors 0,0 and 1,1 with both offsets 0 fill the
// parent.
class RectTransform : public Component {
 public:
  struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
  };

  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{0.0f};
  glm::vec2 pivot{0.5f};

  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
  virtual void setOffsetMin(glm::vec2 offset) = 0;
  virtual void setOffsetMax(glm::vec2 offset) = 0;
  // The rectangle in the coordinates of its parent's rectangle `parent`.
  virtual Rect rectIn(const Rect& parent) const = 0;
};

}  // namespace tervanel
