/*
 * Turns window events into the game's input: keys become axis values, virtual buttons, taps on
 * on-screen buttons or calls into the game, while pointer events go to the touch handler. The set
 * of held keys and the state of the touches are the two sources, and the axes and the attack
 * button are recomputed from both together, so letting go of one source does not cancel the other.
 * Each event updates the layout size first, because key taps test whether their button can be
 * reached on that layout. Once a frame beforeFrame() must run ahead of the game, to let the
 * touches drop what is gone and then publish the result.
 */
#include "engine/window/desktop/play_controls.h"

#include "engine/world/character/hero_walk.h"
#include "engine/world/character/melee_input.h"
#include "engine/core/runtime/runtime.h"
#include "engine/device/system/headless_input.h"
#include "engine/device/input/keyboard_state.h"
#include "engine/interface/ui/interface_hit.h"
#include "engine/interface/ui/joystick.h"
#include "engine/interface/ui/pointer_input.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {

namespace {

// The on-screen buttons that keys stand for, by their path in a level.
constexpr std::string_view kAimButton = "Canvas/Controls/AimButton";
// The bows shoot while this virtual button is down and "LT" is held.
constexpr std::string_view kFireButton = "Fire";
constexpr std::string_view kPotionButton = "Canvas/Controls/PotionButton";
constexpr std::string_view kWeaponSwitch = "Canvas/Controls/WeaponSwitch";
constexpr std::string_view kPauseButton = "Canvas/PauseButton";

// The virtual button held while an attack key is down.
constexpr std::string_view kAttackButton = "Attack";

}  // namespace

// The height alone sets the scale; the width of the layout follows the window's shape. A window of
// 1920 x 1080 gives 1.5 pixels per unit and a layout of 1280 x 720, one of 1440 x 1080 gives 960 x
// 720. A height of zero falls back to a scale of 1, which keeps the divisions here and in
// toLayout() defined.
InterfaceScale InterfaceScale::forWindow(glm::vec2 windowPixels) {
  InterfaceScale scale;
  scale.pixelsPerUnit = windowPixels.y > 0.0f ? windowPixels.y / kReferenceHeight : 1.0f;
  scale.layoutSize = glm::vec2(windowPixels.x / scale.pixelsPerUnit, kReferenceHeight);
  return scale;
}

glm::vec2 InterfaceScale::toLayout(glm::vec2 windowPixel) const {
  // Flips the vertical axis after scaling: at 1.5 pixels per unit, pixel (300, 270) becomes (200,
  // 720 - 180), which is (200, 540).
  return {windowPixel.x / pixelsPerUnit, layoutSize.y - windowPixel.y / pixelsPerUnit};
}

PlayControls::PlayControls(Runtime& runtime, HeadlessInput& input)
    : runtime_(runtime), input_(input), touches_(runtime) {}

const std::vector<KeyBinding>& PlayControls::keyBindings() {
  // Text for the help only: keyDown() and keyUp() compare key names on their own, so a changed key
  // has to be changed there as well.
  static const std::vector<KeyBinding> bindings{
      {"w a s d / arrows", "walk (the joystick)"},
      {"space", "attack"},
      {"f", "strong attack"},
      {"q", "aim the bow (LT)"},
      {"g", "shoot while aiming"},
      {"e", "drink a potion"},
      {"r", "switch weapon"},
      {"m", "mount or dismount the horse"},
      {"escape", "pause"},
      {"k", "screenshot"},
  };
  return bindings;
}

std::string PlayControls::helpLine() {
  std::string line = "Keys:";
  bool first = true;
  for (const KeyBinding& binding : keyBindings()) {
    line += first ? " " : ", ";
    line += std::string(binding.keys) + " " + std::string(binding.action);
    first = false;
  }
  return line + "; mouse or touch taps the buttons, holds the attack and steers the joystick";
}

void PlayControls::handle(const WindowEvent& event, glm::vec2 windowPixels) {
  // Taken before the dispatch, since tapButton() has no window size of its own and uses this one.
  screen_ = InterfaceScale::forWindow(windowPixels).layoutSize;
  switch (event.kind) {
    case WindowEvent::Kind::KeyDown:
      keyDown(event.key);
      break;
    case WindowEvent::Kind::KeyUp:
      keyUp(event.key);
      break;
    case WindowEvent::Kind::PointerDown:
    case WindowEvent::Kind::PointerMove:
    case WindowEvent::Kind::PointerUp:
      pointer(event, windowPixels);
      break;
    default:
      break;
  }
}

void PlayControls::beforeFrame() {
  // The touches go first: they may drop a joystick or an attack button that is gone, and the two
  // updates after it read what is left.
  touches_.beforeFrame();
  updateAxes();
  updateAttackButton();
}

