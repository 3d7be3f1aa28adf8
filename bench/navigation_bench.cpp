// Navigation: building the mesh of a large level, and one frame of a crowd of
// a level's agents (soldiers, deer, villagers, guides and headroom).
//
// The level stands in for what the level generator writes: a 200 x 200 m
// ground, six tilted hills, and a few hundred obstacle boxes of 1-6 m (every
// tenth a building of 8-15 m), turned at random.

#include <benchmark/benchmark.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <random>

#include "bench/bench_world.h"
#include "engine/world/navigation/nav_mesh.h"
#include "engine/world/navigation/nav_transform.h"
#include "engine/world/navigation/navigation_system.h"
#include "engine/core/scenes/scene_file.h"
#include "game/platform/log.h"
#include "game/platform/navigation.h"

namespace tervanel::bench {
namespace {

constexpr float kHalfSide = 100.0f;

nlohmann::json vec(float x, float y, float z) {
  return nlohmann::json::array({x, y, z});
}

nlohmann::json box(const std::string& name, const char* kind, glm::vec3 at, glm::vec3 degrees,
                   glm::vec3 size) {
  nlohmann::json component = {{"kind", kind}, {"fields", {{"size", vec(size.x, size.y, size.z)}}}};
  return {{"name", name},
          {"position", vec(at.x, at.y, at.z)},
          {"rotation", vec(degrees.x, degrees.y, degrees.z)},
          {"components", nlohmann::json::array({component})}};
}

struct Footprint {
  float x, z, reach;
};

// A level of the size the generator makes, the same on every run.
struct LargeLevel {
  explicit LargeLevel(int obstacles) {
    std::mt19937 random(20261223u);
    std::uniform_real_distribution<float> across(-kHalfSide + 5.0f, kHalfSide - 5.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    objects.push_back(box("Ground", "NavigationGround", {0, -1, 0}, {0, 0, 0},
                          {2 * kHalfSide, 2, 2 * kHalfSide}));
    for (int i = 0; i < 6; ++i) {
      objects.push_back(box(
          "Hill" + std::to_string(i), "NavigationGround", {across(random), -1.5f, across(random)},
          {4 + 6 * unit(random), 360 * unit(random), 3 * unit(random)}, {30, 4, 30}));
    }
    for (int i = 0; i < obstacles; ++i) {
      const bool building = i % 10 == 0;
      const float w = building ? 8 + 7 * unit(random) : 1 + 5 * unit(random);
      const float d = building ? 8 + 7 * unit(random) : 1 + 5 * unit(random);
      const float h = building ? 6 + 4 * unit(random) : 1 + 4 * unit(random);
      const float x = across(random);
      const float z = across(random);
      objects.push_back(box("Obstacle" + std::to_string(i), "NavigationObstacle",
                            {x, h / 2 - 0.2f, z}, {0, 360 * unit(random), 0}, {w, h, d}));
      footprints.push_back({x, z, 0.5f * std::sqrt(w * w + d * d) + 1.0f});
    }
  }

  // A point clear of every obstacle, drawn from `random`.
  glm::vec3 openPoint(std::mt19937& random) const {
    std::uniform_real_distribution<float> across(-kHalfSide + 3.0f, kHalfSide - 3.0f);
    for (;;) {
      const glm::vec3 p(across(random), 0.0f, across(random));
      bool clear = true;
      for (const Footprint& f : footprints) {
        if ((p.x - f.x) * (p.x - f.x) + (p.z - f.z) * (p.z - f.z) < f.reach * f.reach) {
          clear = false;
          break;
        }
      }
      if (clear) return p;
    }
  }

  NavGeometry geometry(const Registry& registry) const {
    std::vector<std::string> errors;
    auto scene =
        parseSceneFile("bench", nlohmann::json{{"objects", objects}}.dump(), registry, errors);
    NavGeometry result;
    for (const AuthoredObject& object : scene->objects) {
      const AuthoredComponent& c = object.components.front();
      const glm::vec3 size = std::get<glm::vec3>(c.fields.front().value);
      NavBox b{localMatrix(object.transform), glm::vec3(0.0f), size, object.name};
      (c.kind->name == "NavigationGround" ? result.grounds : result.obstacles).push_back(b);
    }
    return result;
  }

  std::vector<nlohmann::json> objects;
  std::vector<Footprint> footprints;
};

void BM_NavMeshBuildLargeLevel(benchmark::State& state) {
  const LargeLevel level(static_cast<int>(state.range(0)));
  const NavGeometry geometry = level.geometry(benchRegistry());
  NavMeshSettings settings;  // the game's, or a coarser cell for comparison
  settings.cellSize = static_cast<float>(state.range(1)) / 100.0f;
  int polygons = 0;
  for (auto _ : state) {
    NavMeshBuild build = buildNavMesh(geometry, settings);
    if (!build.mesh) {
      state.SkipWithError(build.error.c_str());
      return;
    }
    polygons = build.mesh->polygonCount();
    benchmark::DoNotOptimize(build);
  }
  state.counters["per_build"] = timePerItem(1);
  state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuildLargeLevel)
    ->Args({100, 50})
    ->Args({300, 50})
    ->Args({500, 50})
    ->Args({300, 60})
    ->Unit(benchmark::kMillisecond);

// The level's agents as the world actors use them.
struct AgentKind {
  const char* name;
  int count;
  float speed;
  float stoppingDistance;
};
constexpr AgentKind kAgentKinds[] = {
    {"Soldier", 50, 3.5f, 1.5f}, {"Deer", 100, 5.0f, 0.5f},  {"Villager", 100, 1.5f, 0.3f},
    {"Guide", 20, 2.0f, 0.5f},   {"Spare", 100, 3.0f, 0.5f},
};

// A frame of the crowd, steady state: soldiers follow a moving hero (a new
// destination every 0.1 s, as their decision tick does); the others look at
// their progress twice a second (as the deer's refreshes and the villagers'
// checks do) and get a new destination when they have arrived.
void BM_CrowdFrame(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));  // 1: 370 agents
  const LargeLevel level(300);
  std::mt19937 random(7u);
  std::vector<nlohmann::json> objects = level.objects;
  std::vector<std::string> names;
  std::vector<bool> soldier;
  for (const AgentKind& kind : kAgentKinds) {
    for (int i = 0; i < kind.count * scale; ++i) {
      const glm::vec3 at = level.openPoint(random);
      names.push_back(std::string(kind.name) + std::to_string(i));
      soldier.push_back(std::string(kind.name) == "Soldier");
      objects.push_back(
          {{"name", names.back()},
           {"position", vec(at.x, at.y, at.z)},
           {"components",
            nlohmann::json::array(
                {{{"kind", "NavigationAgent"},
                  {"fields",
                   {{"speed", kind.speed}, {"stoppingDistance", kind.stoppingDistance}}}}})}});
    }
  }
  ContentLibrary content;
  content.addScene("BenchLevel", nlohmann::json{{"objects", objects}}.dump());
  BenchWorld world(content);
  world.runtime->scenes().loadScene("BenchLevel");
  std::vector<NavigationAgent*> agents;
  for (const std::string& name : names) {
    ObjectHandle object = world.runtime->findObjectAnywhere(name);
    agents.push_back(object->getComponent<NavigationAgent>().get());
    agents.back()->setDestination(level.openPoint(random));
  }
  if (skipOnLoggedError(state, *world.runtime)) return;
  glm::vec3 hero(0.0f);
  std::uint64_t frame = 0;
  auto play = [&] {
    const float t = static_cast<float>(frame) / 60.0f;
    hero = glm::vec3(60.0f * std::cos(t * 0.05f), 0.0f, 60.0f * std::sin(t * 0.05f));
    for (std::size_t i = 0; i < agents.size(); ++i) {
      NavigationAgent& a = *agents[i];
      if (soldier[i]) {
        if (i % 6 == frame % 6) a.setDestination(hero + glm::vec3(i % 7, 0, i % 5));
      } else if (i % 30 == frame % 30 && !a.pathPending() && a.hasPath() &&
                 a.remainingDistance() <= a.stoppingDistance) {
        a.setDestination(level.openPoint(random));
      }
    }
    world.runtime->frame(1.0f / 60.0f);
    ++frame;
  };
  for (int i = 0; i < 600; ++i) play();  // past the first path requests
  for (auto _ : state) play();
  state.counters["per_frame"] = timePerItem(1);
  state.counters["agents"] = static_cast<double>(agents.size());
}
BENCHMARK(BM_CrowdFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tervanel::bench
