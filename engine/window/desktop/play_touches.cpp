#include "engine/window/desktop/play_touches.h"

#include <array>
#include <string_view>

#include "engine/world/character/melee_input.h"
#include "engine/core/runtime/runtime.h"
#include "engine/interface/ui/interface_hit.h"
#include "engine/interface/ui/joystick.h"
#include "engine/window/desktop/play_controls.h"
#include "engine/interface/ui/pointer_input.h"
#include "game/platform/character.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {

namespace {

// The level's attack buttons, by path: a finger held on one keeps swinging.
constexpr std::array<std::string_view, 2> kAttackButtons{
    "Canvas/Controls/Buttons/AttackButton",
    "Canvas/Controls/SwordUi/SwordAttack",
};

bool isAttackButton(const SceneObject& object) {
  const std::string path = object.path();
  for (std::string_view attack : kAttackButtons) {
    if (path == attack) return true;
  }
  return false;
}

bool holds(const RectTransform::Rect& rect, glm::vec2 point) {
  return point.x >= rect.min.x && point.x < rect.max.x && point.y >= rect.min.y &&
         point.y < rect.max.y;
}

}  // namespace

PlayTouches::PlayTouches(Runtime& runtime) : runtime_(runtime) {}

bool PlayTouches::handle(const WindowEvent& event, glm::vec2 windowPixels) {
  const InterfaceScale scale = InterfaceScale::forWindow(windowPixels);
  const glm::vec2 point = scale.toLayout(event.position);
  switch (event.kind) {
    case WindowEvent::Kind::PointerDown:
      return down(event.pointer, event.position, point, scale.layoutSize);
    case WindowEvent::Kind::PointerMove:
      move(event.pointer, event.position, point, scale.layoutSize);
      return false;
    case WindowEvent::Kind::PointerUp:
      up(event.pointer);
      return false;
    default:
      return false;
  }
}

bool PlayTouches::down(std::int64_t pointer, glm::vec2 pixel, glm::vec2 point, glm::vec2 screen) {
  // A finger that is already down (a lost lift) starts over.
  up(pointer);
  HeldPointers::Held& finger = pointers_.press(pointer, pixel);
  const ObjectHandle element = elementAt(runtime_, point, screen);
  const ObjectHandle control = controlAt(runtime_, point, screen);
  if (control) {
    // The tap runs the game's code, which never reaches the pointers.
    const bool reached = tapAt(runtime_, point, screen);
    SceneObject* object = control.get();
    if (reached && object && object->activeInHierarchy() && isAttackButton(*object)) {
      finger.button = control;
    }
    return reached;
  }
  Joystick* joystick = runtime_.findFirst<Joystick>().get();
  if (!joystick) return false;
  // A panel drawn above the joystick hides it and takes the touch.
  if (const SceneObject* panel = element.get();
      panel && drawnOrder(*panel, joystick->sceneObject()) == DrawnOrder::Above) {
    return false;
  }
  if (joystick->touchBegin(point, screen)) finger.joystick = joystick->ref<Joystick>();
  return false;
}

void PlayTouches::move(std::int64_t pointer, glm::vec2 pixel, glm::vec2 point, glm::vec2 screen) {
  // A pointer that slid off what it held stays held (and presses what it is
  // on) but takes nothing new.
  HeldPointers::Held* finger = pointers_.move(pointer, pixel);
  if (!finger) return;
  if (Joystick* joystick = finger->joystick.get()) joystick->touchMove(point);
  if (SceneObject* button = finger->button.get()) {
    if (!holds(screenRectOf(*button, screen), point)) finger->button = {};
  }
}

void PlayTouches::up(std::int64_t pointer) {
  const std::optional<HeldPointers::Held> finger = pointers_.release(pointer);
  if (!finger) return;
  if (Joystick* joystick = finger->joystick.get()) joystick->touchEnd();
}

void PlayTouches::beforeFrame() {
  for (auto& [pointer, finger] : pointers_.all()) {
    // The scene changed, or the joystick was hidden: the touch is over.
    if (finger.joystick && !(finger.joystick.get() && finger.joystick->held())) {
      finger.joystick = {};
    }
    SceneObject* object = finger.button.get();
    if (!(object && object->activeInHierarchy())) finger.button = {};
  }
  // A held attack button swings again once the last swing has struck; not
  // while the game stands still.
  if (runtime_.timeScale() == 0.0f) return;
  const MeleeInput* melee = runtime_.findFirst<MeleeInput>().get();
  if (!melee || melee->swinging()) return;
  for (auto& [pointer, finger] : pointers_.all()) {
    SceneObject* object = finger.button.get();
    Button* button = object ? object->getComponent<Button>().get() : nullptr;
    if (button && button->click()) break;
  }
}

glm::vec2 PlayTouches::stick() const {
  for (const auto& [pointer, finger] : pointers_.all()) {
    if (const Joystick* joystick = finger.joystick.get()) return joystick->axes();
  }
  return glm::vec2(0.0f);
}

bool PlayTouches::attackHeld() const {
  for (const auto& [pointer, finger] : pointers_.all()) {
    if (finger.button) return true;
  }
  return false;
}

}  // namespace tervanel