void PlayControls::pointer(const WindowEvent& event, glm::vec2 windowPixels) {
  const bool reached = touches_.handle(event, windowPixels);
  // Moves and lifts report false as well, so only a press may overwrite the answer.
  if (event.kind == WindowEvent::Kind::PointerDown) lastTapReached_ = reached;
  updateAxes();
  updateAttackButton();
}

void PlayControls::updateAttackButton() {
  // The virtual button is down while any of the three holds it. With space and f both held,
  // lifting space leaves it down; it goes up when f is lifted too, unless a finger still holds an
  // attack button.
  const bool down = held_.contains("space") || held_.contains("f") || touches_.attackHeld();
  // Passes on changes only, so calling this at each frame and event does not press a held button
  // again.
  if (down == input_.IsButtonDown(kAttackButton)) return;
  if (down) {
    input_.SetButtonDown(kAttackButton);
  } else {
    input_.SetButtonUp(kAttackButton);
  }
}

void PlayControls::keyDown(const std::string& key) {
  // A key already in the set is the repeat of a held key; without this check, holding e would tap
  // the potion button again and again.
  if (!held_.insert(key).second) return;
  // Every key also goes down on the game's keyboard ("k" takes a screenshot).
  if (KeyboardState::isKeyName(key)) KeyboardState::of(runtime_).press(runtime_, key);
  if (key == "w" || key == "a" || key == "s" || key == "d" || key == "up" || key == "down" ||
      key == "left" || key == "right") {
    updateAxes();
  } else if (key == "space") {
    // The button goes down before the attack is invoked, so code run by the attack already finds
    // it held.
    input_.SetButtonDown(kAttackButton);
    attack("WeakAttack");
  } else if (key == "f") {
    input_.SetButtonDown(kAttackButton);
    attack("StrongAttack");
  } else if (key == "q") {
    tapButton(kAimButton);
  } else if (key == "e") {
    tapButton(kPotionButton);
  } else if (key == "r") {
    tapButton(kWeaponSwitch);
  } else if (key == "g") {
    input_.SetButtonDown(kFireButton);
  } else if (key == "m") {
    HeroWalk::of(runtime_).toggleMount();
  } else if (key == "escape") {
    tapButton(kPauseButton);
  }
}

void PlayControls::keyUp(const std::string& key) {
  // A lift without a matching press changes nothing.
  if (held_.erase(key) == 0) return;
  if (key == "space" || key == "f") {
    updateAttackButton();
  } else if (key == "g") {
    input_.SetButtonUp(kFireButton);
  } else if (key == "q") {
    // The aim button holds "LT" until its next tap.
  } else {
    // Rebuilt from the keys still held, so this is harmless for keys that do not steer.
    updateAxes();
  }
}

void PlayControls::updateAxes() {
  auto down = [this](std::string_view a, std::string_view b) {
    return held_.contains(a) || held_.contains(b);
  };
  // Opposite keys cancel to 0, and two keys for the same direction still count as 1. With d held
  // and the stick at -0.25 the sum is 0.75.
  const float horizontal = (down("d", "right") ? 1.0f : 0.0f) - (down("a", "left") ? 1.0f : 0.0f);
  const float vertical = (down("w", "up") ? 1.0f : 0.0f) - (down("s", "down") ? 1.0f : 0.0f);
  // The joystick adds to the keys; SetAxis holds each sum to -1 … 1.
  const glm::vec2 stick = touches_.stick();
  input_.SetAxis("Horizontal", horizontal + stick.x);
  input_.SetAxis("Vertical", vertical + stick.y);
}

// Returns false when the object or its Button is missing or the button cannot be reached,
// otherwise what the click returns. An object without a RectTransform skips the reach test, and
// one with a blocker over it still goes on to click().
bool PlayControls::tapButton(std::string_view path) {
  SceneObject* object = runtime_.findActiveObject(path).get();
  if (!object) return false;
  Button* button = object->getComponent<Button>().get();
  if (!button) return false;
  // A key is a tap on its button: a panel drawn over the button takes it (a
  // full-screen one, such as the loading overlay, is said by the click).
  if (object->getComponent<RectTransform>() && !reachableControl(runtime_, *object, screen_) &&
      !PointerTargets::of(runtime_).blockerOf(*object)) {
    return false;
  }
  return button->click();
}

void PlayControls::attack(std::string_view operation) {
  // Not while the game stands still (paused, a level's end).
  if (runtime_.timeScale() == 0.0f) return;
  // Looked up at each attack, so no handle has to survive a scene change; a scene without this
  // component ignores the key.
  const ComponentHandle melee = runtime_.findFirstComponentByKindName("MeleeInput", false);
  if (melee) runtime_.invoke(melee, operation);
}

}  // namespace tervanel
