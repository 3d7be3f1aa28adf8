/*
 * Turns live scene objects into a flat list of shapes seen from above. gatherWorld walks the
 * runtime's objects, drops the inactive ones and passes the rest to classify, which picks a kind
 * by tag, name or component and builds the shape from a box collider or a fixed size. If a horse
 * is mounted, the hero's shape is then moved onto it, and the sort into drawing order comes last.
 * Component kinds are looked up afresh at each call.
 */
#include "engine/window/worldview/world_scene.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <typeindex>

#include "engine/core/runtime/runtime.h"
#include "engine/world/horse/horse.h"
#include "game/platform/character.h"
#include "game/platform/light.h"
#include "game/platform/physics.h"
#include "game/platform/registry.h"
#include "game/platform/scene_object.h"

namespace tervanel {

namespace {

// A water object with no collider of its own is drawn as a pool of this size
// (metres along x and z), stretched by its object's scale.
constexpr glm::vec2 kWaterPool{12.0f, 6.0f};
// Fixed footprints in metres, used without looking at colliders: x is the width across and y the
// length along the facing, so an arrow is 0.15 wide and 1 long.
constexpr glm::vec2 kCharacterSize{1.2f, 1.2f};
constexpr glm::vec2 kHorseSize{1.0f, 2.2f};
constexpr glm::vec2 kDeerSize{0.7f, 1.5f};
constexpr glm::vec2 kArrowSize{0.15f, 1.0f};
constexpr glm::vec2 kTorchSize{0.5f, 0.5f};

// The component kinds the view knows things by, looked up by name once per
// gathering (kinds the registry lacks match nothing).
struct KnownKinds {
  explicit KnownKinds(const Registry& registry) {
    // A name the registry lacks becomes void, the marker that hasKind refuses, so an unknown kind
    // can't match a component.
    auto type = [&](std::string_view name) {
      const KindInfo* info = registry.find(name);
      return info ? info->type : std::type_index(typeid(void));
    };
    obstacle = type("NavigationObstacle");
    door = type("Door");
    wagon = type("PullWagons");
    torch = type("twinkle");
    campfire = type("FireLightScript");
    soldier = type("Bot");
    deer = type("Geyik");
    villager = type("Halk");
    follower = type("FollowSomeOne");
    patrol = type("NpcController");
  }
  std::type_index obstacle = typeid(void), door = typeid(void), wagon = typeid(void),
                  torch = typeid(void), campfire = typeid(void), soldier = typeid(void),
                  deer = typeid(void), villager = typeid(void), follower = typeid(void),
                  patrol = typeid(void);
};

bool hasKind(const SceneObject& object, std::type_index kind) {
  if (kind == std::type_index(typeid(void))) return false;
  for (const ComponentHandle& handle : object.components()) {
    const Component* component = handle.get();
    // Compares the component's dynamic type exactly, so a class derived from the wanted kind does
    // not match.
    if (component && std::type_index(typeid(*component)) == kind) return true;
  }
  return false;
}

// The turn about the up axis that takes +z to the object's forward.
float yawOf(const SceneObject& object) {
  // Only the ground part of forward counts, so a tilt short of vertical drops out: facing +z gives
  // 0 and facing +x gives atan2(1, 0), about 1.57.
  const glm::vec3 forward = object.worldRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  return std::atan2(forward.x, forward.z);
}

glm::vec2 flat(glm::vec3 v) {
  return {v.x, v.z};
}

// The footprint of the object's first box collider, scaled by its object.
std::optional<WorldShape> boxShape(const SceneObject& object, WorldKind kind) {
  const Ref<Collider> box = findCollider(object, ColliderShape::Box);
  const Collider* collider = box.get();
  if (!collider) return std::nullopt;
  const glm::vec3 scale = object.transform().scale;
  WorldShape shape;
  shape.kind = kind;
  // The collider's centre is in the object's own space, so the full matrix places it; the 1 in w
  // lets the translation apply.
  shape.centre = flat(object.worldMatrix() * glm::vec4(collider->center, 1.0f));
  // A mirrored object has a negative scale, and abs keeps the extent positive: a 2 by 4 box scaled
  // by -3 in x and 0.5 in z becomes 6 by 2.
  shape.size =
      glm::vec2(collider->size.x * std::abs(scale.x), collider->size.z * std::abs(scale.z));
  shape.yaw = yawOf(object);
  return shape;
}

WorldShape pointShape(const SceneObject& object, WorldKind kind, glm::vec2 size) {
  WorldShape shape;
  shape.kind = kind;
  shape.centre = flat(object.worldPosition());
  shape.size = size;
  shape.yaw = yawOf(object);
  return shape;
}

// Sums the active lights on the object and, by recursion, on its descendants. An inactive child
// cuts off its whole branch, and a negative intensity counts as 0: lights of 1.5, 0.5 and -1 give
// 2.
float lightBelow(const SceneObject& object) {
  float sum = 0.0f;
  if (const Light* light = object.getComponent<Light>().get(); light && light->active()) {
    sum += std::max(0.0f, light->intensity);
  }
  for (const ObjectHandle& child : object.children()) {
    if (const SceneObject* c = child.get(); c && c->activeInHierarchy()) sum += lightBelow(*c);
  }
  return sum;
}

bool fallen(const SceneObject& object) {
  const HealthComponent* health = object.getComponent<HealthComponent>().get();
  return health && health->IsDead();
}

// The first test that matches decides, so their order matters: tags, then the horse mount, then
// names, then component kinds. Where a branch returns boxShape directly, a thing without a box
// collider gives no shape and the later tests are not tried.
std::optional<WorldShape> classify(const SceneObject& object, const KnownKinds& kinds) {
  const std::string& tag = object.tag();
  // The tag alone is not enough: a "Player" object without a HeroController goes on to the later
  // tests.
  if (tag == "Player" && object.getComponent<HeroController>()) {
    return pointShape(object, WorldKind::Hero, kCharacterSize);
  }
  if (tag == "Arrow") return pointShape(object, WorldKind::Arrow, kArrowSize);
  if (tag == "Enemy") {
    WorldShape shape = pointShape(object, WorldKind::Enemy, kCharacterSize);
    shape.fallen = fallen(object);
    return shape;
  }
  if (object.getComponent<HorseMount>()) return pointShape(object, WorldKind::Horse, kHorseSize);
  if (object.name() == "Ground" && !object.parent()) return boxShape(object, WorldKind::Ground);
  if (object.name() == "Water") {
    if (auto shape = boxShape(object, WorldKind::Water)) return shape;
    const glm::vec3 scale = object.transform().scale;
    // With a scale of 2 along x and 0.5 along z the pool is 24 by 3 metres.
    return pointShape(object, WorldKind::Water,
                      kWaterPool * glm::vec2(std::abs(scale.x), std::abs(scale.z)));
  }
  if (hasKind(object, kinds.obstacle)) {
    return boxShape(object, WorldKind::Obstacle);
  }
  if (hasKind(object, kinds.door)) {
    if (auto shape = boxShape(object, WorldKind::Door)) return shape;
    return pointShape(object, WorldKind::Door, glm::vec2(3.0f, 0.5f));
  }
  if (hasKind(object, kinds.wagon)) {
    if (auto shape = boxShape(object, WorldKind::Wagon)) return shape;
    return pointShape(object, WorldKind::Wagon, glm::vec2(1.6f, 2.6f));
  }
  if (hasKind(object, kinds.torch) || hasKind(object, kinds.campfire)) {
    WorldShape shape = pointShape(object, WorldKind::Torch, kTorchSize);
    shape.light = lightBelow(object);
    return shape;
  }
  if (hasKind(object, kinds.soldier)) return pointShape(object, WorldKind::Soldier, kCharacterSize);
  if (hasKind(object, kinds.deer)) {
    WorldShape shape = pointShape(object, WorldKind::Deer, kDeerSize);
    shape.fallen = fallen(object);
    return shape;
  }
  if (hasKind(object, kinds.villager))
    return pointShape(object, WorldKind::Villager, kCharacterSize);
  if (hasKind(object, kinds.follower) || hasKind(object, kinds.patrol)) {
    return pointShape(object, WorldKind::Guide, kCharacterSize);
  }
  return std::nullopt;
}

}  // namespace

WorldPicture gatherWorld(const Runtime& runtime) {
  WorldPicture picture;
  const HorseMount* ridden = nullptr;
  const KnownKinds kinds(runtime.registry());
  runtime.forEachObject([&](SceneObject& object) {
    if (!object.activeInHierarchy()) return true;
    if (auto shape = classify(object, kinds)) {
      if (shape->kind == WorldKind::Hero) picture.hero = shape->centre;
      picture.shapes.push_back(*shape);
    }
    if (const HorseMount* mount = object.getComponent<HorseMount>().get();
        mount && mount->mounted()) {
      ridden = mount;
    }
    return true;
  });
  // Done after the walk, because the hero and the horse may be met in either order.
  if (ridden && ridden->object()) {
    // On the horse the hero is drawn as a rider where the horse stands.
    const SceneObject* horse = ridden->object().get();
    std::erase_if(picture.shapes, [](const WorldShape& s) { return s.kind == WorldKind::Horse; });
    for (WorldShape& shape : picture.shapes) {
      if (shape.kind != WorldKind::Hero) continue;
      shape.kind = WorldKind::HeroMounted;
      shape.centre = flat(horse->worldPosition());
      shape.size = kHorseSize;
      shape.yaw = yawOf(*horse);
      picture.hero = shape.centre;
    }
  }
  // The order of WorldKind is the drawing order, and the stable sort keeps things of one kind in
  // the order they were met. It must follow the change to HeroMounted, which has its own place in
  // that order.
  std::stable_sort(picture.shapes.begin(), picture.shapes.end(),
                   [](const WorldShape& a, const WorldShape& b) { return a.kind < b.kind; });
  return picture;
}

}  // namespace tervanel
