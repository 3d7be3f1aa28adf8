// Level start of a shipped level: loading "Level5" and running it until the
// loadout's scheduled grants and equips and the shield bonus are done (1.1 s of
// game time), against the same scene without the loadout and the bonus.

#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "bench/bench_world.h"
#include "game/platform/character.h"
#include "game/platform/items.h"

namespace tervanel::bench {
namespace {

constexpr int kStartFrames = 66;  // 1.1 s at 60 frames per second

nlohmann::json shippedLevel() {
  std::ifstream in(std::string(TERVANEL_CONTENT_DIR) + "/scenes/Level5.json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

const std::set<std::string> kLoadout = {"Silah", "MountedStartEnd", "RunOnStart", "CanManager"};

bool callsLoadout(const nlohmann::json& call) {
  return call.is_object() && call.contains("kind") && call["kind"].is_string() &&
         kLoadout.count(call["kind"].get<std::string>()) > 0;
}

// Drops the loadout (and what only it uses) and the shield bonus from a level,
// with the event calls that target them, so that the rest still loads.
void stripLoadout(nlohmann::json& object) {
  if (object.contains("components")) {
    auto& components = object["components"];
    for (auto it = components.begin(); it != components.end();) {
      it = kLoadout.count((*it)["kind"].get<std::string>()) ? components.erase(it) : it + 1;
    }
    for (auto& component : components) {
      if (!component.contains("fields")) continue;
      for (auto& [name, field] : component["fields"].items()) {
        if (!field.is_array()) continue;
        for (auto it = field.begin(); it != field.end();) {
          it = callsLoadout(*it) ? field.erase(it) : it + 1;
        }
      }
    }
  }
  if (object.contains("children")) {
    for (auto& child : object["children"]) stripLoadout(child);
  }
}

std::string levelScene(bool withLoadout) {
  nlohmann::json scene = shippedLevel();
  if (!withLoadout) {
    for (auto& object : scene["objects"]) stripLoadout(object);
  }
  return scene.dump();
}

void levelStart(benchmark::State& state, bool withLoadout) {
  ContentLibrary content(TERVANEL_CONTENT_DIR);
  content.addScene("BenchStart", levelScene(withLoadout));
  BenchWorld world(content);
  // The stored selection after a purchase: sword 2 and shield 3, so the bonus applies.
  world.stores.plain().set("Kalkan3", 1);
  world.stores.plain().set("Kilic2", 1);
  for (auto _ : state) {
    world.runtime->scenes().loadScene("BenchStart");
    for (int i = 0; i < kStartFrames; ++i) world.runtime->frame(1.0f / 60.0f);
  }
  // Both scenes loaded, and the measured start did what it claims: the sword
  // in hand and the bonus applied, or neither.
  if (skipOnLoggedError(state, *world.runtime)) return;
  auto items = world.runtime->findFirst<ItemManager>();
  auto hero = world.runtime->findFirst<HeroController>();
  const bool equipped = items && items->equippedIn(0) == 24;
  const bool raised = hero && hero->MaxHealth() == 150;
  if (withLoadout != (equipped && raised))
    state.SkipWithError("level start did not run as expected");
  state.counters["per_start"] = timePerItem(1);
}

void BM_LevelStartWithLoadout(benchmark::State& state) {
  levelStart(state, true);
}
void BM_LevelStartWithoutLoadout(benchmark::State& state) {
  levelStart(state, false);
}
BENCHMARK(BM_LevelStartWithLoadout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelStartWithoutLoadout)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tervanel::bench
