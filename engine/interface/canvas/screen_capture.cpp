#include "game/platform/screen_capture.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/runtime/runtime.h"
#include "engine/device/system/device.h"
#include "engine/interface/canvas/capture_settings.h"
#include "engine/interface/canvas/interface_layout.h"
#include "engine/interface/canvas/interface_picture.h"
#include "engine/window/view3d/world_view.h"
#include "game/platform/log.h"
#include "game/platform/world.h"
#include "game/platform/localization.h"

namespace tervanel {

namespace {

// The fonts and sprites of one run, opened by its first capture.
struct CaptureFonts {
  std::unique_ptr<InterfaceFonts> fonts;
  std::unique_ptr<InterfaceSprites> sprites;  // none for content held in memory
  bool saidNoView = false;  // the fallback to the interface alone is said once
};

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

CaptureSize captureSizeFor(glm::ivec2 screen, int factor) {
  CaptureSize size;
  if (screen.x < 1 || screen.y < 1) return size;
  const std::int64_t width = std::int64_t{screen.x} * factor;
  const std::int64_t height = std::int64_t{screen.y} * factor;
  if (width <= kMaxCaptureSide && height <= kMaxCaptureSide &&
      width * height <= kMaxCapturePixels) {
    size.pixels = glm::ivec2(static_cast<int>(width), static_cast<int>(height));
    size.scale = factor;
    return size;
  }
  // The largest scale within both limits; the sides are rounded down and
  // stepped down further should rounding leave the area a pixel row over.
  const double area = static_cast<double>(screen.x) * screen.y;
  double scale = std::min(std::sqrt(static_cast<double>(kMaxCapturePixels) / area),
                          static_cast<double>(kMaxCaptureSide) / std::max(screen.x, screen.y));
  scale = std::min(scale, static_cast<double>(factor));
  std::int64_t w =
      std::min<std::int64_t>(kMaxCaptureSide, std::llround(std::floor(screen.x * scale)));
  std::int64_t h =
      std::min<std::int64_t>(kMaxCaptureSide, std::llround(std::floor(screen.y * scale)));
  while (w * h > kMaxCapturePixels) (w >= h ? w : h) -= 1;
  size.reduced = true;
  if (w < 1 || h < 1) return size;
  size.pixels = glm::ivec2(static_cast<int>(w), static_cast<int>(h));
  size.scale = std::min(static_cast<double>(w) / screen.x, static_cast<double>(h) / screen.y);
  return size;
}

void ScreenCapture::CaptureScreenshot(World& world, std::string_view fileName, int superSize) {
  const std::string name(fileName);
  auto refuse = [&](const std::string& why) {
    world.log().error("ScreenCapture: " + name + " was not written: " + why + ".");
  };
  auto* runtime = dynamic_cast<Runtime*>(&world);
  const std::filesystem::path& folder = CaptureSettings::of(world).dataFolder;
  if (!runtime) return refuse("this world has no interface to draw");
  if (name.empty()) return refuse("the file has no name");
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
  const std::string asked =
      sizeText(std::int64_t{screen.x} * factor, std::int64_t{screen.y} * factor);
  const std::string limits = "a capture holds at most " + std::to_string(kMaxCapturePixels) +
                             " pixels and " + std::to_string(kMaxCaptureSide) + " on a side";
  if (size.x < 1 || size.y < 1) return refuse(asked + " cannot be drawn: " + limits);
  if (fitted.reduced) {
    world.log().error("ScreenCapture: " + name + " is written at " + sizeText(size.x, size.y) +
                      ", not the " + asked + " asked: " + limits + ".");
  }

  std::string error;
  const std::unique_ptr<InterfacePicture> picture = InterfacePicture::create(size.x, size.y, error);
  if (!picture) return refuse(error);
  CaptureFonts& fonts = world.shared<CaptureFonts>();
  // The 3D view under the interface, as the window shows it.
  std::string noView;
  if (auto view = view3d::renderWorldPicture(*runtime, size, noView)) {
    picture->setBackground(view->data(), size.x, size.y);
  } else if (!fonts.saidNoView) {
    fonts.saidNoView = true;
    world.log().debug("ScreenCapture: no 3D view (" + noView +
                      "); screenshots show the interface alone.");
  }
  if (!fonts.fonts) fonts.fonts = std::make_unique<InterfaceFonts>();
  if (!fonts.sprites && !runtime->content().root().empty()) {
    fonts.sprites = std::make_unique<InterfaceSprites>(runtime->content().root() / "sprites");
  }
  std::vector<std::string> problems;
  picture->draw(layOutInterface(*runtime, glm::vec2(screen)), static_cast<float>(fitted.scale),
                *fonts.fonts, fonts.sprites.get(), problems);
  for (const std::string& problem : problems) world.log().error("ScreenCapture: " + problem + ".");
  if (!picture->savePng(folder / name, error)) return refuse(error);
  world.report("screenshot " + name + " " + std::to_string(size.x) + "x" + std::to_string(size.y));
  showPlayerMessage(world, "msg_screenshot_saved");
}

}  // namespace tervanel
