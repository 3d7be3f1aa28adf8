#pragma once
// The engine's interface widgets: the implementations of the widget faces
// the game knows (game/platform/widgets.h), registered under the faces'
// names ("Image", "Button", ...), and the activator the game never names.

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "game/platform/widgets.h"

namespace tervanel {

class ImageWidget final : public Image {
 public:
  float drawnAlpha() const override { return drawnAlpha_; }
  void setDrawnAlpha(float alpha) override;
  void fadeDrawnAlpha(float target, float duration) override;
  bool fading() const override { return fadeDuration_ > 0.0f; }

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

class ButtonWidget final : public Button {
 public:
  bool click() override;
};

class ToggleWidget final : public Toggle {
 public:
  void setIsOn(bool on) override;
  bool click() override;
};

class SliderWidget final : public Slider {
 public:
  void setValue(float value) override;
  void setValueWithoutNotify(float value) override;
  bool drag(float value) override;

 private:
  bool accept(float& value);
};

class DropdownWidget final : public Dropdown {
 public:
  void setValue(int value) override;
  void setValueWithoutNotify(int value) override;
  void addOptions(const std::vector<std::string>& more) override;
  void clearOptions() override;
  bool choose(int index) override;
  void refreshShownValue() override;

 protected:
  void onLoad() override { refreshShownValue(); }

 private:
  int held(int value) const;
};

class RectTransformWidget final : public RectTransform {
 public:
  void setOffsetMin(glm::vec2 offset) override;
  void setOffsetMax(glm::vec2 offset) override;
  Rect rectIn(const Rect& parent) const override;
};

// Lets authored bindings show and hide the object it sits on.
class Activator : public Component {
 public:
  void Show();
  void Hide();
};

}  // namespace tervanel
