/*
 * Places the level's camera from the hero's position alone; his heading plays no part, so the view
 * keeps one direction in the world. Both ways in, the smoothed one and the settled one, compute a
 * looked-at point and a wanted place, shorten the line between them where the cast reports a hit,
 * and build the rotation last, from the shortened place.
 */
#include "engine/window/view3d/follow_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/runtime/runtime.h"
#include "engine/world/physics/physics_system.h"
#include "game/platform/character.h"
#include "game/platform/scene_object.h"

namespace tervanel::view3d {

glm::vec3 FollowCamera::lookedAt(const ViewHero& hero) {
  const float lift = hero.mounted ? kMounted : 0.0f;
  return hero.position + glm::vec3(0.0f, kLookHeight + lift, kLookAhead);
}

// The two points must differ and must not lie straight above one another, or a normalize here
// divides by zero. The fixed offsets, 8.5 back and 2.2 up from target to camera, keep clear of
// both.
ViewCamera FollowCamera::looking(glm::vec3 from, glm::vec3 at) {
  ViewCamera camera;
  camera.position = from;
  const glm::vec3 forward = glm::normalize(at - from);
  // The rotation that takes +z to `forward` with +y kept up.
  const glm::mat3 basis(glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward)),
                        glm::cross(forward, glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward))),
                        forward);
  camera.rotation = glm::quat_cast(basis);
  return camera;
}

ViewCamera FollowCamera::ideal(const ViewHero& hero) {
  const float lift = hero.mounted ? kMounted : 0.0f;
  return looking(hero.position + glm::vec3(0.0f, kAbove + lift, -kBehind), lookedAt(hero));
}

glm::vec3 FollowCamera::clear(glm::vec3 target, glm::vec3 wanted, const CameraCast& cast) {
  if (!cast) return wanted;
  const std::optional<float> hit = cast(target, wanted);
  if (!hit) return wanted;
  const float length = glm::length(wanted - target);
  // Stops 0.05 short of the obstacle. With 8.78 between the points, a hit at 0.5 gives a reach of
  // 4.34; a hit at 0.1 gives 0.83, raised to 1.2.
  const float reach = std::max(kNearest, *hit * length - 0.05f);
  return target + (wanted - target) * std::min(1.0f, reach / std::max(length, 1e-4f));
}

ViewCamera FollowCamera::settled(const ViewHero& hero, const CameraCast& cast) {
  const glm::vec3 target = lookedAt(hero);
  return looking(clear(target, ideal(hero).position, cast), target);
}

ViewCamera FollowCamera::follow(const ViewHero& hero, float seconds, const CameraCast& cast) {
  const glm::vec3 wantedTarget = lookedAt(hero);
  const glm::vec3 wanted = ideal(hero).position;
  if (!started_) {
    started_ = true;
    target_ = wantedTarget;
    position_ = wanted;
  } else {
    // The exponential makes the easing independent of the frame rate: 1/60 s covers about 9.5% of
    // the remaining way, and two short steps cover as much as one long one.
    const float share = 1.0f - std::exp(-kFollowRate * std::max(0.0f, seconds));
    target_ += (wantedTarget - target_) * share;
    position_ += (wanted - position_) * share;
  }
  // The smoothed place, moved in at once where something stands in the way;
  // the smoothed place itself keeps easing, so the camera comes back out.
  return looking(clear(target_, position_, cast), target_);
}

CameraCast physicsCameraCast(Runtime& runtime, ObjectHandle hero) {
  PhysicsSystem* physics = PhysicsSystem::find(runtime);
  if (!physics) return {};
  // The function keeps the physics pointer, so it must not outlive that system; the hero's handle
  // is looked up anew at each cast.
  return [physics, hero](glm::vec3 from, glm::vec3 to) {
    const SceneObject* heroObject = hero.get();
    return physics->sphereCast(from, to, FollowCamera::kRadius, [heroObject](const SceneObject& object) {
      // Climbs the parents so that whatever hangs below the hero, such as a carried weapon, is
      // passed through too.
      for (const SceneObject* o = &object; o; o = o->parent().get()) {
        if (o == heroObject) return true;
      }
      const std::string& tag = object.tag();
      if (tag == "Player" || tag == "Enemy" || tag == "Horse" || tag == "Arrow") return true;
      return static_cast<bool>(object.getComponent<HealthComponent>());
    });
  };
}

}  // namespace tervanel::view3d
