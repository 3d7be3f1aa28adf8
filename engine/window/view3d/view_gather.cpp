#include "engine/window/view3d/view_gather.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>
#include <string_view>
#include <typeindex>
#include <variant>

#include "engine/world/character/water_volume.h"
#include "engine/core/runtime/runtime.h"
#include "engine/window/view3d/placeholder_models.h"
#include "engine/window/worldview/blood_splashes.h"
#include "game/platform/animation.h"
#include "game/platform/character.h"
#include "engine/world/horse/horse.h"
#include "engine/world/character/melee_input.h"
#include "engine/world/render/renderer.h"
#include "game/platform/light.h"
#include "game/platform/physics.h"
#include "game/platform/registry.h"
#include "game/platform/renderer.h"
#include "game/platform/scene_object.h"

namespace tervanel::view3d {

using models::ModelData;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kFigureHeight = 1.8f;
// Multiplied by the hit flash and used as emissive colour, so a flash of 0 adds no light.
constexpr glm::vec3 kFlashColor{1.0f, 0.35f, 0.25f};

// The world's colours: the hero and allies blue and gold, enemies red,
// villagers and animals in earth tones.
constexpr glm::vec4 kHeroColor{0.95f, 0.72f, 0.12f, 1.0f};
constexpr glm::vec4 kSoldierColor{0.16f, 0.36f, 0.78f, 1.0f};
constexpr glm::vec4 kEnemyColor{0.72f, 0.1f, 0.08f, 1.0f};
constexpr glm::vec4 kVillagerColor{0.55f, 0.42f, 0.28f, 1.0f};
constexpr glm::vec4 kGuideColor{0.2f, 0.55f, 0.5f, 1.0f};

// The script kinds the gather tells apart, by their bit in Parts::kinds.
enum KnownKind : unsigned {
  // The value is a shift into a mask stored in 16 bits, so there may be at most 16 kinds, and the
  // order must match kNames in knownKinds.
  kObstacle,
  kCampfire,
  kDoor,
  kWagon,
  kSoldier,
  kDeer,
  kVillager,
  kFollower,
  kPatrol,
  kKnownKindCount
};

// A name the registry does not know becomes typeid(void). That keeps the later names at their own
// index, and hasKind refuses it.
std::vector<std::type_index> knownKinds(const Registry& registry) {
  // In the order of KnownKind: "Bot" stands at index 4, which is kSoldier. A new kind needs its
  // name at the same place in both.
  static constexpr std::string_view kNames[kKnownKindCount] = {
      "NavigationObstacle", "FireLightScript", "Door", "PullWagons", "Bot",
      "Geyik", "Halk", "FollowSomeOne", "NpcController"};
  std::vector<std::type_index> kinds;
  kinds.reserve(kKnownKindCount);
  for (std::string_view name : kNames) {
    const KindInfo* info = registry.find(name);
    kinds.push_back(info ? info->type : std::type_index(typeid(void)));
  }
  return kinds;
}

// Compares the exact dynamic type, so a class derived from a kind does not count as that kind.
// Empty handles are passed over.
bool hasKind(const SceneObject& object, std::type_index kind) {
  if (kind == std::type_index(typeid(void))) return false;
  for (const ComponentHandle& handle : object.components()) {
    const Component* component = handle.get();
    if (component && std::type_index(typeid(*component)) == kind) return true;
  }
  return false;
}

// Slot in the high half, generation in the low half: slot 3, generation 2 gives
// 0x0000000300000002. An object that reuses a slot gets another key and so does not inherit held
// clips.
std::uint64_t keyOf(ObjectHandle handle) {
  return (static_cast<std::uint64_t>(handle.index()) << 32) | handle.generation();
}

// The heading in radians about +y, from the forward axis laid flat on the ground; pitch and roll
// drop out. Facing +z gives 0 and facing +x gives pi/2, the sense in which standing() turns.
float yawOf(const SceneObject& object) {
  const glm::vec3 forward = object.worldRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  return std::atan2(forward.x, forward.z);
}

// Applied to a point from the right: scaled, then turned about the vertical, then moved, so the
// model's origin lands exactly on `at`.
glm::mat4 standing(glm::vec3 at, float yaw, float scale) {
  return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), at), yaw, glm::vec3(0, 1, 0)),
                    glm::vec3(scale));
}

