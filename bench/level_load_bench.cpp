// Loading a shipped level, and the benchmarks' full level, against the bare
// JSON parse of its file, with the navigation mesh's build measured apart.
//
// One loop alternates, in turn order swapped each time, the bare parse and the
// load (parse, checks and activation with all of the game's kinds, which
// builds the level's navigation mesh when it activates). The time of that
// build (mesh, crowd and placing the agents, as the navigation measures it) is
// taken off the load: `x_parse` is (load - mesh) / parse.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "bench/bench_world.h"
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

void measureLevelLoad(benchmark::State& state, const std::string& text) {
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
    auto description = parseSceneFile("level.json", text, benchRegistry(), errors);
    if (!description) return false;
    runtime.activateScene("Level", *description);
    load += Clock::now() - start;
    mesh += navigation.lastBuildTime();
    return navigation.mesh() != nullptr;
  };
  alternate(state, timeJson, timeLoad, "the level did not load, or gave no navigation mesh");
  const auto us = [&](Clock::duration d) { return microsPerIteration(state, d); };
  state.counters["json_us"] = us(json);
  state.counters["load_us"] = us(load);
  state.counters["mesh_us"] = us(mesh);
  state.counters["x_parse"] = (us(load) - us(mesh)) / us(json);
}

void BM_LevelLoadRatio_Level70(benchmark::State& state) {
  measureLevelLoad(state, readFile(std::string(TERVANEL_CONTENT_DIR) + "/scenes/Level70.json"));
}
BENCHMARK(BM_LevelLoadRatio_Level70)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_LevelLoadRatio_FullLevel(benchmark::State& state) {
  measureLevelLoad(state, readFile(std::string(TERVANEL_BENCH_DATA_DIR) + "/FullLevel100.json"));
}
BENCHMARK(BM_LevelLoadRatio_FullLevel)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace tervanel::bench
