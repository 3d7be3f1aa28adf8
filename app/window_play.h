#pragma once
// The game's side of a played window, without the window itself: the
// controls that turn the window's keys and pointers into the game's input,
// the drags on the menu's models, the menu view that slides its screens, and
// the hero's walk by the joystick. A play session runs its frames through
// one; a script that replays a recorded session (`window W H`) runs its
// frames through another, so that both go through the same code.

#include <glm/vec2.hpp>

#include "engine/window/desktop/game_window.h"
#include "engine/window/desktop/menu_view.h"
#include "engine/window/desktop/model_drag.h"
#include "engine/window/desktop/play_controls.h"

namespace tervanel {

class HeadlessInput;
class Runtime;

class WindowPlay {
 public:
  WindowPlay(Runtime& runtime, HeadlessInput& input);

  // One event of a window whose drawing size is `windowPixels` (keys and
  // pointers; others change nothing).
  void handle(const WindowEvent& event, glm::vec2 windowPixels);
  // Around each game frame; `windowPixels` is the window's size after it.
  void beforeFrame();
  void afterFrame(glm::vec2 windowPixels);

  const PlayControls& controls() const { return controls_; }
  const MenuView& menuView() const { return menuView_; }

 private:
  Runtime& runtime_;
  PlayControls controls_;
  ModelDrag modelDrag_;
  MenuView menuView_;
};

}  // namespace tervanel