// A stable number in 0 … 1 for a point and a salt: the scenery's placement.
float hash01(int x, int z, int salt) {
  // The casts to unsigned make negative coordinates and overflow wrap in a defined way, so the
  // same point gives the same number on each run.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u ^
                    static_cast<std::uint32_t>(salt) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // 24 bits are what a float holds exactly; both 0 and 1 can come out.
  return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

// The playing clip whose name holds one of `words`, and how far along it is.
std::optional<float> playingShare(const Animation* animation, std::initializer_list<std::string_view> words) {
  // The first match in the order of the clips wins, and the words are matched by case anywhere in
  // the name. States of no length are skipped, which also keeps the division below from dividing
  // by zero.
  if (!animation) return std::nullopt;
  for (const Ref<AnimationClip>& clip : animation->clips) {
    const AnimationClip* c = clip.get();
    if (!c) continue;
    const AnimationState* state = animation->state(c->clipName());
    if (!state || !state->playing || state->weight <= 0.0f || state->length <= 0.0f) continue;
    for (std::string_view word : words) {
      if (state->name.find(word) != std::string::npos) return state->time / state->length;
    }
  }
  return std::nullopt;
}

// A box collider's box in the world: the model matrix of a unit box.
std::optional<glm::mat4> colliderBox(const SceneObject& object) {
  const Ref<Collider> box = findCollider(object, ColliderShape::Box);
  const Collider* collider = box.get();
  if (!collider) return std::nullopt;
  // Centre and size are in the object's own space, so its world matrix is applied last. With a
  // size of 4 x 2 x 1 the unit corner (0.5, 0.5, 0.5) lands at (2, 1, 0.5) from the centre before
  // the object's matrix.
  return glm::scale(glm::translate(object.worldMatrix(), collider->center), collider->size);
}

// A renderer's own materials, when it has them, replace the shared ones. The emission of the
// materials is added up, and negative sums are cut to 0.
glm::vec3 materialEmission(const Renderer& renderer) {
  glm::vec3 sum(0.0f);
  if (const std::vector<Material>* own = renderer.ownMaterials()) {
    for (const Material& m : *own) sum += glm::vec3(m.color("_EmissionColor"));
  } else {
    for (const Material* m : renderer.sharedMaterials()) {
      if (m) sum += glm::vec3(m->color("_EmissionColor"));
    }
  }
  return glm::max(sum, glm::vec3(0.0f));
}

// What a renderer without a model is drawn as, by its first material's
// name: its kind of thing and its colour.
enum class Prop { Box, Pole, Tent, Tree };

// The defaults are the look of a renderer whose materials tell nothing: a plain brownish box.
struct PropLook {
  Prop prop = Prop::Box;
  glm::vec4 color{0.5f, 0.45f, 0.4f, 1.0f};
};

PropLook propLook(const Renderer& renderer) {
  struct Rule {
    std::string_view word;
    PropLook look;
  };
  // Tried from the top, so the order decides for names that hold two words: "wood_log" becomes a
  // log box, not a wooden pole.
  static constexpr Rule kRules[] = {
      {"tree", {Prop::Tree, {1.0f, 1.0f, 1.0f, 1.0f}}},
      {"tent", {Prop::Tent, {0.84f, 0.76f, 0.58f, 1.0f}}},
      {"banner", {Prop::Box, {0.72f, 0.1f, 0.1f, 1.0f}}},
      {"stone", {Prop::Box, {0.45f, 0.44f, 0.42f, 1.0f}}},
      {"log", {Prop::Box, {0.4f, 0.26f, 0.14f, 1.0f}}},
      {"wood", {Prop::Pole, {0.42f, 0.28f, 0.15f, 1.0f}}},
  };
  // The first material that matches a rule or has a "_Color" decides; one that offers neither
  // passes the choice on to the next.
  for (const Material* m : renderer.sharedMaterials()) {
    if (!m) continue;
    for (const Rule& rule : kRules) {
      if (m->name().find(rule.word) == std::string::npos) continue;
      PropLook look = rule.look;
      // The material's own colour beats the rule's, which then decides just the shape.
      if (m->hasColor("_Color")) look.color = m->color("_Color");
      return look;
    }
    if (m->hasColor("_Color")) return PropLook{Prop::Box, m->color("_Color")};
  }
  return {};
}

}  // namespace

struct ViewGatherer::Stand {
  ModelData box = boxModel({1.0f, 1.0f, 1.0f, 1.0f});
  ModelData ground = boxModel({0.3f, 0.5f, 0.2f, 1.0f});
  ModelData outerGround = boxModel({0.27f, 0.42f, 0.2f, 1.0f});
  ModelData water = boxModel({0.12f, 0.33f, 0.55f, 1.0f});
  ModelData wall = boxModel({0.58f, 0.55f, 0.5f, 1.0f});
  ModelData door = boxModel({0.45f, 0.28f, 0.14f, 1.0f});
  ModelData wagon = boxModel({0.62f, 0.48f, 0.3f, 1.0f});
  ModelData pole = cylinderModel({1.0f, 1.0f, 1.0f, 1.0f});
  ModelData flame = coneModel({1.0f, 0.6f, 0.15f, 1.0f});
  ModelData tent = tentModel();
  ModelData logs = boxModel({0.36f, 0.24f, 0.13f, 1.0f});
  ModelData blood = sphereModel({0.55f, 0.02f, 0.02f, 1.0f});
  ModelData hero = humanoidModel("hero", kHeroColor, true);
  ModelData soldier = humanoidModel("soldier", kSoldierColor, true);
  ModelData enemy = humanoidModel("enemy", kEnemyColor, false);
  ModelData villager = humanoidModel("villager", kVillagerColor, false);
  ModelData guide = humanoidModel("guide", kGuideColor, false);
  ModelData horse = quadrupedModel("horse", {0.42f, 0.27f, 0.14f, 1.0f}, 1.6f, 2.3f, false);
  ModelData deer = quadrupedModel("deer", {0.66f, 0.48f, 0.3f, 1.0f}, 1.1f, 1.5f, true);
  ModelData wolf = quadrupedModel("wolf", {0.45f, 0.45f, 0.47f, 1.0f}, 0.8f, 1.2f, false);
  ModelData arrow;
  ModelData tree = treeModel();
  ModelData rock = rockModel();
  ModelData grass = grassModel();

