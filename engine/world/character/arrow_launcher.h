#pragma once
// The launching both bows share (game/platform/bow.h): the fire button's
// press, the turn to the nearest enemy while aiming, the rules a shot must
// pass and the arrow's release. Each bow holds one and says, every time it
// asks, whose turn it is.

#include <string>

namespace tervanel {

class Bow;
class SceneObject;
class World;

class ArrowLauncher {
 public:
  // Whether the owning bow is the one that shoots now, and the object that
  // turns and shoots (the hero, or the horse; null when none).
  struct Turn {
    bool shootsNow = false;
    SceneObject* shooter = nullptr;
  };

  // `noun` names the bow on the timeline: "bow" or "mounted bow".
  explicit ArrowLauncher(const char* noun) : noun_(noun) {}

  // The bow's frame step: follows the fire button, turns an aiming shooter
  // to the nearest enemy, and shoots on the button's press.
  void frame(Bow& bow, const Turn& turn);
  // Shoots when the rules allow it; a refused shot is noted with why.
  void shoot(Bow& bow, const Turn& turn);

  int shots() const { return shots_; }
  static bool aiming(World& world);

 private:
  void aimAtNearestEnemy(const Bow& bow, SceneObject& body) const;
  void refuse(const Bow& bow, const char* why) const;

  const char* noun_;
  bool fireWasDown_ = false;
  double nextShotAt_ = 0.0;
  int shots_ = 0;
};

}  // namespace tervanel
