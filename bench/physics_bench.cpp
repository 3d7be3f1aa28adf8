// One fixed physics step of a full level: about 550 characters carried by
// their transforms (kinematic capsules), 100 trigger boxes, 10 wagons driven
// by their velocity over a ground, contacts reported. Every character walks
// a circle around its own home point each step, as agents move objects; the
// deer, villagers and enemies keep in herds, villages and camps, so many of
// them bump into each other.

#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <random>

#include "bench/bench_world.h"
#include "engine/world/character/character.h"
#include "engine/world/physics/physics_system.h"
#include "game/platform/character.h"
#include "game/platform/physics.h"

namespace tervanel::bench {
namespace {

// A frame a hair longer than one fixed step, so that each runs exactly one.
constexpr float kOneStep = 0.0200001f;

// Moves its object round a circle about `home`, as an agent would.
class Walker : public Component {
 public:
  glm::vec3 home{0.0f};
  float radius = 2.0f;
  float speed = 1.5f;
  float angle = 0.0f;
  bool walking = true;

 protected:
  void onPhysicsStep() override {
    if (!walking) return;
    angle += speed / radius * world().deltaTime();
    Transform& t = sceneObject().transform();
    t.position = home + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * radius;
    t.rotation = glm::angleAxis(-angle, glm::vec3(0, 1, 0));
  }
};

// Drives a wagon as the game's wagon puller does: forward speed from the
// input, the vertical speed kept, a turn about the up axis each step.
class WagonDriver : public Component {
 public:
  Ref<RigidBody> body;
  float turnDegrees = 1.0f;

 protected:
  void onPhysicsStep() override {
    if (!body) return;
    Transform& t = sceneObject().transform();
    const glm::vec3 forward = t.rotation * glm::vec3(0, 0, 1);
    body->setVelocity({forward.x * 5.0f, body->velocity().y, forward.z * 5.0f});
    t.rotation = glm::angleAxis(glm::radians(turnDegrees), glm::vec3(0, 1, 0)) * t.rotation;
  }
};

struct LevelCounts {
  int characters = 0;
  int triggers = 0;
  int wagons = 0;
  int sensors = 0;
};

class PhysicsLevel {
 public:
  // `walkingPercent` of the characters walk; the others stand.
  PhysicsLevel(Runtime& runtime, bool withSensors, int walkingPercent = 100)
      : runtime_(runtime), sensors_(withSensors), walkingPercent_(walkingPercent) {
    ObjectHandle ground = runtime_.createObject("Ground");
    ground->transform().position = {0, -0.5f, 0};
    addCollider(ground, "Box", false, {400, 1, 400});

    ObjectHandle hero = character("Player", "Player", {0, 0, 0}, 20.0f, 3.0f);
    (void)hero;
    group("Enemy", "Enemy", 10, 20, 6.0f, 1.2f, true);
    group("Soldier", "Ally", 1, 50, 8.0f, 3.0f, false);
    group("Deer", "Animal", 10, 10, 8.0f, 2.0f, true);
    group("Villager", "Untagged", 5, 20, 10.0f, 1.0f, false);
    group("Guide", "Untagged", 20, 1, 0.0f, 1.2f, false);
    group("Horse", "Untagged", 79, 1, 0.0f, 4.0f, false);
    for (int i = 0; i < 100; ++i) {
      ObjectHandle zone = runtime_.createObject("Trigger" + std::to_string(i));
      zone->transform().position = randomPoint(90.0f);
      addCollider(zone, "Box", true, {4, 3, 4});
      ++counts.triggers;
    }
    for (int i = 0; i < 10; ++i) {
      ObjectHandle wagon = runtime_.createObject("Wagon" + std::to_string(i));
      wagon->transform().position = randomPoint(80.0f) + glm::vec3(0, 0.6f, 0);
      addCollider(wagon, "Box", false, {1.6f, 1.2f, 3.0f});
      auto body = std::make_unique<RigidBody>();
      body->mass = 300.0f;
      body->freezeRotation = true;
      Ref<RigidBody> rigid(wagon->addComponent(std::move(body)));
      auto driver = std::make_unique<WagonDriver>();
      driver->body = rigid;
      driver->turnDegrees = 0.5f + 0.1f * static_cast<float>(i);
      wagon->addComponent(std::move(driver));
      ++counts.wagons;
    }
  }

  LevelCounts counts;

 private:
  glm::vec3 randomPoint(float extent) {
    std::uniform_real_distribution<float> along(-extent, extent);
    const float x = along(random_);
    return {x, 0.0f, along(random_)};
  }

