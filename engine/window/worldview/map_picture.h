#pragma once
// The mission menu's map: while the level's map panel ("Canvas/Map") is
// shown, the level from above (the world view) is drawn inside the panel,
// the whole ground fitted in, the hero and everyone where they stand.

#include <memory>

#include "engine/window/desktop/paint_target.h"

namespace tervanel {

class BloodSplashes;
class Runtime;

class MapPicture {
 public:
  // Draws the map into the panel's rectangle on `target` (laid out like the
  // interface, 720 units tall and scaled to the target's pixels); nothing
  // when no map panel is shown. True when it drew.
  bool draw(const Runtime& runtime, PaintTarget& target);

 private:
  std::unique_ptr<PaintTarget> picture_;  // the map, at the panel's size in pixels
};

}  // namespace tervanel
