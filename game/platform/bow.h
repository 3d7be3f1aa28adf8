#pragma once
// What the hero's bow and the mounted bow share: while the aim trigger "LT"
// is held, the shooter turns to the nearest enemy within aimRange; the fire
// button's press (or Shoot) releases an arrow, an instance of the template
// arrowTemplate, from launchHeight above the shooter along its facing, and
// raises onShot. A shot needs the aim trigger held, the shooter's turn (the
// bow on foot, the mounted bow while riding), dry ground and shotSeconds
// since the last one; a refused shot is noted on the timeline with why.

#include <string>

#include "game/platform/component.h"
#include "game/platform/scene_event.h"

namespace tervanel {

class SceneObject;

class ArrowLauncher : public Component {
 public:
  std::string arrowTemplate = "Arrow";  // authored: the arrow's object template
  std::string fireButton = "Fire";      // authored: the virtual button that shoots
  float shotSeconds = 0.6f;             // authored: game time between two shots
  float aimRange = 25.0f;               // authored, m
  float launchHeight = 1.5f;            // authored, m above the shooter's feet
  SceneEvent onShot;                    // the scene counts the arrow through it

  // Shoots when the rules above allow it.
  void Shoot();
  int shots() const { return shots_; }
  bool aiming() const;

 protected:
  void onFrame() override;
  // Whether this launcher is the one that shoots now.
  virtual bool shootsNow() const = 0;
  // The object that turns and shoots (the hero, or the horse); null when none.
  virtual SceneObject* shooter() const = 0;
  // "bow" or "mounted bow", for the timeline.
  virtual const char* noun() const = 0;

 private:
  void aimAtNearestEnemy(SceneObject& body);
  bool refuse(const char* why);

  bool fireWasDown_ = false;
  double nextShotAt_ = 0.0;
  int shots_ = 0;
};

}  // namespace tervanel
