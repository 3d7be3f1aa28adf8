// A level as the game ships it (the level interface of "Level5") with 200
// enemies: the cost of one steady-state frame.

#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "bench/bench_world.h"
#include "game/platform/character.h"

namespace tervanel::bench {
namespace {

std::string levelWithEnemies(int count) {
  std::ifstream in(std::string(TERVANEL_CONTENT_DIR) + "/scenes/Level5.json");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json scene = nlohmann::json::parse(text.str());
  for (auto& object : scene["objects"]) {
    if (object["name"] != "Enemies") continue;
    nlohmann::json enemies = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
      nlohmann::json enemy = object["children"][0];
      enemy["name"] = "Enemy" + std::to_string(i + 1);
      enemy["position"] = {2.0 * (i % 20), 0.0, 2.0 * (i / 20)};
      enemies.push_back(enemy);
    }
    object["children"] = enemies;
  }
  return scene.dump();
}

void BM_LevelFrameWith200Enemies(benchmark::State& state) {
  ContentLibrary content(TERVANEL_CONTENT_DIR);
  content.addScene("BenchLevel", levelWithEnemies(200));
  BenchWorld world(content);
  world.runtime->scenes().loadScene("BenchLevel");
  world.runtime->frame(1.0f / 60.0f);
  // The enemies around the hero fight it: it must outlive the measurement,
  // or the frames measured would be those of a game frozen behind its panel.
  HeroController& hero = *world.runtime->findFirst<HeroController>();
  hero.SetMaxHealth(1000000000);
  hero.ChangeHealth(1.0e9f);
  // Past the level start: the start steps, the start-up ad and the shield bonus at 1 s.
  for (int i = 0; i < 120; ++i) world.runtime->frame(1.0f / 60.0f);
  if (skipOnLoggedError(state, *world.runtime)) return;
  for (auto _ : state) world.runtime->frame(1.0f / 60.0f);
  state.counters["per_frame"] = timePerItem(1);
  state.counters["objects"] = static_cast<double>(world.runtime->liveObjectCount());
}
BENCHMARK(BM_LevelFrameWith200Enemies);

}  // namespace
}  // namespace tervanel::bench
