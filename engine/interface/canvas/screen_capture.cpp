/*
 * Turns a screenshot request into a paint job and hands it to the world's `CapturePainter`.
 * `captureScreenshot` checks that the request can be met, fits the wanted size into the capture
 * limits with `captureSizeFor`, lays the interface out at the screen's own size and lets the
 * painter write the file. A refusal ends the request with one logged reason; a reduced size is
 * logged too, but the capture goes on. The report and the player's message come only after the
 * file is written.
 */
#include "engine/interface/canvas/run_screen_capture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/runtime/runtime.h"
#include "engine/device/system/device.h"
#include "engine/interface/canvas/capture_painter.h"
#include "engine/interface/canvas/capture_settings.h"
#include "engine/interface/canvas/interface_layout.h"
#include "game/platform/log.h"
#include "game/platform/world.h"
#include "game/platform/localization.h"

namespace tervanel {

namespace {

// A world whose device is not a `SystemDevice` gets the default screen size.
glm::ivec2 screenOf(World& world) {
  if (const auto* device = dynamic_cast<const SystemDevice*>(&world.device())) {
    return {device->screenWidth(), device->screenHeight()};
  }
  return {SystemDevice::kDefaultScreenWidth, SystemDevice::kDefaultScreenHeight};
}

}  // namespace

CaptureSettings& CaptureSettings::of(World& world) {
  return world.shared<CaptureSettings>();
}

// Keeps the full factor when it fits, otherwise finds the largest scale that does, with `reduced`
// set. When no picture is possible, `pixels` is left as a new `CaptureSize` has it.
CaptureSize captureSizeFor(glm::ivec2 screen, int factor) {
  CaptureSize size;
  if (screen.x < 1 || screen.y < 1) return size;
  // Widened before multiplying, since a large factor would overflow an int.
  const std::int64_t width = std::int64_t{screen.x} * factor;
  const std::int64_t height = std::int64_t{screen.y} * factor;
  // The sides are tested first, so the area is computed only for sides within their limit.
  if (width <= kMaxCaptureSide && height <= kMaxCaptureSide &&
      width * height <= kMaxCapturePixels) {
    size.pixels = glm::ivec2(static_cast<int>(width), static_cast<int>(height));
    size.scale = factor;
    return size;
  }
  // The largest scale within both limits; the sides are rounded down and
  // stepped down further should rounding leave the area a pixel row over.
  const double area = static_cast<double>(screen.x) * screen.y;
  // The area grows with the square of the scale, hence the root: a pixel limit of four times the
  // screen's area allows a scale of 2. The longer side sets the other bound.
  double scale = std::min(std::sqrt(static_cast<double>(kMaxCapturePixels) / area),
                          static_cast<double>(kMaxCaptureSide) / std::max(screen.x, screen.y));
  scale = std::min(scale, static_cast<double>(factor));
  std::int64_t w =
      std::min<std::int64_t>(kMaxCaptureSide, std::llround(std::floor(screen.x * scale)));
  std::int64_t h =
      std::min<std::int64_t>(kMaxCaptureSide, std::llround(std::floor(screen.y * scale)));
  while (w * h > kMaxCapturePixels) (w >= h ? w : h) -= 1;
  size.reduced = true;
  // On a very long, thin screen the short side can round down to 0, which leaves nothing to draw.
  if (w < 1 || h < 1) return size;
  size.pixels = glm::ivec2(static_cast<int>(w), static_cast<int>(h));
  // Rounding changed the sides, so the scale is taken again from the whole pixels; the smaller
  // ratio keeps the layout inside both.
  size.scale = std::min(static_cast<double>(w) / screen.x, static_cast<double>(h) / screen.y);
  return size;
}

void captureScreenshot(World& world, std::string_view fileName, int superSize) {
  const std::string name(fileName);
  auto refuse = [&](const std::string& why) {
    world.log().error("ScreenCapture: " + name + " was not written: " + why + ".");
  };
  auto* runtime = dynamic_cast<Runtime*>(&world);
  const std::filesystem::path& folder = CaptureSettings::of(world).dataFolder;
  if (!runtime) return refuse("this world has no interface to draw");
  if (name.empty()) return refuse("the file has no name");
  // An absolute name needs no data folder, because joining it to a path below replaces the folder.
  if (folder.empty() && std::filesystem::path(name).is_relative()) {
    return refuse("the game has no data folder");
  }
  // A size below 1 captures at the screen's own resolution.
  const int factor = superSize < 1 ? 1 : superSize;
  const glm::ivec2 screen = screenOf(world);
  const CaptureSize fitted = captureSizeFor(screen, factor);
  const glm::ivec2 size = fitted.pixels;
  const auto sizeText = [](std::int64_t w, std::int64_t h) {
    return std::to_string(w) + "x" + std::to_string(h);
  };
  // The refusal and the reduction message both quote the size asked for, not the fitted one.
  const std::string asked =
      sizeText(std::int64_t{screen.x} * factor, std::int64_t{screen.y} * factor);
  const std::string limits = "a capture holds at most " + std::to_string(kMaxCapturePixels) +
                             " pixels and " + std::to_string(kMaxCaptureSide) + " on a side";
  if (size.x < 1 || size.y < 1) return refuse(asked + " cannot be drawn: " + limits);
  if (fitted.reduced) {
    world.log().error("ScreenCapture: " + name + " is written at " + sizeText(size.x, size.y) +
                      ", not the " + asked + " asked: " + limits + ".");
  }

  const std::shared_ptr<CapturePainter> painter = CaptureSettings::of(world).painter;
  if (!painter) return refuse("this run has nothing to draw pictures with");
  CaptureJob job;
  // Laid out for the screen, not the picture, so a larger capture shows the same arrangement with
  // more pixels.
  job.items = layOutInterface(*runtime, glm::vec2(screen));
  job.pixels = size;
  job.scale = static_cast<float>(fitted.scale);
  job.file = folder / name;
  std::vector<std::string> problems;
  std::string error;
  const bool written = painter->paint(*runtime, job, problems, error);
  // Problems are logged whether or not the picture was written.
  for (const std::string& problem : problems) world.log().error("ScreenCapture: " + problem + ".");
  if (!written) return refuse(error);
  world.report("screenshot " + name + " " + std::to_string(size.x) + "x" + std::to_string(size.y));
  showPlayerMessage(world, "msg_screenshot_saved");
}

}  // namespace tervanel
