// One frame of the window edition at 1280 x 720: the game's frame (logic,
// navigation, physics), gathering the world view (with the blood splashes'
// look at every character's health), drawing it and drawing the
// interface over it with SDL's software renderer, each timed on its own. On
// the full benchmark level, and on the shipped "Level1" and "Menu" for their
// interface (the HUD; the menu's buttons and texts).

#include <benchmark/benchmark.h>

#include <string>

#include "bench/window_bench_scene.h"
#include "engine/window/desktop/interface_overlay.h"
#include "engine/window/worldview/blood_splashes.h"
#include "engine/window/worldview/world_painter.h"

namespace tervanel::bench {
namespace {

// `benchLevel`: a level of bench/data added to the shipped content.
void windowFrames(benchmark::State& state, const std::string& scene, bool benchLevel) {
  WindowBenchScene played(state, scene, benchLevel, 12);
  if (!played.ready()) return;
  Runtime& runtime = played.runtime();
  PaintTarget& target = played.target();
  InterfaceOverlay overlay;
  BloodSplashes blood;
  Clock::duration logic{}, gather{}, draw{}, interface {};
  std::int64_t frames = 0;
  std::size_t shapes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    runtime.frame(1.0f / 60.0f);
    const auto t1 = Clock::now();
    blood.update(runtime);
    WorldPicture picture = gatherWorld(runtime);
    blood.addTo(picture, runtime.gameTime());
    const auto t2 = Clock::now();
    paintWorld(target, picture, WorldCamera::following(picture, target.height()));
    const auto t3 = Clock::now();
    overlay.draw(runtime, target);
    const auto t4 = Clock::now();
    logic += t1 - t0;
    gather += t2 - t1;
    draw += t3 - t2;
    interface += t4 - t3;
    shapes = picture.shapes.size();
    ++frames;
  }
  const auto n = static_cast<double>(frames);
  state.counters["frame_us"] =
      (micros(logic) + micros(gather) + micros(draw) + micros(interface)) / n;
  state.counters["logic_us"] = micros(logic) / n;
  state.counters["gather_us"] = micros(gather) / n;
  state.counters["draw_us"] = micros(draw) / n;
  state.counters["interface_us"] = micros(interface) / n;
  state.counters["shapes"] = static_cast<double>(shapes);
  state.counters["items"] = static_cast<double>(overlay.lastItems());
}

void BM_WindowFrameFullLevel(benchmark::State& state) {
  windowFrames(state, "FullLevel100", true);
}
BENCHMARK(BM_WindowFrameFullLevel)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_WindowFrameLevel1(benchmark::State& state) {
  windowFrames(state, "Level1", false);
}
BENCHMARK(BM_WindowFrameLevel1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_WindowFrameMenu(benchmark::State& state) {
  windowFrames(state, "Menu", false);
}
BENCHMARK(BM_WindowFrameMenu)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace tervanel::bench
