#pragma once
// The level's third-person camera: behind the hero (on the side the
// joystick's "down" points, so that pushing the stick up walks the hero into
// the picture) and above, looking slightly down at him, following with
// smoothing in real time. Where a wall or a house stands between the hero and
// the camera, the camera moves in at once to stand before it (a sphere cast
// through the physics world), and eases back out once the way is clear.

#include <functional>
#include <optional>

#include "engine/window/view3d/view_gather.h"
#include "engine/window/view3d/view_scene.h"

namespace tervanel::view3d {

// How far along the segment from `from` to `to` (0 … 1) the camera's sphere
// first touches something that should stop it; none when nothing does.
using CameraCast = std::function<std::optional<float>(glm::vec3 from, glm::vec3 to)>;

class FollowCamera {
 public:
  static constexpr float kBehind = 7.0f;      // metres behind the hero
  static constexpr float kAbove = 3.5f;       // metres above his feet
  static constexpr float kLookHeight = 1.3f;  // the point looked at, above his feet
  static constexpr float kLookAhead = 1.5f;   // and ahead of him
  static constexpr float kMounted = 0.8f;     // everything raised this much on the horse
  static constexpr float kFollowRate = 6.0f;  // of the remaining way, per second
  static constexpr float kRadius = 0.35f;     // the camera's sphere
  static constexpr float kNearest = 1.2f;     // never nearer the looked-at point than this

  // Where the camera wants to be for the hero, before any wall.
  static ViewCamera ideal(const ViewHero& hero);
  // The camera standing where it settles for the hero (no smoothing): the
  // headless pictures' camera.
  static ViewCamera settled(const ViewHero& hero, const CameraCast& cast);

  // The camera after `seconds` of real time following the hero. The first
  // call after reset() starts settled.
  ViewCamera follow(const ViewHero& hero, float seconds, const CameraCast& cast);
  void reset() { started_ = false; }

 private:
  static glm::vec3 lookedAt(const ViewHero& hero);
  static glm::vec3 clear(glm::vec3 target, glm::vec3 wanted, const CameraCast& cast);
  static ViewCamera looking(glm::vec3 from, glm::vec3 at);

  bool started_ = false;
  glm::vec3 position_{0.0f};
  glm::vec3 target_{0.0f};
};

// The camera cast through the world's physics: solids only, passing through
// the hero, his horse and every character (what has health or a tag the
// game fights over), so only walls, houses and the like move the camera.
CameraCast physicsCameraCast(tervanel::Runtime& runtime, ObjectHandle hero);

}  // namespace tervanel::view3d
