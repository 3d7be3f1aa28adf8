#pragma once
// Interface widgets: state that components read and set. A bar is an image
// whose object's horizontal scale is the shown fraction.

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

  // The drawn opacity, a factor on top of the colour's alpha, with its own
  // timed fade in game time.
  float drawnAlpha() const { return drawnAlpha_; }
  void setDrawnAlpha(float alpha);
  void fadeDrawnAlpha(float target, float duration);
  bool fading() const { return fadeDuration_ > 0.0f; }
  // What the player sees: colour alpha x drawn opacity.
  float visibleAlpha() const { return color.a * drawnAlpha_; }

 protected:
  void onFrame() override;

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

  // A player's click: raises onClick when the button is active, enabled and
  // interactable. Returns whether it did.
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
