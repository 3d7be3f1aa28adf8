#pragma once
// A screen of a menu whose screens lie side by side in one canvas, and the
// camera mount from which the menu's camera shows it (the main screen is the
// canvas itself). The game's logic never reads it: a window shows the screen
// whose mount the menu camera is at, and headless runs leave every screen
// where it is authored.

#include "game/platform/component.h"
#include "game/platform/handles.h"

namespace tervanel {

class Registry;

class MenuScreen : public Component {
 public:
  ObjectHandle mount;  // authored: the camera mount this screen is seen from
};

}  // namespace tervanel