  Stand() {
    // An arrow: a shaft along +z with a steel head, flying where it faces.
    ModelData shaft = boxModel({0.55f, 0.42f, 0.25f, 1.0f});
    arrow.name = "arrow";
    arrow.meshes.push_back(shaft.meshes[0]);
    // The unit box becomes a shaft 0.8 long, from z -0.4 to 0.4, which is where the head begins.
    for (models::Vertex& v : arrow.meshes[0].vertices) v.position *= glm::vec3(0.035f, 0.035f, 0.8f);
    ModelData head = coneModel({0.8f, 0.8f, 0.85f, 1.0f});
    arrow.meshes.push_back(head.meshes[0]);
    for (models::Vertex& v : arrow.meshes[1].vertices) {
      // Swapping y and z lays the upright cone along +z; a point at height 1 comes to 0.4 + 0.14 =
      // 0.54, just inside the bounds set below. The normals get the same swap.
      v.position = glm::vec3(v.position.x * 0.09f, v.position.z * 0.09f, 0.4f + v.position.y * 0.14f);
      v.normal = glm::vec3(v.normal.x, v.normal.z, v.normal.y);
    }
    arrow.nodes.push_back(models::Node{"Shaft", -1, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f), 0});
    // The head's parent is node 0, the shaft, so it follows whatever moves the shaft.
    arrow.nodes.push_back(models::Node{"Head", 0, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f), 1});
    arrow.boundsMin = {-0.05f, -0.05f, -0.4f};
    arrow.boundsMax = {0.05f, 0.05f, 0.55f};
  }
};

// Constructor and destructor are defined here because Stand is complete just in this file, and
// unique_ptr needs the full type to delete it.
ViewGatherer::ViewGatherer() : stand_(std::make_unique<Stand>()) {}
ViewGatherer::~ViewGatherer() = default;

// Hands out the next matrix list of a pool that gather rewinds, so the lists keep their memory
// between frames. Items hold pointers to earlier lists while new ones are added, so poses_ must be
// a container whose growth leaves its elements in place.
std::vector<glm::mat4>& ViewGatherer::newPose() {
  if (posesUsed_ == poses_.size()) poses_.emplace_back();
  return poses_[posesUsed_++];
}

