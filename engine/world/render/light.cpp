/*
 * Binds SceneLight and its three tunable fields to the kind name "Light"; a light counts as active
 * only while it is enabled on an object active in its hierarchy.
 */
#include "engine/world/render/light.h"

#include "engine/register_kits.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {

bool SceneLight::active() const {
  return enabled() && sceneObject().activeInHierarchy();
}

void registerLights(Registry& registry) {
  registry.kind<SceneLight>("Light")
      .face<Light>()
      .field("intensity", &Light::intensity)
      .field("color", &Light::color)
      .field("range", &Light::range);
}

}  // namespace tervanel
