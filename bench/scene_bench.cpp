// Loading a generated 1000-object interface scene: the JSON parse alone, the
// scene file parse (JSON plus checks against the registry and reference
// resolution), and parse plus instantiation into a runtime.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_world.h"
#include "engine/scenes/scene_file.h"

namespace tervanel {
namespace {

using ojson = nlohmann::ordered_json;

constexpr std::size_t kSceneObjects = 1000;
constexpr int kPanels = 10;
constexpr int kRows = 4;
constexpr int kItems = 5;
constexpr int kGroups = 24;
constexpr int kProps = 21;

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

// A menu canvas of panels with rows of level buttons (each wired to its
// panel's LoadScene, which lists the buttons' images), plus a world of
// nested sprites. The key order is the one authored files use.
std::string makeSceneText() {
  std::size_t objects = 0;
  auto object = [&objects](std::string name) {
    ++objects;
    ojson o;
    o["name"] = std::move(name);
    return o;
  };
  int level = 0;
  ojson canvas = object("Canvas");
  canvas["layer"] = 5;
  canvas["components"] = ojson::array({rect(0, 0)});
  canvas["children"] = ojson::array();
  for (int p = 0; p < kPanels; ++p) {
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
  for (int g = 0; g < kGroups; ++g) {
    ojson group = object("Group" + std::to_string(g));
    group["tag"] = g % 3 == 0 ? "Enemy" : "Untagged";
    group["position"] = {10.0 * g, 0.0, 5.0};
    group["children"] = ojson::array();
    for (int j = 0; j < kProps; ++j) {
      ojson prop = object("Prop" + std::to_string(j));
      prop["position"] = {1.5 * j, 0.25 * (j % 4), 0.0};
      prop["rotation"] = {0.0, 0.0, 15.0 * (j % 6)};
      prop["scale"] = {1.0, 1.0 + 0.1 * (j % 3), 1.0};
      ojson components = ojson::array({component(
          "Image", {{"picture", j % 2 ? "tree" : "rock"}, {"color", color(g * kProps + j)}})});
      if (j % 7 == 0) {
        components.push_back(component("Text", {{"text", "Sign " + std::to_string(j)}}));
      }
      prop["components"] = std::move(components);
      group["children"].push_back(std::move(prop));
    }
    world["children"].push_back(std::move(group));
  }

  ojson doc;
  doc["objects"] = {std::move(canvas), std::move(world)};
  if (objects != kSceneObjects) return {};
  return doc.dump(2);
}

const std::string& sceneText() {
  static const std::string text = makeSceneText();
  return text;
}

// Checks once that the generated text is a valid 1000-object scene.
bool sceneIsValid(benchmark::State& state) {
  if (sceneText().empty()) {
    state.SkipWithError("the generated scene does not have 1000 objects");
    return false;
  }
  std::vector<std::string> errors;
  auto description = parseSceneFile("bench.json", sceneText(), bench::benchRegistry(), errors);
  if (!description || description->objects.size() != kSceneObjects) {
    state.SkipWithError(errors.empty() ? "wrong object count" : errors.front().c_str());
    return false;
  }
  return true;
}

void reportScene(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sceneText().size()));
  state.counters["bytes"] = static_cast<double>(sceneText().size());
  state.counters["per_object"] = bench::timePerItem(kSceneObjects);
}

// The same call the scene file parser makes: iterators, no exceptions.
void BM_SceneJsonParseOnly(benchmark::State& state) {
  if (!sceneIsValid(state)) return;
  const std::string_view text = sceneText();
  for (auto _ : state) {
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    benchmark::DoNotOptimize(doc);
  }
  reportScene(state);
}

void BM_SceneParseFile(benchmark::State& state) {
  if (!sceneIsValid(state)) return;
  const std::string& text = sceneText();
  std::vector<std::string> errors;
  for (auto _ : state) {
    auto description = parseSceneFile("bench.json", text, bench::benchRegistry(), errors);
    benchmark::DoNotOptimize(description);
  }
  reportScene(state);
}

// Parse plus Runtime::activateScene into a fresh runtime; making and
// destroying the runtime is not timed.
void BM_SceneParseAndActivate(benchmark::State& state) {
  if (!sceneIsValid(state)) return;
  const std::string& text = sceneText();
  std::vector<std::string> errors;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<bench::BenchWorld>(bench::emptyContent());
    state.ResumeTiming();
    {
      auto description = parseSceneFile("bench.json", text, bench::benchRegistry(), errors);
      world->runtime->activateScene("Bench", *description);
    }
    state.PauseTiming();
    if (world->runtime->liveObjectCount() != kSceneObjects) {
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
  if (!sceneIsValid(state)) return;
  ContentLibrary content;
  content.addScene("Bench", sceneText());
  bench::BenchWorld world(content);
  Runtime& runtime = *world.runtime;
  runtime.loadScene("Bench");
  runtime.frame(0.0f);
  for (auto _ : state) {
    runtime.loadScene("Bench");
    state.PauseTiming();
    runtime.frame(0.0f);
    if (runtime.liveObjectCount() != kSceneObjects) {
      state.SkipWithError("wrong object count");
      break;
    }
    state.ResumeTiming();
  }
  reportScene(state);
}

// The three measured back to back in every iteration, so the ratios compare
// like with like; the order rotates so none always follows the same one.
// x_json_scene_file and x_json_load are the scene file parse, and the parse
// plus activation, over the JSON parse alone.
void BM_SceneLoadRatios(benchmark::State& state) {
  if (!sceneIsValid(state)) return;
  using Clock = std::chrono::steady_clock;
  const std::string_view text = sceneText();
  std::vector<std::string> errors;
  Clock::duration json{}, sceneFile{}, load{};
  auto timeJson = [&] {
    const auto start = Clock::now();
    {
      nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
      benchmark::DoNotOptimize(doc);
    }
    json += Clock::now() - start;
  };
  auto timeSceneFile = [&] {
    const auto start = Clock::now();
    {
      auto description = parseSceneFile("bench.json", text, bench::benchRegistry(), errors);
      benchmark::DoNotOptimize(description);
    }
    sceneFile += Clock::now() - start;
  };
  auto timeLoad = [&] {
    auto world = std::make_unique<bench::BenchWorld>(bench::emptyContent());
    const auto start = Clock::now();
    {
      auto description = parseSceneFile("bench.json", text, bench::benchRegistry(), errors);
      world->runtime->activateScene("Bench", *description);
    }
    load += Clock::now() - start;
  };
  std::uint64_t round = 0;
  for (auto _ : state) {
    switch (round++ % 3) {
      case 0:
        timeJson();
        timeSceneFile();
        timeLoad();
        break;
      case 1:
        timeSceneFile();
        timeLoad();
        timeJson();
        break;
      default:
        timeLoad();
        timeJson();
        timeSceneFile();
        break;
    }
  }
  const auto us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() /
           static_cast<double>(state.iterations());
  };
  state.counters["json_us"] = us(json);
  state.counters["scene_file_us"] = us(sceneFile);
  state.counters["load_us"] = us(load);
  state.counters["x_json_scene_file"] = us(sceneFile) / us(json);
  state.counters["x_json_load"] = us(load) / us(json);
}

BENCHMARK(BM_SceneJsonParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneParseFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneParseAndActivate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneLoadByName)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SceneLoadRatios)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tervanel