// Refills `scene` from scratch. `blood` may be null: then there are neither splashes nor hit
// flashes.
void ViewGatherer::gather(const Runtime& runtime, const BloodSplashes* blood, ViewScene& scene) {
  const Stand& s = *stand_;
  scene.items.clear();
  scene.lights.clear();
  posesUsed_ = 0;
  hero_.reset();
  heldSeen_.clear();
  creaturesNow_.clear();
  const double now = runtime.gameTime();
  // The kind bits cached in parts_ were worked out for the old types, so a changed registry throws
  // the whole cache away.
  if (std::vector<std::type_index> kinds = knownKinds(runtime.registry()); kinds != partsKinds_) {
    partsKinds_ = std::move(kinds);
    parts_.clear();
  }
  std::optional<glm::mat4> groundBox;
  // Indices rather than pointers, since scene.items may move its elements as it grows.
  std::vector<std::size_t> waters;
  const HorseMount* ridden = nullptr;
  ObjectHandle riddenHorse;

  auto addFigure = [&](const SceneObject& object, const ModelData& model, bool fallen, float swing) {
    float height = kFigureHeight;
    if (const Collider* c = findCollider(object, ColliderShape::Capsule).get()) height = c->height;
    // The figure takes the height of its capsule, within limits: a capsule of 2.16 gives 1.2, one
    // of 0.9 would give 0.5 and is held at 0.6.
    const float scale = std::clamp(height / kFigureHeight, 0.6f, 1.5f);
    const glm::vec3 at = object.worldPosition();
    glm::mat4 place = standing(at, yawOf(object), scale);
    if (fallen) {
      // A quarter turn back about x sends the head towards -z and the front up, so the figure lies
      // on its back, lifted a little off the ground.
      place = glm::rotate(glm::translate(place, glm::vec3(0.0f, 0.15f, 0.0f)), -kPi / 2,
                          glm::vec3(1, 0, 0));
    }
    DrawItem item{&model, place, nullptr, glm::vec4(1.0f), glm::vec3(0.0f), true};
    if (fallen) item.tint = {0.6f, 0.6f, 0.6f, 1.0f};
    if (blood) item.emissive = kFlashColor * blood->hitFlash(object.handle(), now);
    if (swing > 0.0f) {
      std::vector<glm::mat4>& pose = newPose();
      // A copy of the nodes is turned, because the model is shared by the other figures that use
      // it.
      std::vector<models::Node> posed = model.nodes;
      for (models::Node& node : posed) {
        // A swing raises the sword arm and brings it down across the body.
        if (node.name == "ArmRight") {
          // Rises from 0 to 1 at mid-swing and falls back to 0, so the arm starts and ends at
          // rest. At a share of 0.5 it is turned by the full -2.2 radians.
          const float raise = std::sin(swing * kPi);
          node.rotation = glm::angleAxis(-2.2f * raise, glm::vec3(1, 0, 0)) *
                          glm::angleAxis(0.6f * raise, glm::vec3(0, 0, 1));
        }
      }
      pose = restPose(posed);
      item.pose = &pose;
    }
    scene.items.push_back(item);
  };

  auto addAnimal = [&](const SceneObject& object, const ModelData& model, bool fallen) {
    glm::mat4 place = standing(object.worldPosition(), yawOf(object), 1.0f);
    if (fallen) {
      // The animal is rolled onto its side, which makes its width its height; lifting it by half
      // the width first puts the lower flank on the ground.
      const float half = (model.boundsMax.x - model.boundsMin.x) * 0.5f;
      place = glm::rotate(glm::translate(place, glm::vec3(0.0f, half, 0.0f)), kPi / 2, glm::vec3(0, 0, 1));
    }
    DrawItem item{&model, place, nullptr, glm::vec4(1.0f), glm::vec3(0.0f), true};
    if (blood) item.emissive = kFlashColor * blood->hitFlash(object.handle(), now);
    scene.items.push_back(item);
  };

  // An object without a health component counts as alive.
  auto dead = [](const Parts& parts) {
    const auto* health = static_cast<const HealthComponent*>(parts.health.get());
    return health && health->IsDead();
  };

  runtime.forEachObject([&](SceneObject& object) {
    if (!object.activeInHierarchy()) return true;
    const Parts& parts = partsOf(object);
    auto has = [&](KnownKind kind) { return (parts.kinds >> kind) & 1u; };
    if (const auto* light = static_cast<const Light*>(parts.light.get()); light && light->active()) {
      scene.lights.push_back(PointLight{object.worldPosition(), glm::vec3(light->color),
                                        std::max(0.0f, light->intensity), light->range});
    }
    for (const ComponentHandle& handle : parts.renderers) {
      const auto* renderer = static_cast<const Renderer*>(handle.get());
      if (!renderer || !renderer->active()) continue;
      const Bounds box = renderer->bounds();
      const bool fire = static_cast<bool>(parts.fire.get());
      DrawItem item;
      item.castsShadow = !fire;
      if (fire) {
        item.model = &s.flame;
        // The foot of the flame: the middle of the bounds in x and z, their bottom in y. Bounds
        // centred at (2, 1, 5) and 2 high put it at (2, 0, 5). The object's rotation is left out,
        // so the flame stands upright.
        item.transform = glm::scale(glm::translate(glm::mat4(1.0f), box.min() * glm::vec3(0, 1, 0) +
                                                                     box.center * glm::vec3(1, 0, 1)),
                                    box.size);
        item.emissive = glm::vec3(1.4f, 0.7f, 0.2f) + materialEmission(*renderer);
      } else {
        // Turned with its object, standing on the bottom of its box.
        const PropLook look = propLook(*renderer);
        const glm::mat4 place = glm::translate(object.worldMatrix(), renderer->boundsCenter -
                                                                        glm::vec3(0.0f, renderer->boundsSize.y * 0.5f, 0.0f));
        switch (look.prop) {
          case Prop::Box:
            item.model = &s.box;
            // Raised by half the height again, since the box model has its origin in the middle
            // while the other props stand on theirs.
            item.transform = glm::scale(glm::translate(place, glm::vec3(0.0f, renderer->boundsSize.y * 0.5f, 0.0f)),
                                        renderer->boundsSize);
            break;
          case Prop::Pole:
          case Prop::Tent:
            item.model = look.prop == Prop::Pole ? &s.pole : &s.tent;
            item.transform = glm::scale(place, renderer->boundsSize);
            break;
          case Prop::Tree:
            item.model = &s.tree;
            // Scaled evenly by height alone, so the tree keeps its shape: a box 6 high and a model
            // 3 high give a factor of 2 whatever the box's width.
            item.transform = glm::scale(place, glm::vec3(renderer->boundsSize.y / (s.tree.boundsMax.y - s.tree.boundsMin.y)));
            break;
        }
        item.tint = look.color;
        item.emissive = materialEmission(*renderer);
      }
      scene.items.push_back(item);
    }
    if (const ModelData* bound = modelOf ? modelOf(object) : nullptr) {
      DrawItem item{bound, object.worldMatrix(), nullptr, glm::vec4(1.0f),
                    blood ? kFlashColor * blood->hitFlash(object.handle(), now) : glm::vec3(0.0f),
                    true};
      // samplesInto adds one entry to heldSeen_ exactly when there is an Animation, even if it
      // yields no sample, so growth of the list shows that the object has one.
      const std::size_t animatedBefore = heldSeen_.size();
      std::vector<models::ClipSample>& samples = samples_;
      samplesInto(object.handle(), static_cast<const Animation*>(parts.animation.get()), *bound, samples);
      const bool animated = heldSeen_.size() > animatedBefore;  // it has an Animation
      // Without poseReach everything is posed. Beyond its distance the item goes without a pose,
      // but the samples are still worked out so that the held clip stays up to date.
      const bool inReach = !poseReach ||
                           glm::length(object.worldPosition() - poseReach->eye) <= poseReach->distance;
      if (!samples.empty() && inReach) {
        std::vector<glm::mat4>& pose = newPose();
        models::poseNodesInto(*bound, samples, pose);
        item.pose = &pose;
      }
      scene.items.push_back(item);
      // A creature (one that moves by its clips and has a health) may fall.
      if (animated && parts.health.get()) {
        creaturesNow_.emplace_back(object.handle(), bound);
      }
      if (object.tag() == "Player" && parts.heroController.get()) {
        hero_ = ViewHero{object.handle(), object.worldPosition(), yawOf(object), false};
      }
      return true;
    }
    const std::string& tag = object.tag();
    const auto* animation = static_cast<const Animation*>(parts.animation.get());
    const auto* controller = static_cast<const HeroController*>(parts.heroController.get());
    if (tag == "Player" && controller) {
      const auto* melee = static_cast<const MeleeInput*>(parts.melee.get());
      float swing = 0.0f;
      // A clip gives the true progress of the blow. If none plays but the input is swinging, a
      // fixed 0.35 shows the arm at sin(0.35 pi), about 0.89 of its full lift.
      if (auto share = playingShare(animation, {"Slash", "Attack"})) swing = *share;
      else if (melee && melee->swinging()) swing = 0.35f;
      hero_ = ViewHero{object.handle(), object.worldPosition(), yawOf(object), false};
      addFigure(object, s.hero, controller && controller->IsDead(), swing);
      return true;
    }
    if (tag == "Arrow") {
      scene.items.push_back(DrawItem{&s.arrow, object.worldMatrix(), nullptr, glm::vec4(1.0f),
                                     glm::vec3(0.0f), true});
      return true;
    }
    const float swing = playingShare(animation, {"Attack", "Slash", "Bite"}).value_or(0.0f);
    if (tag == "Enemy") {
      addFigure(object, s.enemy, dead(parts), swing);
      return true;
    }
    if (const auto* mount = static_cast<const HorseMount*>(parts.mount.get())) {
      // Seating the rider waits until after the walk, because the hero may come before or after
      // the horse. If several horses are mounted, the last one met counts.
      if (mount->mounted()) {
        ridden = mount;
        riddenHorse = object.handle();
      }
      addAnimal(object, s.horse, false);
      return true;
    }
    // Just a parentless "Ground" counts, and without a box collider it is not drawn and gives no
    // ground box, which leaves out the scenery too.
    if (object.name() == "Ground" && !object.parent()) {
      if (auto box = colliderBox(object)) {
        groundBox = box;
        scene.items.push_back(DrawItem{&s.ground, *box, nullptr, glm::vec4(1.0f), glm::vec3(0.0f), false});
      }
      return true;
    }
    if (const auto* water = static_cast<const WaterVolume*>(parts.water.get())) {
      // The water's surface: the top of its volume, a thin slab.
      glm::vec3 size = water->size;
      // The slab is 0.1 thick and its top is level with the volume's: a volume 2 deep centred at 0
      // gives a slab from 0.9 to 1.0. The height is replaced after the walk, once the ground is
      // known.
      const glm::vec3 top = water->center + glm::vec3(0.0f, size.y * 0.5f - 0.05f, 0.0f);
      size.y = 0.1f;
      waters.push_back(scene.items.size());
      scene.items.push_back(DrawItem{&s.water, glm::scale(glm::translate(object.worldMatrix(), top), size),
                                     nullptr, glm::vec4(1.0f), glm::vec3(0.02f, 0.05f, 0.08f), false});
      return true;
    }
    if (has(kObstacle) || has(kDoor) || has(kWagon)) {
      // A door wins over a wagon, and a wagon over a plain wall, when an object has several of
      // these scripts. Without a box collider nothing is drawn.
      const ModelData& model = has(kDoor)    ? s.door
                               : has(kWagon) ? s.wagon
                                                              : s.wall;
      if (auto box = colliderBox(object)) {
        scene.items.push_back(DrawItem{&model, *box, nullptr, glm::vec4(1.0f), glm::vec3(0.0f), true});
      }
      return true;
    }
    if (has(kCampfire)) {
      // Crossed logs and a flame as strong as the fire's light.
      float light = 0.0f;
      // Direct children alone are looked at, and a switched-off light adds nothing, so the flame
      // shrinks as the fire's lights go out.
      for (const ObjectHandle& child : object.children()) {
        const SceneObject* c = child.get();
        const Light* glow = c ? c->getComponent<Light>().get() : nullptr;
        if (glow && glow->active()) light += std::max(0.0f, glow->intensity);
      }
      const glm::vec3 at = object.worldPosition();
      for (float turn : {0.5f, -0.5f, 1.6f}) {
        scene.items.push_back(DrawItem{&s.logs,
                                       glm::scale(standing(at + glm::vec3(0, 0.08f, 0), turn, 1.0f), glm::vec3(0.16f, 0.16f, 1.1f)),
                                       nullptr, glm::vec4(1.0f), glm::vec3(0.0f), true});
      }
      // From 0.35 with no light to 1.55 at a total intensity of 1; brighter fires grow no taller.
      const float height = 0.35f + 1.2f * std::min(light, 1.0f);
      scene.items.push_back(DrawItem{&s.flame, glm::scale(glm::translate(glm::mat4(1.0f), at + glm::vec3(0, 0.1f, 0)),
                                                          glm::vec3(0.55f, height, 0.55f)),
                                     nullptr, glm::vec4(1.0f), glm::vec3(1.4f, 0.7f, 0.2f), false});
      return true;
    }
    if (has(kSoldier)) {
      // One soldier name gets the wolf's body. Neither form is ever laid down here, as `fallen` is
      // passed as false.
      if (object.name() == "Bozkurt") addAnimal(object, s.wolf, false);
      else addFigure(object, s.soldier, false, swing);
      return true;
    }
    if (has(kDeer)) {
      addAnimal(object, s.deer, dead(parts));
      return true;
    }
    if (has(kVillager)) {
      addFigure(object, s.villager, dead(parts), 0.0f);
      return true;
    }
    if (has(kFollower) || has(kPatrol)) {
      addFigure(object, s.guide, dead(parts), 0.0f);
      return true;
    }
    return true;
  });

  if (ridden && hero_) {
    // On the horse the hero sits in the saddle.
    if (const SceneObject* horse = riddenHorse.get()) {
      hero_->position = horse->worldPosition();
      hero_->yaw = yawOf(*horse);
      hero_->mounted = true;
      for (DrawItem& item : scene.items) {
        if (item.model != &s.hero) continue;
        // Replaces the whole transform, the capsule's scale included: 0.75 up and 0.1 back in the
        // horse's own frame.
        item.transform = glm::translate(standing(hero_->position, hero_->yaw, 1.0f), glm::vec3(0.0f, 0.75f, -0.1f));
      }
    }
  }

  if (blood) {
    for (const BloodSplashes::Drop& drop : blood->drops(now)) {
      // A big blob in the middle and four small ones around it, 1.3 radians apart.
      for (int i = 0; i < 5; ++i) {
        const float a = drop.turn + 1.3f * static_cast<float>(i);
        const float r = i == 0 ? 0.0f : drop.spread * 0.35f;
        // Fading is shown by shrinking and sinking, since the items stay opaque: with a spread of
        // 1 the middle blob goes from 0.6 wide at opacity 1 to 0.24 at 0.
        const float size = (i == 0 ? 0.6f : 0.22f) * drop.spread * (0.4f + 0.6f * drop.opacity);
        const glm::vec3 at = drop.at + glm::vec3(std::cos(a) * r, 0.03f + 0.5f * drop.opacity * (i == 0 ? 1.0f : 0.6f), std::sin(a) * r);
        scene.items.push_back(DrawItem{&s.blood, glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(size, size * 0.5f, size)),
                                       nullptr, glm::vec4(1.0f), glm::vec3(0.12f, 0.0f, 0.0f), false});
      }
    }
  }

  // Must come before held_ is pruned: a creature that has just been hidden was not seen in this
  // walk, so its held clip would be gone before its death pose could be taken from it.
  noteFallen(now);
  addFallen(scene, now);

  // Held poses of objects no longer shown are let go.
  std::sort(heldSeen_.begin(), heldSeen_.end());
  std::erase_if(held_, [&](const auto& entry) {
    return !std::binary_search(heldSeen_.begin(), heldSeen_.end(), entry.first);
  });

  // The land beyond the field, so that the world never ends before the fog.
  groundHeight_ = 0.0f;
  if (groundBox) {
    const glm::vec3 lo = glm::vec3(*groundBox * glm::vec4(-0.5f, -0.5f, -0.5f, 1.0f));
    const glm::vec3 hi = glm::vec3(*groundBox * glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    // Either corner may be the upper one, depending on the object's matrix.
    groundHeight_ = std::max(lo.y, hi.y);
    addScenery(scene, glm::min(lo, hi), glm::max(lo, hi));
  }
  // Water lies on the ground, whatever the depth of its volume.
  for (std::size_t index : waters) scene.items[index].transform[3].y = groundHeight_ + 0.03f;
  // With the field's top at 0 this slab spans -0.11 to -0.01, so the field covers it where both
  // lie. Without a ground it lies about height 0.
  scene.items.push_back(DrawItem{&s.outerGround,
                                 glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, groundHeight_ - 0.06f, 0.0f)),
                                            glm::vec3(3000.0f, 0.1f, 3000.0f)),
                                 nullptr, glm::vec4(1.0f), glm::vec3(0.0f), false});
}

