// Loading generated scenes of 100, 1,000 and 10,000 objects: the bare JSON
// parse, the scene file parse (JSON plus checks against the registry and
// reference resolution), the full load (parse plus activation into a
// runtime), and the ratio of the full load to the bare parse from one loop.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_world.h"
#include "engine/core/scenes/scene_file.h"

namespace tervanel {
namespace {

using ojson = nlohmann::ordered_json;

// One menu panel: a panel, its header and settings, and rows of level buttons
// with a label each.
constexpr int kRows = 4;
constexpr int kItems = 5;
constexpr std::size_t kPanelObjects = 3 + kRows * (1 + kItems * 2);
// One world group: the group and its props.
constexpr int kProps = 21;
constexpr std::size_t kGroupObjects = 1 + kProps;

ojson component(const char* kind, ojson fields) {
  ojson c;
  c["kind"] = kind;
  c["fields"] = std::move(fields);
  return c;
}

ojson rect(double x, double y) {
  return component("RectTransform", {{"anchorMin", {0.0, 0.0}},
                                     {"anchorMax", {1.0, 1.0}},
                                     {"offsetMin", {4.0, 4.0}},
                                     {"offsetMax", {-4.0, -4.0}},
                                     {"anchoredPosition", {x, y}}});
}

ojson color(int i) {
  return {0.25 + 0.05 * (i % 10), 0.5, 1.0 - 0.03 * (i % 20), 1.0};
}

// A scene as the shipped levels and menu are built: an interface canvas with
// a HUD (LevelBars and its bars, found by path) and panels with rows of level
// buttons (each wired to its panel's LoadScene, which lists the buttons'
// images by path), and a world of groups of sprites and enemies whose
// deaths call the HUD. Half the objects are interface, half world, `objects`
// in all (at least 100). The key order is the one authored files use.
std::string makeSceneText(std::size_t objects) {
  std::size_t made = 0;
  auto object = [&made](std::string name) {
    ++made;
    ojson o;
    o["name"] = std::move(name);
    return o;
  };
  const int panels = static_cast<int>(std::max<std::size_t>(1, objects / 2 / kPanelObjects));
  int level = 0;
  ojson canvas = object("Canvas");
  canvas["layer"] = 5;
  canvas["components"] = ojson::array({rect(0, 0)});
  canvas["children"] = ojson::array();

  ojson hud = object("HUD");
  ojson healthBar = object("HealthBar");
  healthBar["components"] = {component("Image", {{"picture", "bar"}, {"color", color(1)}})};
  ojson expBar = object("ExpBar");
  expBar["components"] = {component("Image", {{"picture", "bar"}, {"color", color(2)}})};
  hud["components"] = {rect(0, 300), component("CanBari", {{"canbar", "Canvas/HUD/HealthBar"},
                                                           {"exbar", "Canvas/HUD/ExpBar"},
                                                           {"experienceBase", 100.0}})};
  hud["children"] = {std::move(healthBar), std::move(expBar)};
  canvas["children"].push_back(std::move(hud));

  for (int p = 0; p < panels; ++p) {
    const std::string panelPath = "Canvas/Panel" + std::to_string(p);
    ojson panel = object("Panel" + std::to_string(p));
    panel["position"] = {100.0 * p, 0.0, 0.0};
    ojson leveller = ojson::array();
    ojson children = ojson::array();

    ojson header = object("Header");
    header["components"] = {
        rect(0, 200),
        component("Text", {{"text", "Chapter " + std::to_string(p + 1)}, {"color", color(p)}})};
    children.push_back(std::move(header));

    ojson settings = object("Settings");
    settings["components"] = {
        rect(0, -200), component("Slider", {{"value", 0.5}, {"minValue", 0.0}, {"maxValue", 1.0}}),
        component("Toggle", {{"isOn", p % 2 == 0}, {"interactable", true}}),
        component("Dropdown", {{"value", 0}, {"options", {"Easy", "Normal", "Hard"}}})};
    children.push_back(std::move(settings));

    for (int r = 0; r < kRows; ++r) {
      const std::string rowName = "Row" + std::to_string(r);
      ojson row = object(rowName);
      row["position"] = {0.0, 80.0 - 40.0 * r, 0.0};
      row["components"] = {rect(0, 80.0 - 40.0 * r)};
      row["children"] = ojson::array();
      for (int i = 0; i < kItems; ++i) {
        ++level;
        const std::string itemName = "Item" + std::to_string(i);
        leveller.push_back(panelPath + "/" + rowName + "/" + itemName);
        ojson item = object(itemName);
        item["position"] = {-100.0 + 50.0 * i, 0.0, 0.0};
        ojson binding;
        binding["target"] = panelPath;
        binding["kind"] = "LoadScene";
        binding["operation"] = "ChangeToScene";
        binding["argument"] = "Level" + std::to_string(level);
        item["components"] = {
            rect(-100.0 + 50.0 * i, 0),
            component("Image", {{"picture", "level_button"}, {"color", color(level)}}),
            component("Button", {{"interactable", true}, {"onClick", ojson::array({binding})}})};
        ojson label = object("Label");
        label["components"] = {
            component("Text", {{"text", std::to_string(level)}, {"color", color(0)}})};
        item["children"] = ojson::array({std::move(label)});
        row["children"].push_back(std::move(item));
      }
      children.push_back(std::move(row));
    }
    panel["components"] = {
        rect(0, 0), component("Image", {{"picture", "panel"}, {"color", color(p)}}),
        component("LoadScene",
                  {{"UseLevelSystem", false}, {"kilittexture", "lock"}, {"Leveller", leveller}})};
    panel["children"] = std::move(children);
    canvas["children"].push_back(std::move(panel));
  }

  ojson world = object("World");
  world["children"] = ojson::array();
  auto prop = [&](int g, int j) {
    ojson o = object("Prop" + std::to_string(j));
    o["position"] = {1.5 * j, 0.25 * (j % 4), 0.0};
    o["rotation"] = {0.0, 0.0, 15.0 * (j % 6)};
    o["scale"] = {1.0, 1.0 + 0.1 * (j % 3), 1.0};
    ojson components = ojson::array(
        {component("Image", {{"picture", j % 2 ? "tree" : "rock"}, {"color", color(g + j)}})});
    if (j % 7 == 0) {
      components.push_back(component("Text", {{"text", "Sign " + std::to_string(j)}}));
    }
    if (j % 5 == 0) {
      o["tag"] = "Enemy";
      ojson death;
      death["target"] = "Canvas/HUD";
      death["kind"] = "CanBari";
      death["operation"] = "AddExp";
      components.push_back(component(
          "HealthComponent",
          {{"startingHealth", 30.0}, {"maxHealth", 30}, {"onDeath", ojson::array({death})}}));
    }
    o["components"] = std::move(components);
    return o;
  };
  // Each object made counts in `made` (see `object`): whole groups while they
  // fit, then single props up to the size.
  for (int g = 0; made + kGroupObjects <= objects; ++g) {
    ojson group = object("Group" + std::to_string(g));
    group["position"] = {10.0 * g, 0.0, 5.0};
    group["children"] = ojson::array();
    for (int j = 0; j < kProps; ++j) group["children"].push_back(prop(g, j));
    world["children"].push_back(std::move(group));
  }
  int j = kProps;
  while (made < objects) world["children"].push_back(prop(0, j++));

  ojson doc;
  doc["objects"] = {std::move(canvas), std::move(world)};
  if (made != objects) return {};
  return doc.dump(2);
}

// The generated text for each size, made once.
const std::string& sceneText(std::size_t objects) {
  static std::map<std::size_t, std::string> texts;
  auto it = texts.find(objects);
  if (it == texts.end()) it = texts.emplace(objects, makeSceneText(objects)).first;
  return it->second;
}

// Checks once that the generated text is a valid scene of that many objects.
bool sceneIsValid(benchmark::State& state, std::size_t objects) {
  if (sceneText(objects).empty()) {
    state.SkipWithError("the generated scene does not have the objects asked for");
    return false;
  }
  std::vector<std::string> errors;
  auto description =
      parseSceneFile("bench.json", sceneText(objects), bench::benchRegistry(), errors);
  if (!description || description->objects.size() != objects) {
    state.SkipWithError(errors.empty() ? "wrong object count" : errors.front().c_str());
    return false;
  }
  return true;
}

std::size_t objectsOf(const benchmark::State& state) {
  return static_cast<std::size_t>(state.range(0));
}

void reportScene(benchmark::State& state) {
  const std::size_t objects = objectsOf(state);
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * sceneText(objects).size()));
  state.counters["bytes"] = static_cast<double>(sceneText(objects).size());
  state.counters["per_object"] = bench::timePerItem(static_cast<double>(objects));
}