  // `groups` herds, camps or villages of `size` each, spread `spread` metres
  // about their centres.
  void group(const std::string& name, const std::string& tag, int groups, int size, float spread,
             float speed, bool withHealth) {
    for (int g = 0; g < groups; ++g) {
      const glm::vec3 centre = randomPoint(90.0f);
      for (int i = 0; i < size; ++i) {
        std::uniform_real_distribution<float> offset(-spread, spread);
        const glm::vec3 home = centre + glm::vec3(offset(random_), 0, offset(random_));
        const std::string id = name + std::to_string(g * size + i);
        ObjectHandle o = character(id, tag, home, 1.0f + 0.1f * static_cast<float>(i % 30), speed);
        if (withHealth) o->addComponent(std::make_unique<CreatureHealth>());
        if (sensors_ && name == "Deer") {
          for (const char* side : {"Sag", "Sol"}) {
            ObjectHandle sensor = runtime_.createObject(side, o);
            sensor->transform().position = {side[1] == 'a' ? 1.5f : -1.5f, 0.5f, 1.0f};
            addCollider(sensor, "Box", true, {2, 2, 3});
            ++counts.sensors;
          }
        }
        if (sensors_ && name == "Soldier") {
          auto strike = makeCollider("Box", true, {1, 1, 1.6f});
          strike->center = {0, 0, 1.2f};
          Ref<Collider> box(o->addComponent(std::move(strike)));
          if (i % 2) box->setEnabled(false);  // half of them mid-swing
          ++counts.sensors;
        }
      }
    }
  }

  ObjectHandle character(const std::string& name, const std::string& tag, glm::vec3 home,
                         float radius, float speed) {
    ObjectHandle o = runtime_.createObject(name);
    o->setTag(tag);
    o->transform().position = home;
    addCollider(o, "Capsule", false, {1, 1, 1});
    auto walker = std::make_unique<Walker>();
    walker->home = home;
    walker->radius = radius;
    walker->speed = speed;
    walker->angle = static_cast<float>(counts.characters) * 0.7f;
    walker->walking = counts.characters % 100 < walkingPercent_;
    o->addComponent(std::move(walker));
    ++counts.characters;
    return o;
  }

  static std::unique_ptr<Collider> makeCollider(const char* shape, bool trigger, glm::vec3 size) {
    auto collider = std::make_unique<Collider>();
    collider->shape = shape;
    collider->isTrigger = trigger;
    collider->size = size;
    collider->radius = 0.4f;
    collider->height = 1.8f;
    collider->center = {0, 0.9f, 0};
    return collider;
  }

  void addCollider(ObjectHandle on, const char* shape, bool trigger, glm::vec3 size) {
    auto collider = makeCollider(shape, trigger, size);
    if (std::string_view(shape) == "Box") collider->center = {0, 0, 0};
    on->addComponent(std::move(collider));
  }

  Runtime& runtime_;
  bool sensors_;
  int walkingPercent_;
  std::mt19937 random_{20261223};
};

// Counts the contacts reported to it (on the hero), so the benchmark shows
// the reports really happen.
class ContactCounter : public Component {
 public:
  std::uint64_t reports = 0;

 protected:
  void onTriggerEnter(ObjectHandle) override { ++reports; }
  void onCollisionEnter(ObjectHandle) override { ++reports; }
};

// Arguments: 0 = the level as counted above, 1 = also the deer's two side
// sensors and the soldiers' strike boxes (half of them open); then the
// percentage of characters walking.
void BM_PhysicsLevelStep(benchmark::State& state) {
  BenchWorld world(emptyContent());
  Runtime& runtime = *world.runtime;
  PhysicsLevel level(runtime, state.range(0) != 0, static_cast<int>(state.range(1)));
  ContactCounter* counter = static_cast<ContactCounter*>(
      runtime.findObjectAnywhere("Player")->addComponent(std::make_unique<ContactCounter>()).get());
  PhysicsSystem& physics = PhysicsSystem::of(runtime);
  // Past the start: everyone walking, wagons on the ground.
  for (int i = 0; i < 100; ++i) runtime.frame(kOneStep);
  std::size_t touching = 0;
  std::uint64_t steps = 0;
  for (auto _ : state) {
    runtime.frame(kOneStep);
    touching += physics.touchingPairs();
    ++steps;
  }
  state.counters["per_step"] = timePerItem(1);
  state.counters["characters"] = level.counts.characters;
  state.counters["triggers"] = level.counts.triggers + level.counts.sensors;
  state.counters["wagons"] = level.counts.wagons;
  state.counters["bodies"] = static_cast<double>(physics.bodiesInWorld());
  state.counters["touching"] = static_cast<double>(touching) / static_cast<double>(steps);
  state.counters["hero_reports"] = static_cast<double>(counter->reports);
}
BENCHMARK(BM_PhysicsLevelStep)->Args({0, 100})->Args({1, 100})->Args({0, 30})->Args({1, 30});

// The same level's frame without physics: what the runtime and the walkers
// cost on their own, to subtract.
void BM_PhysicsLevelStepWithoutColliders(benchmark::State& state) {
  BenchWorld world(emptyContent());
  Runtime& runtime = *world.runtime;
  PhysicsLevel level(runtime, false);
  std::vector<ComponentHandle> colliders;
  for (std::size_t i = 0; i < 2000; ++i) {
    ComponentHandle found = runtime.findFirstComponentAnywhere(typeid(Collider));
    if (!found) break;
    runtime.removeComponent(found);
  }
  for (int i = 0; i < 100; ++i) runtime.frame(kOneStep);
  for (auto _ : state) runtime.frame(kOneStep);
  state.counters["per_step"] = timePerItem(1);
  state.counters["bodies"] = static_cast<double>(PhysicsSystem::of(runtime).bodiesInWorld());
}
BENCHMARK(BM_PhysicsLevelStepWithoutColliders);

}  // namespace
}  // namespace tervanel::bench
