/*
 * Finds who was hurt by comparing health between two updates, and turns the resulting splashes
 * into shapes for a picture. `update` is meant to run after each game frame: it drops faded
 * splashes, adds new ones and then replaces the stored healths. `addTo` changes nothing here, so
 * one update can serve several pictures.
 */
#include "engine/window/worldview/blood_splashes.h"

#include <algorithm>
#include <typeindex>
#include <variant>

#include "engine/core/runtime/runtime.h"
#include "game/platform/character.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

// The index fills the high 32 bits and the generation the low ones, so handles that share an index
// but differ in generation get separate entries.
std::uint64_t keyOf(const ObjectHandle& handle) {
  return (static_cast<std::uint64_t>(handle.index()) << 32) | handle.generation();
}

// The allied soldiers keep their health in a field of their own game
// component ("Bot"), read here through the registry by the field's name.
struct SoldierHealth {
  // Where no such kind is registered, `field` stays null and `read` finds no health.
  explicit SoldierHealth(const Registry& registry) {
    const KindInfo* kind = registry.find("Bot");
    if (!kind) return;
    type = kind->type;
    field = kind->findField("health");
  }
  const FieldInfo* field = nullptr;
  std::type_index type = typeid(void);

  bool read(const SceneObject& object, float& health) const {
    // Guards the `std::get<float>` below, which throws on a value of another type.
    if (!field || field->type != FieldType::Float) return false;
    for (const ComponentHandle& handle : object.components()) {
      const Component* component = handle.get();
      if (component && std::type_index(typeid(*component)) == type) {
        health = std::get<float>(field->read(*component));
        return true;
      }
    }
    return false;
  }
};

}  // namespace

void BloodSplashes::update(const Runtime& runtime) {
  const double now = runtime.gameTime();
  std::erase_if(splashes_, [now](const Splash& s) { return now - s.start >= kSeconds; });
  // Holds only objects met in this pass: one that was inactive is forgotten, and its first health
  // on return makes no splash.
  std::unordered_map<std::uint64_t, float> seen;
  seen.reserve(health_.size());
  const SoldierHealth soldiers(runtime.registry());
  runtime.forEachObject([&](SceneObject& object) {
    if (!object.activeInHierarchy()) return true;
    float health = 0.0f;
    if (const HealthComponent* h = object.getComponent<HealthComponent>().get()) {
      health = h->CurrentHealth();
    } else if (const HeroController* hero = object.getComponent<HeroController>().get()) {
      health = hero->CurrentHealth();
    } else if (!soldiers.read(object, health)) {
      return true;
    }
    const std::uint64_t key = keyOf(object.handle());
    seen.emplace(key, health);
    const auto before = health_.find(key);
    if (before != health_.end() && health < before->second) {
      const glm::vec3 at = object.worldPosition();
      // The remainder, 0 to 627, becomes an angle of 0 to 6.27 radians, the same for an object
      // each time.
      splashes_.push_back(
          Splash{{at.x, at.z}, now, static_cast<float>((key * 2654435761u) % 628u) / 100.0f});
    }
    return true;
  });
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
    // At an age of 0.25 s the opacity is 0.5 and the size 1.1.
    shape.opacity = static_cast<float>(1.0 - age / kSeconds);
    // It spreads a little as it fades.
    shape.size = glm::vec2(0.8f + 0.6f * static_cast<float>(age / kSeconds));
    picture.shapes.push_back(shape);
  }
}

}  // namespace tervanel