// Looks the components up once per object and reuses them until the object changes. The reference
// must not be kept across another call, as a higher slot resizes parts_.
const ViewGatherer::Parts& ViewGatherer::partsOf(const SceneObject& object) {
  const ObjectHandle handle = object.handle();
  if (handle.index() >= parts_.size()) parts_.resize(handle.index() + 1);
  Parts& parts = parts_[handle.index()];
  // A new generation means the slot holds another object; a different component list means
  // something was added or removed. Either one rebuilds the entry.
  if (parts.generation == handle.generation() && parts.components == object.components()) return parts;
  parts = Parts{};
  parts.generation = handle.generation();
  parts.components = object.components();
  // An object may have several renderers, so all are kept, and the dynamic_cast also accepts
  // derived ones. The other parts are single handles.
  for (const ComponentHandle& handle : parts.components) {
    if (dynamic_cast<const Renderer*>(handle.get())) parts.renderers.push_back(handle);
  }
  parts.light = object.getComponent<Light>();
  parts.fire = object.getComponent<FireEffect>();
  parts.animation = object.getComponent<Animation>();
  parts.health = object.getComponent<HealthComponent>();
  parts.heroController = object.getComponent<HeroController>();
  parts.melee = object.getComponent<MeleeInput>();
  parts.mount = object.getComponent<HorseMount>();
  parts.water = object.getComponent<WaterVolume>();
  for (unsigned kind = 0; kind < partsKinds_.size(); ++kind) {
    if (hasKind(object, partsKinds_[kind])) parts.kinds = static_cast<std::uint16_t>(parts.kinds | (1u << kind));
  }
  return parts;
}

