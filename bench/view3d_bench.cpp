// One frame of the 3D view at 1280 x 720, drawn offscreen through EGL (on
// this machine Mesa's llvmpipe: run with LP_NUM_THREADS=4), on the shipped
// "Level70" and on the full benchmark level, each part timed on its own:
// gathering the scene (the stand-ins, the lights, the camera), culling and
// batching, the GL calls of both passes, and waiting for the picture to be
// drawn and scaled onto the window's size. With the interface, the window's
// whole frame: the interface drawn in memory and put over the view. The
// game's own frame is not in these figures (docs/performance.md has it).

#include <benchmark/benchmark.h>

#include <string>

#include "bench/window_bench_scene.h"
#include "engine/window/view3d/offscreen_context.h"
#include "engine/window/view3d/world_view.h"
#include "engine/window/desktop/interface_overlay.h"
#include "engine/window/worldview/blood_splashes.h"
#include "game/platform/rendering.h"

namespace tervanel::bench {
namespace {

void viewFrames(benchmark::State& state, const std::string& scene, bool benchLevel, bool withInterface) {
  WindowBenchScene played(state, scene, benchLevel, 12);
  if (!played.ready()) return;
  std::string error;
  static std::unique_ptr<view3d::OffscreenContext> context = view3d::OffscreenContext::create(error);
  if (!context) {
    state.SkipWithError(("no GL: " + error).c_str());
    return;
  }
  context->makeCurrent();
  std::unique_ptr<view3d::WorldView> view = view3d::WorldView::create(error);
  if (!view) {
    state.SkipWithError(error.c_str());
    return;
  }
  Runtime& runtime = played.runtime();
  RenderingSettings::of(runtime).setQualityLevel(static_cast<int>(state.range(0)));
  if (state.range(1) != 100) {
    RenderingSettings::of(runtime).setResolutionScalingFixedDPIFactor(static_cast<float>(state.range(1)) / 100.0f);
  }
  PaintTarget& target = played.target();
  InterfaceOverlay overlay;
  BloodSplashes blood;
  const glm::ivec2 size(WindowBenchScene::kWidth, WindowBenchScene::kHeight);
  Clock::duration cpu{}, gpu{}, interface {};
  double prepare = 0.0, gathering = 0.0;
  std::int64_t frames = 0;
  view3d::FrameStats stats;
  std::uint64_t callsBefore = 0;
  int calls = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    if (withInterface) {
      target.clear(Color{0, 0, 0, 0});
      overlay.draw(runtime, target);
    }
    const auto t1 = Clock::now();
    callsBefore = view->renderer().totalDrawCalls();
    stats = view->draw(runtime, &blood, size, 1.0f / 60.0f, false);
    view->compose(view3d::SceneRenderer::Target::Picture, size,
                  withInterface ? target.pixels() : nullptr, size);
    calls = static_cast<int>(view->renderer().totalDrawCalls() - callsBefore);
    const auto t2 = Clock::now();
    view->renderer().finish();
    const auto t3 = Clock::now();
    interface += t1 - t0;
    cpu += t2 - t1;
    gpu += t3 - t2;
    prepare += stats.prepareSeconds;
    gathering += view->lastGatherSeconds();
    ++frames;
  }
  const auto n = static_cast<double>(frames);
  state.counters["frame_us"] = (micros(interface) + micros(cpu) + micros(gpu)) / n;
  state.counters["interface_us"] = micros(interface) / n;
  state.counters["cpu_us"] = micros(cpu) / n;
  state.counters["gather_us"] = gathering * 1e6 / n;
  state.counters["cull_batch_us"] = prepare * 1e6 / n;
  state.counters["wait_us"] = micros(gpu) / n;
  state.counters["draw_calls"] = calls;
  state.counters["items"] = static_cast<double>(view->lastScene().items.size());
  state.counters["drawn"] = stats.drawn;
}

// Args: the quality level, the resolution factor in percent.
void BM_View3DLevel70(benchmark::State& state) { viewFrames(state, "Level70", false, false); }
BENCHMARK(BM_View3DLevel70)
    ->Args({0, 100})
    ->Args({2, 100})
    ->Args({2, 50})
    ->Args({5, 100})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

void BM_View3DFullLevel(benchmark::State& state) { viewFrames(state, "FullLevel100", true, false); }
BENCHMARK(BM_View3DFullLevel)->Args({2, 100})->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_View3DWindowFrameLevel70(benchmark::State& state) {
  viewFrames(state, "Level70", false, true);
}
BENCHMARK(BM_View3DWindowFrameLevel70)->Args({2, 100})->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace tervanel::bench

namespace tervanel::bench {
namespace {

// The fixed cost of a frame: the sky over the whole view and the copy onto
// the window's size, with nothing in the world.
void BM_View3DSkyOnly(benchmark::State& state) {
  std::string error;
  static std::unique_ptr<view3d::OffscreenContext> context = view3d::OffscreenContext::create(error);
  if (!context) {
    state.SkipWithError(("no GL: " + error).c_str());
    return;
  }
  context->makeCurrent();
  std::unique_ptr<view3d::SceneRenderer> renderer = view3d::SceneRenderer::create(error);
  if (!renderer) {
    state.SkipWithError(error.c_str());
    return;
  }
  const glm::ivec2 size(WindowBenchScene::kWidth, WindowBenchScene::kHeight);
  const view3d::ViewQuality quality = view3d::ViewQuality::forLevel(static_cast<int>(state.range(0)));
  const view3d::ViewScene empty;
  for (auto _ : state) {
    renderer->beginView(size, quality);
    renderer->render(empty, quality);
    renderer->compose(view3d::SceneRenderer::Target::Picture, size, nullptr, glm::ivec2(0));
    renderer->finish();
  }
}
BENCHMARK(BM_View3DSkyOnly)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tervanel::bench
