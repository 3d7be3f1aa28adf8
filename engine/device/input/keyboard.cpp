/*
 * Stores for each key the number of the frame in which it goes down; GetKeyDown compares that
 * number with the current frame. Nothing is cleared when a frame ends: the count moves on and the
 * comparison fails by itself. KeyboardState::of has to come first, since it sets the world from
 * which GetKeyDown reads the frame.
 */
#include "engine/device/input/keyboard_state.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "engine/core/runtime/runtime.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

constexpr std::array<std::string_view, 9> kNamedKeys{
    "space", "return", "escape", "tab", "backspace", "up", "down", "left", "right"};

// The number of the frame that runs now, or of the next when between frames.
std::uint64_t frameNow(World& world) {
  const auto* runtime = dynamic_cast<const Runtime*>(&world);
  return runtime ? runtime->frameCount() : 0;
}

}  // namespace

Keyboard& Keyboard::of(World& world) {
  return KeyboardState::of(world);
}

KeyboardState& KeyboardState::of(World& world) {
  KeyboardState& keyboard = world.shared<KeyboardState>();
  keyboard.world_ = &world;
  return keyboard;
}

bool KeyboardState::isKeyName(std::string_view key) {
  if (key.size() == 1) return (key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9');
  return std::find(kNamedKeys.begin(), kNamedKeys.end(), key) != kNamedKeys.end();
}

bool KeyboardState::press(World& world, std::string_view key) {
  if (!isKeyName(key)) return false;
  const auto* runtime = dynamic_cast<const Runtime*>(&world);
  const bool inFrame = runtime && runtime->inFrame();
  // A press during frame 7 is stored as 8, so that code running early in a frame sees it as well
  // as code running late. Between frames, with 8 next, frameNow already gives 8.
  downInFrame_.insert_or_assign(std::string(key), frameNow(world) + (inFrame ? 1 : 0));
  world.report("key " + std::string(key) + " down");
  return true;
}

bool KeyboardState::GetKeyDown(std::string_view key) const {
  assert(world_ && "a keyboard is reached through KeyboardState::of");
  const auto found = downInFrame_.find(key);
  return found != downInFrame_.end() && found->second == frameNow(*world_);
}

}  // namespace tervanel