// The samples for one object outside the walk. It goes through samplesInto, so it also updates
// what is held for that object.
std::vector<models::ClipSample> ViewGatherer::clipSamples(const SceneObject& object,
                                                          const ModelData& model) {
  std::vector<models::ClipSample> samples;
  samplesInto(object.handle(), object.getComponent<Animation>().get(), model, samples);
  return samples;
}

// Gives one sample for each playing state whose name the model has a clip for. When nothing plays,
// it gives the end of the last clip that did not loop, so a finished movement does not snap back
// to rest.
void ViewGatherer::samplesInto(ObjectHandle handle, const Animation* animation, const ModelData& model,
                               std::vector<models::ClipSample>& samples) {
  samples.clear();
  if (!animation) return;
  auto clipNamed = [&](std::string_view name) -> const models::Clip* {
    for (const models::Clip& clip : model.clips) {
      if (clip.name == name) return &clip;
    }
    return nullptr;
  };
  const std::uint64_t key = keyOf(handle);
  // Creates an empty entry for a new object. Noting the key, even with nothing held, keeps the
  // entry from being pruned at the end of the gather.
  Held& held = held_[key];
  heldSeen_.push_back(key);
  bool anyPlaying = false;
  for (const Ref<AnimationClip>& ref : animation->clips) {
    const AnimationClip* authored = ref.get();
    if (!authored) continue;
    const AnimationState* state = animation->state(authored->clipName());
    if (!state || !state->playing || state->weight <= 0.0f) continue;
    // Set before the model is searched, so a playing state the model lacks yields no sample but
    // still stops the held pose from coming back.
    anyPlaying = true;
    // If several such clips play at once, the last in the list is the one held.
    if (!state->loop) {
      held.clip = state->name;  // keeps the string's room from frame to frame
      held.length = state->length;
      held.playing = true;
      held.time = state->time;
    }
    if (const models::Clip* clip = clipNamed(state->name)) {
      samples.push_back(models::ClipSample{clip, state->time, state->weight});
    }
  }
  if (anyPlaying) {
    // A looping clip alone forgets what was held.
    if (!samples.empty() && std::none_of(samples.begin(), samples.end(), [&](const models::ClipSample& s) {
          return s.clip && s.clip->name == held.clip;
        })) {
      // Without this, an attack followed by an idle loop would show the attack's last pose again
      // once the loop stopped.
      held = Held{};
    }
    return;
  }
  // Nothing plays: a clip that ran out without looping holds its end.
  if (held.playing) {
    // The first frame without any playing state: the clip is taken as finished. noteFallen relies
    // on the flag, since a creature hidden in mid-clip still has `playing` set and goes on from
    // `time`.
    held.playing = false;
    held.time = held.length;
  }
  if (!held.clip.empty()) {
    if (const models::Clip* clip = clipNamed(held.clip)) samples.push_back(models::ClipSample{clip, held.length, 1.0f});
  }
}

