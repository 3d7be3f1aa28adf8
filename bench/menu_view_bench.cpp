// What the window's menu pieces add to each frame: the menu view following
// the camera (and placing the interface roots) and the viewer models found
// and drawn, on the shipped "Menu" while a slide is under way, and on the
// full benchmark level, where neither finds anything to do.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/window_bench_scene.h"
#include "engine/window/desktop/menu_view.h"
#include "engine/window/desktop/play_controls.h"
#include "engine/window/desktop/viewer_models.h"

namespace tervanel::bench {
namespace {

void menuPieces(benchmark::State& state, const std::string& scene, bool benchLevel) {
  WindowBenchScene played(state, scene, benchLevel, 2);
  if (!played.ready()) return;
  Runtime& runtime = played.runtime();
  const InterfaceScale scale = InterfaceScale::forWindow(WindowBenchScene::pictureSize());
  MenuView view;
  view.follow(runtime, scale.layoutSize);
  // In the menu, the camera heads for the hero viewer's mount and back, so
  // the view is always sliding and the models are on screen half the time.
  const ComponentHandle camera = runtime.findFirstComponentByKindName("MenuCamControl", false);
  const char* mounts[] = {"CameraMounts/Heroes", "CameraMounts/Main"};
  Clock::duration follow{}, find{}, paint{};
  std::int64_t frames = 0;
  std::size_t models = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (camera && frames % 90 == 0) {
      runtime.invoke(camera, "SetMount", std::string(mounts[(frames / 90) % 2]));
    }
    runtime.frame(1.0f / 60.0f);
    state.ResumeTiming();
    const auto t0 = Clock::now();
    view.follow(runtime, scale.layoutSize);
    const auto t1 = Clock::now();
    const std::vector<ViewerModel> found = view.models(runtime, scale.layoutSize);
    const auto t2 = Clock::now();
    paintViewerModels(played.target(), found, scale);
    const auto t3 = Clock::now();
    follow += t1 - t0;
    find += t2 - t1;
    paint += t3 - t2;
    models = found.size();
    ++frames;
  }
  const auto n = static_cast<double>(frames);
  state.counters["follow_us"] = micros(follow) / n;
  state.counters["models_us"] = micros(find) / n;
  state.counters["paint_us"] = micros(paint) / n;
  state.counters["models"] = static_cast<double>(models);
}

void BM_MenuViewMenu(benchmark::State& state) {
  menuPieces(state, "Menu", false);
}
// A fixed number of frames: the game's own frame, which is not timed, is
// far longer than what is measured.
BENCHMARK(BM_MenuViewMenu)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_MenuViewFullLevel(benchmark::State& state) {
  menuPieces(state, "FullLevel100", true);
}
BENCHMARK(BM_MenuViewFullLevel)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
}  // namespace tervanel::bench
