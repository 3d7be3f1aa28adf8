// Loading the models a shipped scene names, as the first showing of that
// scene does: a fresh model library over content/models/ reads and decodes
// each named file once. The menu's set (the hero viewer, the bows and the
// camp on its stage) is what must be ready when the splash ends; the largest
// level's set is measured beside it. The scene's own parse is not timed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "engine/world/models/model_library.h"
#include "engine/core/scenes/scene_file.h"

namespace tervanel::bench {
namespace {

const std::string kContent = TERVANEL_CONTENT_DIR;

// The distinct models a scene's objects name, in the order they first appear.
std::vector<std::string> modelsOf(const std::string& scene) {
  std::ifstream in(kContent + "/scenes/" + scene + ".json");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> errors;
  const auto description = parseSceneFile(scene, text.str(), benchRegistry(), errors);
  std::vector<std::string> names;
  if (!description) return names;
  for (const AuthoredObject& object : description->objects) {
    if (!object.model.empty() && std::find(names.begin(), names.end(), object.model) == names.end()) {
      names.push_back(object.model);
    }
  }
  return names;
}

void measureModels(benchmark::State& state, const std::string& scene) {
  const std::vector<std::string> names = modelsOf(scene);
  if (names.empty()) {
    state.SkipWithError("the scene names no model");
    return;
  }
  std::size_t triangles = 0;
  for (auto _ : state) {
    models::ModelLibrary library(kContent + "/models");
    if (!library.preload(names)) {
      state.SkipWithError(("a model did not load: " + library.error(names.front())).c_str());
      return;
    }
    triangles = 0;
    for (const std::string& name : names) {
      for (const models::Mesh& mesh : library.model(name)->meshes) triangles += mesh.indices.size() / 3;
    }
    benchmark::DoNotOptimize(triangles);
  }
  state.counters["models"] = static_cast<double>(names.size());
  state.counters["triangles"] = static_cast<double>(triangles);
  state.counters["per_model"] = timePerItem(static_cast<double>(names.size()));
}

void BM_ModelsOfTheMenu(benchmark::State& state) {
  measureModels(state, "Menu");
}
BENCHMARK(BM_ModelsOfTheMenu)->Unit(benchmark::kMillisecond);

void BM_ModelsOfLevel70(benchmark::State& state) {
  measureModels(state, "Level70");
}
BENCHMARK(BM_ModelsOfLevel70)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tervanel::bench