// The bare parse: the library's DOM parse of the same text, without exceptions.
void parseJson(std::string_view text) {
  nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  benchmark::DoNotOptimize(doc);
}

// The full load: parse, checks against the registry, references resolved,
// then activated into `runtime`.
bool loadScene(std::string_view text, Runtime& runtime) {
  std::vector<std::string> errors;
  auto description = parseSceneFile("bench.json", text, bench::benchRegistry(), errors);
  if (!description) return false;
  runtime.activateScene("Bench", *description);
  return true;
}

void BM_SceneJsonParse(benchmark::State& state) {
  const std::size_t objects = objectsOf(state);
  if (!sceneIsValid(state, objects)) return;
  const std::string_view text = sceneText(objects);
  for (auto _ : state) parseJson(text);
  reportScene(state);
}

void BM_SceneParseFile(benchmark::State& state) {
  const std::size_t objects = objectsOf(state);
  if (!sceneIsValid(state, objects)) return;
  const std::string& text = sceneText(objects);
  for (auto _ : state) {
    std::vector<std::string> errors;
    auto description = parseSceneFile("bench.json", text, bench::benchRegistry(), errors);
    benchmark::DoNotOptimize(description);
  }
  reportScene(state);
}

// The full load into a fresh runtime; making and destroying the runtime is
// not timed.
void BM_SceneLoad(benchmark::State& state) {
  const std::size_t objects = objectsOf(state);
  if (!sceneIsValid(state, objects)) return;
  const std::string& text = sceneText(objects);
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<bench::BenchWorld>(bench::emptyContent());
    state.ResumeTiming();
    loadScene(text, *world->runtime);
    state.PauseTiming();
    if (world->runtime->liveObjectCount() != objects) {
      state.SkipWithError("wrong object count");
      break;
    }
    world.reset();
    state.ResumeTiming();
  }
  reportScene(state);
}