// Finds creatures shown in the last gather that are now inactive and dead, and starts their fall.
// Being in that list is what makes a fall count once, since a hidden creature is not listed again.
void ViewGatherer::noteFallen(double now) {
  for (const auto& [handle, model] : creatures_) {
    const SceneObject* object = handle.get();
    if (!object || object->activeInHierarchy()) continue;
    const HealthComponent* health = object->getComponent<HealthComponent>().get();
    if (!health || !health->IsDead()) continue;
    // Its death: the clip that does not loop playing now (the one its death
    // began), else the one it last held, else the model's own death clip.
    Fallen fallen{handle, model, nullptr, 0.0f, now};
    if (const Animation* animation = object->getComponent<Animation>().get()) {
      for (const Ref<AnimationClip>& ref : animation->clips) {
        const AnimationClip* authored = ref.get();
        const AnimationState* state = authored ? animation->state(authored->clipName()) : nullptr;
        // A loop cannot be the death, so it is skipped. There is no early exit, so the last
        // fitting clip wins.
        if (!state || !state->playing || state->loop) continue;
        if (const models::Clip* clip = model->findClip(state->name)) {
          fallen.clip = clip;
          fallen.clipTime = state->time;
        }
      }
    }
    const std::uint64_t key = keyOf(handle);
    if (const auto held = held_.find(key); !fallen.clip && held != held_.end() && !held->second.clip.empty()) {
      fallen.clip = model->findClip(held->second.clip);
      // A clip 2 long that was last seen at 1.4 goes on from 1.4; one that had run out starts at 2
      // and just lies there.
      fallen.clipTime = held->second.playing ? held->second.time : held->second.length;
    }
    for (const models::Clip& clip : model->clips) {
      if (fallen.clip) break;
      if (clip.name.find("Dead") != std::string::npos || clip.name.find("Death") != std::string::npos) {
        fallen.clip = &clip;
        // Begins at the clip's end: the model is shown lying at once, as nothing tells how far the
        // death had come.
        fallen.clipTime = clip.length;
      }
    }
    // One entry per object, so a creature that falls again starts its time on the ground anew.
    std::erase_if(fallen_, [object = handle](const Fallen& f) { return f.object == object; });
    fallen_.push_back(fallen);
  }
  // This frame's creatures become the list the next call compares with. The old list is left in
  // creaturesNow_, which gather clears.
  creatures_.swap(creaturesNow_);
}

