/*
 * Turns drops in health into blood marks on the ground. Each update compares the health of every
 * active object with what the previous update stored, adds a splash where it fell, and replaces
 * the stored values; addTo then draws the splashes still fading.
 */
#include "engine/worldview/blood_splashes.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "game/platform/character.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

// The generation is part of the key, so an object that reuses an index does not inherit its
// predecessor's health.
std::uint64_t keyOf(const ObjectHandle& handle) {
  return (static_cast<std::uint64_t>(handle.index()) << 32) | handle.generation();
}

}  // namespace

void BloodSplashes::update(const Runtime& runtime) {
  const double now = runtime.gameTime();
  std::erase_if(splashes_, [now](const Splash& s) { return now - s.start >= kSeconds; });
  std::unordered_map<std::uint64_t, float> seen;
  seen.reserve(health_.size());
  runtime.forEachObject([&](SceneObject& object) {
    if (!object.activeInHierarchy()) return true;
    float health = 0.0f;
    if (const HealthComponent* h = object.getComponent<HealthComponent>().get()) {
      health = h->CurrentHealth();
    } else if (const HeroController* hero = object.getComponent<HeroController>().get()) {
      health = hero->CurrentHealth();
    } else {
      return true;
    }
    const std::uint64_t key = keyOf(object.handle());
    seen.emplace(key, health);
    const auto before = health_.find(key);
    if (before != health_.end() && health < before->second) {
      const glm::vec3 at = object.worldPosition();
      // The turn comes from the key, so one object's splashes share an angle, between 0 and 6.27.
      splashes_.push_back(
          Splash{{at.x, at.z}, now, static_cast<float>((key * 2654435761u) % 628u) / 100.0f});
    }
    return true;
  });
  // Objects not seen this time are forgotten, so one that returns with less health leaves no
  // splash.
  health_ = std::move(seen);
}

void BloodSplashes::addTo(WorldPicture& picture, double now) const {
  for (const Splash& splash : splashes_) {
    const double age = now - splash.start;
    if (age < 0.0 || age >= kSeconds) continue;
    WorldShape shape;
    shape.kind = WorldKind::Blood;
    shape.centre = splash.centre;
    shape.yaw = splash.turn;
    // Halfway through its life a splash has opacity 0.5 and size 1.1.
    shape.opacity = static_cast<float>(1.0 - age / kSeconds);
    // It spreads a little as it fades.
    shape.size = glm::vec2(0.8f + 0.6f * static_cast<float>(age / kSeconds));
    picture.shapes.push_back(shape);
  }
}

}  // namespace tervanel