// The game's own path: Runtime::loadScene by name from the content library,
// replacing the previous copy of the scene. A zero-length frame between loads
// (not timed) runs start steps and frees the removed objects.
void BM_SceneLoadByName(benchmark::State& state) {
  const std::size_t objects = objectsOf(state);
  if (!sceneIsValid(state, objects)) return;
  ContentLibrary content;
  content.addScene("Bench", sceneText(objects));
  bench::BenchWorld world(content);
  Runtime& runtime = *world.runtime;
  runtime.loadScene("Bench");
  runtime.frame(0.0f);
  for (auto _ : state) {
    runtime.loadScene("Bench");
    state.PauseTiming();
    runtime.frame(0.0f);
    if (runtime.liveObjectCount() != objects) {
      state.SkipWithError("wrong object count");
      break;
    }
    state.ResumeTiming();
  }
  reportScene(state);
}

// The ratio of the full load to the bare parse, both timed in every
// iteration of one loop, their order swapped each time, so that both see the
// same machine. `x_parse` is the ratio; `load_per_object` shows whether the
// load stays linear across sizes.
void BM_SceneLoadRatio(benchmark::State& state) {
  const std::size_t objects = objectsOf(state);
  if (!sceneIsValid(state, objects)) return;
  using Clock = std::chrono::steady_clock;
  const std::string_view text = sceneText(objects);
  Clock::duration json{}, load{};
  auto timeJson = [&] {
    const auto start = Clock::now();
    parseJson(text);
    json += Clock::now() - start;
    return true;
  };
  auto timeLoad = [&] {
    auto world = std::make_unique<bench::BenchWorld>(bench::emptyContent());
    const auto start = Clock::now();
    const bool loaded = loadScene(text, *world->runtime);
    load += Clock::now() - start;
    return loaded && world->runtime->liveObjectCount() == objects;
  };
  bench::alternate(state, timeJson, timeLoad, "the load failed");
  const auto us = [&](Clock::duration d) { return bench::microsPerIteration(state, d); };
  state.counters["json_us"] = us(json);
  state.counters["load_us"] = us(load);
  state.counters["load_per_object_us"] = us(load) / static_cast<double>(objects);
  state.counters["x_parse"] = us(load) / us(json);
}

// Realistic sizes: a shipped level has about 70 objects, the menu about 470.
void sceneSizes(benchmark::internal::Benchmark* b) {
  b->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_SceneJsonParse)->Apply(sceneSizes);
BENCHMARK(BM_SceneParseFile)->Apply(sceneSizes);
BENCHMARK(BM_SceneLoad)->Apply(sceneSizes);
BENCHMARK(BM_SceneLoadByName)->Apply(sceneSizes);
// Long enough for a stable ratio: at 10,000 objects one round takes ~0.2 s.
BENCHMARK(BM_SceneLoadRatio)->Apply(sceneSizes)->MinTime(5.0);

}  // namespace
}  // namespace tervanel
