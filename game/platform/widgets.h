#pragma once
// Interface widgets: state that components read and set. A bar is an image
// whose object's horizontal scale is the shown fraction.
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

class Registry;

class Image : public Component {
 public:
  std::string picture;
  glm::vec4 color{1.0f};  // colour with opacity (alpha)
  // Takes pointer input: while shown, a full-screen raycast target swallows
  // taps on every button drawn below it, whatever its opacity.
  bool raycastTarget = false;

  // The drawn opacity, a factor on top of the colour's alpha, with its own
  // timed fade in game time.
  float drawnAlpha() const { return drawnAlpha_; }
  void setDrawnAlpha(float alpha);
  void fadeDrawnAlpha(float target, float duration);
  bool fading() const { return fadeDuration_ > 0.0f; }
  // What the player sees: colour alpha x drawn opacity.
  float visibleAlpha() const { return color.a * drawnAlpha_; }

 protected:
  void onEnable() override;
  void onFrame() override;
  void onDisable() override;

 private:
  float drawnAlpha_ = 1.0f;
  float fadeFrom_ = 1.0f;
  float fadeTarget_ = 1.0f;
  float fadeDuration_ = 0.0f;
  float fadeElapsed_ = 0.0f;
};

class Text : public Component {
 public:
  std::string text;
  glm::vec4 color{1.0f};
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
  bool click();
};

class Toggle : public Component {
 public:
  bool isOn = false;
  bool interactable = true;
  SceneEvent onValueChanged;  // raised with 1 or 0

  void setIsOn(bool on);
};

class Slider : public Component {
 public:
  float value = 0.0f;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  SceneEvent onValueChanged;  // raised with the new value

  void setValue(float value);
};

class Dropdown : public Component {
 public:
  int value = 0;
  std::vector<std::string> options;
  SceneEvent onValueChanged;  // raised with the new index

  void setValue(int value);
};

// A group of interface elements drawn together, in the order of sortingOrder.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 offsetMin{0.0f};
  glm::vec2 offsetMax{0.0f};
  glm::vec2 anchoredPosition{0.0f};
};

// Lets authored bindings show and hide the object it sits on.
class Activator : public Component {
 public:
  void Show();
  void Hide();
};

void registerWidgets(Registry& registry);

}  // namespace tervanel