void ViewGatherer::addFallen(ViewScene& scene, double now) {
  // Gone with its scene, shown again, or sunk: let go.
  std::erase_if(fallen_, [&](const Fallen& f) {
    // A time before the fall means the game clock went back, so the entry no longer fits. Entries
    // whose object is gone must be dropped here, because the loop below dereferences the handle
    // unchecked.
    const SceneObject* object = f.object.get();
    return !object || object->activeInHierarchy() || now < f.since ||
           now - f.since >= kLieSeconds + kSinkSeconds;
  });
  for (const Fallen& f : fallen_) {
    const SceneObject& object = *f.object.get();
    const auto age = static_cast<float>(now - f.since);
    glm::mat4 place = object.worldMatrix();
    DrawItem item{f.model, place, nullptr, glm::vec4(1.0f), glm::vec3(0.0f), true};
    if (f.clip) {
      std::vector<glm::mat4>& pose = newPose();
      // Runs on with the game's time and stops at the clip's end: from 1.4 in a clip of 2, an age
      // of 0.3 gives 1.7 and an age of 1 gives 2.
      const models::ClipSample sample{f.clip, std::min(f.clipTime + age, f.clip->length), 1.0f};
      models::poseNodesInto(*f.model, std::span(&sample, 1), pose);
      item.pose = &pose;
    } else {
      // No death to play: laid on its back.
      place = glm::rotate(glm::translate(place, glm::vec3(0.0f, 0.15f, 0.0f)), -kPi / 2, glm::vec3(1, 0, 0));
    }
    // 0 while the creature lies, then rising evenly to 1 over kSinkSeconds, the moment at which
    // the entry is dropped.
    const float sink = std::clamp((age - kLieSeconds) / kSinkSeconds, 0.0f, 1.0f);
    if (sink > 0.0f) {
      // Into the ground, as deep as the model is tall, darkening as it goes.
      const float depth = (f.model->boundsMax.y - f.model->boundsMin.y) * sink;
      // Multiplied from the left, so it moves straight down in the world even when the object is
      // turned or laid on its back. Half sunk, a model 1.8 tall is 0.9 deep and tinted 0.75.
      place = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -depth, 0.0f)) * place;
      item.tint = glm::vec4(glm::vec3(1.0f - 0.5f * sink), 1.0f);
      item.castsShadow = false;
    }
    item.transform = place;
    scene.items.push_back(item);
  }
}

// Builds the scenery when the field's corners change and otherwise reuses the list. Placement
// comes from hash01 alone, so the same field gets the same trees.
void ViewGatherer::addScenery(ViewScene& scene, glm::vec3 lo, glm::vec3 hi) {
  // Weighting one corner tells apart fields that grow evenly: from -10 … 10 to -20 … 20 the key
  // goes from -3.7 to -7.4, where a plain sum would stay 0.
  const glm::vec3 key = lo * 1.37f + hi;
  if (key != sceneryFor_) {
    sceneryFor_ = key;
    scenery_.clear();
    const Stand& s = *stand_;
    const float y = hi.y;
    // Trees in a band around the field, outside it.
    constexpr float kTreeStep = 7.0f;
    constexpr float kBand = 36.0f;
    for (float x = lo.x - kBand; x <= hi.x + kBand; x += kTreeStep) {
      for (float z = lo.z - kBand; z <= hi.z + kBand; z += kTreeStep) {
        const bool outside = x < lo.x - 2.0f || x > hi.x + 2.0f || z < lo.z - 2.0f || z > hi.z + 2.0f;
        if (!outside) continue;
        const int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
        // Leaves about a fifth of the spots empty. Each use of hash01 has its own salt, so whether
        // a tree stands is not tied to its shift, size or turn.
        if (hash01(ix, iz, 1) < 0.2f) continue;
        const glm::vec3 at(x + (hash01(ix, iz, 2) - 0.5f) * kTreeStep, y,
                           z + (hash01(ix, iz, 3) - 0.5f) * kTreeStep);
        const float size = 0.8f + 0.6f * hash01(ix, iz, 4);
        scenery_.push_back(DrawItem{&s.tree, standing(at, hash01(ix, iz, 5) * 2.0f * kPi, size), nullptr,
                                    glm::vec4(1.0f), glm::vec3(0.0f), true});
      }
    }
    // Grass and a few rocks across the field.
    constexpr float kGrassStep = 5.0f;
    for (float x = lo.x + 1.0f; x < hi.x; x += kGrassStep) {
      for (float z = lo.z + 1.0f; z < hi.z; z += kGrassStep) {
        const int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
        const glm::vec3 at(x + hash01(ix, iz, 6) * kGrassStep, y, z + hash01(ix, iz, 7) * kGrassStep);
        // One number picks the kind and also sets its turn and size: about 2.5% rocks, sized 0.6
        // to 0.8, then grass up to 0.75, sized 0.46 to 0.75, and the rest bare.
        const float pick = hash01(ix, iz, 8);
        if (pick < 0.025f) {
          scenery_.push_back(DrawItem{&s.rock, standing(at, pick * 200.0f, 0.6f + 8.0f * pick), nullptr,
                                      glm::vec4(1.0f), glm::vec3(0.0f), true});
        } else if (pick < 0.75f) {
          scenery_.push_back(DrawItem{&s.grass, standing(at, pick * 40.0f, 0.45f + pick * 0.4f), nullptr,
                                      glm::vec4(1.0f), glm::vec3(0.0f), false});
        }
      }
    }
  }
  // The items are copied, so changing them in the scene leaves the kept list as it was; the models
  // they point to live in stand_.
  scene.items.insert(scene.items.end(), scenery_.begin(), scenery_.end());
}

}  // namespace tervanel::view3d
