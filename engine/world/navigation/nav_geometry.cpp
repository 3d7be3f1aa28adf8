/*
 * Ground and obstacle components join their world's NavigationSystem when enabled and leave it
 * when disabled.
 */
#include "engine/world/navigation/nav_geometry.h"

#include "engine/world/navigation/navigation_system.h"

namespace tervanel {

void NavigationGround::onEnable() {
  if (NavigationSystem* navigation = NavigationSystem::ensure(world())) {
    navigation->addGround(ref<NavigationGround>());
  }
}

void NavigationGround::onDisable() {
  // Looks the system up with find where onEnable uses ensure; when there is none, nothing is left
  // to remove.
  if (NavigationSystem* navigation = NavigationSystem::find(world())) {
    navigation->removeGround(handle());
  }
}

void NavigationObstacle::onEnable() {
  if (NavigationSystem* navigation = NavigationSystem::ensure(world())) {
    navigation->addObstacle(ref<NavigationObstacle>());
  }
}

void NavigationObstacle::onDisable() {
  if (NavigationSystem* navigation = NavigationSystem::find(world())) {
    navigation->removeObstacle(handle());
  }
}

}  // namespace tervanel
