// What the screenshot key costs: a capture of the menu at twice 1280 x 720
// (laid out, drawn with shaped texts, written as PNG; and without the PNG),
// and a frame of an SS that captures nothing against a frame of a component
// that does nothing.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_world.h"
#include "engine/interface/canvas/capture_settings.h"
#include "engine/interface/canvas/interface_layout.h"
#include "engine/interface/canvas/interface_picture.h"
#include "engine/interface/canvas/picture_painter.h"
#include "engine/window/view3d/world_view.h"
#include "engine/device/system/device.h"
#include "game/frontend/screenshot_key.h"
#include "game/platform/log.h"
#include "game/platform/screen_capture.h"

namespace tervanel {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// The shipped menu on a 1280 x 720 screen, capturing into a folder of its own.
struct MenuWorld {
  MenuWorld() : content(TERVANEL_CONTENT_DIR), world(content) {
    folder = std::filesystem::temp_directory_path() /
             ("tervanel-bench-capture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Runtime& runtime = *world.runtime;
    dynamic_cast<SystemDevice&>(runtime.device()).setScreenSize(kWidth, kHeight);
    CaptureSettings::of(runtime).dataFolder = folder;
    CaptureSettings::of(runtime).painter = std::make_shared<PictureCapturePainter>(
        std::make_unique<view3d::CaptureWorldPainter>());
    runtime.scenes().loadScene("Menu");
    runtime.frame(1.0f / 60.0f);
  }
  ~MenuWorld() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  ContentLibrary content;
  bench::BenchWorld world;
  std::filesystem::path folder;
};

void BM_ScreenshotMenu(benchmark::State& state) {
  MenuWorld menu;
  Runtime& runtime = *menu.world.runtime;
  // The menu's own start writes debug lines; a capture writes none.
  const std::size_t before = runtime.log().lines().size();
  ScreenCapture& capture = ScreenCapture::of(runtime);
  for (auto _ : state) capture.CaptureScreenshot("ScreenShoot0.png", 2);
  if (runtime.log().lines().size() != before ||
      !std::filesystem::exists(menu.folder / "ScreenShoot0.png")) {
    state.SkipWithError("the capture was not written");
  }
  state.counters["per_capture"] = bench::timePerItem(1);
}
BENCHMARK(BM_ScreenshotMenu)->Unit(benchmark::kMillisecond);

// The same picture without the PNG: layout and drawing alone.
void BM_ScreenshotMenuDrawOnly(benchmark::State& state) {
  MenuWorld menu;
  Runtime& runtime = *menu.world.runtime;
  InterfaceFonts fonts;
  std::vector<std::string> problems;
  for (auto _ : state) {
    std::string error;
    auto picture = InterfacePicture::create(2 * kWidth, 2 * kHeight, error);
    picture->draw(layOutInterface(runtime, glm::vec2(kWidth, kHeight)), 2.0f, fonts, problems);
    benchmark::DoNotOptimize(picture->pixel(0, 0));
  }
  if (!problems.empty()) state.SkipWithError(problems.front().c_str());
  state.counters["per_capture"] = bench::timePerItem(1);
}
BENCHMARK(BM_ScreenshotMenuDrawOnly)->Unit(benchmark::kMillisecond);

// A frame with N screenshot keys that see no key, against N components that
// do nothing: what SS adds to a frame when nothing is captured.
template <class T>
void frameOf(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  bench::BenchWorld world(bench::emptyContent());
  world.addComponents<T>(count);
  Runtime& runtime = *world.runtime;
  for (auto _ : state) runtime.frame(1.0f / 60.0f);
  if (!runtime.log().lines().empty()) state.SkipWithError("something was logged");
  state.counters["per_frame"] = bench::timePerItem(1);
  state.counters["per_component"] = bench::timePerItem(static_cast<double>(count));
}

void BM_FrameIdleSS(benchmark::State& state) {
  frameOf<ScreenshotKey>(state);
}
void BM_FrameIdleComponent(benchmark::State& state) {
  frameOf<bench::Idle>(state);
}
BENCHMARK(BM_FrameIdleSS)->Arg(1)->Arg(100);
BENCHMARK(BM_FrameIdleComponent)->Arg(1)->Arg(100);

}  // namespace
}  // namespace tervanel
