#pragma once
// What the hero's bow and the mounted bow share: while the aim trigger "LT"
// is held, the shooter turns to the nearest enemy within aimRange; the fire
// button's press (or Shoot) releases an arrow, an instance of the template
// arrowTemplate, from launchHeight above the shooter along its facing, and
// raises onShot. A shot needs the aim trigger held, the shooter's turn (the
// bow on foot, the mounted bow while riding), dry ground and shotSeconds
// since the last one; a refused shot is noted on the timeline with why.

#include <string>

#include "game/platform/animator.h"
#include "game/platform/component.h"
#include "game/platform/handles.h"
#include "game/platform/scene_event.h"

namespace tervanel {

class Bow : public Component {
 public:
  std::string arrowTemplate = "Arrow";  // authored: the arrow's object template
  std::string fireButton = "Fire";      // authored: the virtual button that shoots
  float shotSeconds = 0.6f;             // authored: game time between two shots
  float aimRange = 25.0f;               // authored, m
  float launchHeight = 1.5f;            // authored, m above the shooter's feet
  SceneEvent onShot;                    // the scene counts the arrow through it

  // Shoots when the rules above allow it.
  virtual void Shoot() = 0;
  virtual int shots() const = 0;
  virtual bool aiming() const = 0;
  // The animator on the bow's own object; empty when the object carries none.
  virtual Ref<Animator> animator() const = 0;
};

}  // namespace tervanel
