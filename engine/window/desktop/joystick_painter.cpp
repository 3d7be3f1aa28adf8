#include "engine/window/desktop/joystick_painter.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include "engine/core/runtime/runtime.h"
#include "engine/interface/ui/interface_hit.h"
#include "engine/interface/ui/joystick.h"
#include "engine/window/desktop/paint_target.h"
#include "engine/window/desktop/play_controls.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {

namespace {

// The base's ring and the knob, in their authored images' colours when they
// have them.
constexpr glm::vec4 kBaseColour{0.2f, 0.21f, 0.24f, 1.0f};
constexpr glm::vec4 kKnobColour{0.62f, 0.63f, 0.68f, 1.0f};
// The base is drawn lighter at its rim and see-through inside, so the view
// below shows.
constexpr float kBaseFill = 0.45f;
constexpr float kRimWidth = 0.08f;  // of the radius

glm::vec4 imageColour(const SceneObject* object, glm::vec4 fallback) {
  const Image* image = object ? object->getComponent<Image>().get() : nullptr;
  return image ? image->color : fallback;
}

Color toColor(glm::vec4 colour, float opacity) {
  auto channel = [](float c) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
  };
  return {channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a * opacity)};
}

}  // namespace

void paintJoystick(const Runtime& runtime, PaintTarget& target) {
  const Joystick* joystick = runtime.findFirst<Joystick>().get();
  if (!joystick || !joystick->visible() || !(joystick->opacity() > 0.0f)) return;
  const SceneObject& base = joystick->sceneObject();
  if (!base.activeInHierarchy()) return;
  const glm::vec2 pixels(static_cast<float>(target.width()), static_cast<float>(target.height()));
  const InterfaceScale scale = InterfaceScale::forWindow(pixels);
  const RectTransform::Rect rect = screenRectOf(base, scale.layoutSize);
  const glm::vec2 size = rect.max - rect.min;
  const float radius = 0.5f * std::min(size.x, size.y);
  if (!(radius > 0.0f)) return;
  // Layout units (origin lower left) to window pixels (origin top left).
  auto toPixels = [&](glm::vec2 units) {
    return glm::vec2(units.x, scale.layoutSize.y - units.y) * scale.pixelsPerUnit;
  };
  const glm::vec2 centre = toPixels((rect.min + rect.max) * 0.5f);
  const float opacity = joystick->opacity();
  const glm::vec4 baseColour = imageColour(&base, kBaseColour);
  const glm::vec4 rim = glm::mix(baseColour, glm::vec4(1.0f), 0.35f);
  target.fillDisc(centre, radius * scale.pixelsPerUnit, toColor(rim, opacity));
  target.fillDisc(centre, radius * (1.0f - kRimWidth) * scale.pixelsPerUnit,
                  toColor(baseColour, opacity * kBaseFill));

  const SceneObject* knob = base.children().empty() ? nullptr : base.children().front().get();
  // The joystick moves the knob's own rectangle; without one the knob is a
  // disc of 0.4 of the base at the touch's offset.
  float knobRadius = 0.4f * radius;
  glm::vec2 knobCentre = toPixels((rect.min + rect.max) * 0.5f + joystick->knobOffset());
  if (knob && knob->getComponent<RectTransform>()) {
    const RectTransform::Rect knobRect = screenRectOf(*knob, scale.layoutSize);
    const glm::vec2 knobSize = knobRect.max - knobRect.min;
    knobRadius = 0.5f * std::min(knobSize.x, knobSize.y);
    knobCentre = toPixels((knobRect.min + knobRect.max) * 0.5f);
  }
  target.fillDisc(knobCentre, knobRadius * scale.pixelsPerUnit,
                  toColor(imageColour(knob, kKnobColour), opacity));
}

}  // namespace tervanel
