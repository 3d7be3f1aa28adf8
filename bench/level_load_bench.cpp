// Loading a shipped level, and the benchmarks' full level, against the bare
// JSON parse of its file, everything counted.
//
// One loop alternates, in turn order swapped each time, the bare parse and the
// load (parse, checks and activation with all of the game's kinds, which
// reads the level's baked navigation mesh beside its file when it activates).
// `x_parse` is load / parse; `mesh_us` is the navigation's part of the load
// (the mesh read, the crowd and placing the agents, as the navigation
// measures it).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "bench/bench_world.h"
#include "engine/world/navigation/baked_mesh_file.h"
#include "engine/world/navigation/navigation_system.h"
#include "engine/core/scenes/scene_file.h"

namespace tervanel::bench {
namespace {

using Clock = std::chrono::steady_clock;

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Whether the runtime said anything about the baked mesh: then it was not
// read, and the load built the mesh.
bool bakedMeshRefused(const Runtime& runtime) {
  for (const LogLine& line : runtime.log().lines()) {
    if (line.text.find(".navmesh") != std::string::npos) return true;
  }
  return false;
}

// Loads the scene file `file`, its baked mesh beside it, into a runtime with
// no content folder (as before the meshes were baked: the level's templates
// and data files are not read).
void measureLevelLoad(benchmark::State& state, const std::filesystem::path& file) {
  if (!std::filesystem::exists(bakedMeshFile(file))) {
    state.SkipWithError("no baked navigation mesh beside the level");
    return;
  }
  const std::string text = readFile(file.string());
  Clock::duration json{}, load{}, mesh{};
  auto timeJson = [&] {
    const auto start = Clock::now();
    benchmark::DoNotOptimize(nlohmann::json::parse(text));
    json += Clock::now() - start;
    return true;
  };
  auto timeLoad = [&] {
    BenchWorld world(emptyContent());
    Runtime& runtime = *world.runtime;
    NavigationSystem& navigation = NavigationSystem::of(runtime);
    const auto start = Clock::now();
    std::vector<std::string> errors;
    auto description = parseSceneFile(file.string(), text, benchRegistry(), errors);
    if (!description) return false;
    runtime.activateScene(file.stem().string(), *description);
    load += Clock::now() - start;
    mesh += navigation.lastBuildTime();
    return navigation.mesh() != nullptr && !bakedMeshRefused(runtime);
  };
  alternate(state, timeJson, timeLoad,
            "the level did not load, gave no navigation mesh, or did not read its baked mesh");
  const auto us = [&](Clock::duration d) { return microsPerIteration(state, d); };
  state.counters["json_us"] = us(json);
  state.counters["load_us"] = us(load);
  state.counters["mesh_us"] = us(mesh);
  state.counters["x_parse"] = us(load) / us(json);
}

void BM_LevelLoadRatio_Level70(benchmark::State& state) {
  measureLevelLoad(state, std::filesystem::path(TERVANEL_CONTENT_DIR) / "scenes" / "Level70.json");
}
BENCHMARK(BM_LevelLoadRatio_Level70)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The full level is no shipped scene: it is copied into a folder of its own
// and its mesh baked beside it first, as `tervanel bake` would.
void BM_LevelLoadRatio_FullLevel(benchmark::State& state) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("tervanel-bench-" + std::to_string(::getpid()));
  const std::filesystem::path file = root / "scenes" / "FullLevel100.json";
  std::filesystem::create_directories(file.parent_path());
  std::filesystem::copy_file(std::string(TERVANEL_BENCH_DATA_DIR) + "/FullLevel100.json", file,
                             std::filesystem::copy_options::overwrite_existing);
  std::vector<std::string> errors;
  const auto description = parseSceneFile(file.string(), readFile(file.string()),
                                          benchRegistry(), errors);
  const auto geometry =
      description ? sceneNavGeometry(benchRegistry(), emptyContent(), *description)
                  : std::nullopt;
  const NavMeshBake bake = geometry ? bakeNavMesh(*geometry) : NavMeshBake{};
  std::ofstream(bakedMeshFile(file), std::ios::binary)
      .write(reinterpret_cast<const char*>(bake.bytes.data()),
             static_cast<std::streamsize>(bake.bytes.size()));
  if (bake.bytes.empty()) {
    state.SkipWithError("the full level could not be baked");
  } else {
    measureLevelLoad(state, file);
  }
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}
BENCHMARK(BM_LevelLoadRatio_FullLevel)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace tervanel::bench
