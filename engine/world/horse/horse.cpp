/*
 * Keeps the horse's mounted state and its water state. Mount() and Dismount() change the state,
 * place the hero and then raise their event; MountAction() is the guarded way in, checking the
 * hero before it calls them. The swim state polls the water volumes and passes the result on
 * through the shared Swimmming flag, from which HeroLocomotion picks the riding speed.
 */
#include "engine/world/horse/horse.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "engine/world/character/facing.h"
#include "engine/world/character/water_volume.h"
#include "engine/world/navigation/navigation_system.h"
#include "game/platform/character.h"
#include "game/platform/riding.h"
#include "game/platform/scene_object.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

SceneObject* heroOf(World& world) {
  Ref<HeroController> hero = world.findFirst<HeroController>();
  return hero ? &hero->sceneObject() : nullptr;
}

// A point moved onto the level's navigation mesh when there is one nearby.
glm::vec3 onMesh(World& world, glm::vec3 point) {
  const NavigationSystem* navigation = NavigationSystem::find(world);
  const NavMesh* mesh = navigation ? navigation->mesh() : nullptr;
  if (!mesh) return point;
  const std::optional<NavPoint> found = mesh->placement(point);
  return found ? found->position : point;
}

}  // namespace

// Checks neither distance nor the hero's health; those tests are in MountAction(), so a direct
// caller has to make its own. A repeated call does nothing and raises no second event.
void HorseMount::Mount() {
  if (mounted_) return;
  mounted_ = true;
  world().report("horse " + sceneObject().name() + " mount");
  // In the saddle: the rider goes where the horse goes (the hero's locomotion
  // keeps it there).
  if (SceneObject* hero = heroOf(world())) {
    hero->setWorldPose(sceneObject().worldPosition(), sceneObject().worldRotation());
  }
  // Raised last, so listeners find mounted() already true and the hero already in place.
  onMount.raise();
}

void HorseMount::Dismount() {
  if (!mounted_) return;
  mounted_ = false;
  world().report("horse " + sceneObject().name() + " dismount");
  if (SceneObject* hero = heroOf(world())) {
    // The offset is in the horse's space and turns with it: (1, 0, 0) on an unscaled horse yawed
    // 90 degrees about +y lands 1 m along the world's -z.
    const glm::vec3 beside =
        glm::vec3(sceneObject().worldMatrix() * glm::vec4(dismountOffset, 1.0f));
    // onMesh() keeps the raw point when there is no mesh or no placement for it, so the hero
    // always gets down somewhere.
    hero->setWorldPose(onMesh(world(), beside), sceneObject().worldRotation());
  }
  onDismount.raise();
}

void HorseMount::MountAction() {
  if (mounted_) {
    Dismount();
    return;
  }
  SceneObject* hero = heroOf(world());
  if (!hero) {
    world().report("horse " + sceneObject().name() + " mount ignored: no hero");
    return;
  }
  if (Ref<HeroController> controller = hero->getComponent<HeroController>();
      controller && controller->IsDead()) {
    world().report("horse " + sceneObject().name() + " mount ignored: the hero is dead");
    return;
  }
  // Height counts here, and a hero at exactly mountDistance may still mount.
  if (glm::distance(hero->worldPosition(), sceneObject().worldPosition()) > mountDistance) {
    world().report("horse " + sceneObject().name() + " mount ignored: the hero is too far");
    return;
  }
  Mount();
}

void HorseSwimState::EnterWater() {
  world().report("horse " + sceneObject().name() + " enter water");
  world().shared<WeaponFlags>().Swimmming = true;
}

void HorseSwimState::LeaveWater() {
  world().report("horse " + sceneObject().name() + " leave water");
  world().shared<WeaponFlags>().Swimmming = false;
}

void HorseSwimState::onFrame() {
  const bool inside = WaterVolume::anyContains(world(), sceneObject().worldPosition());
  // Acts only on a change, so the flag is written and reported once per crossing, not each frame.
  // Moving between overlapping volumes is no crossing, since the test covers all volumes together.
  if (inside == insideVolume_) return;
  insideVolume_ = inside;
  if (inside) {
    EnterWater();
  } else {
    LeaveWater();
  }
}

}  // namespace tervanel
