#include "game/platform/screen_capture.h"

#include <memory>
#include <string>

#include "engine/interface/canvas/capture_settings.h"
#include "engine/interface/canvas/interface_layout.h"
#include "engine/interface/canvas/interface_picture.h"
#include "engine/core/runtime/runtime.h"
#include "engine/device/system/device.h"
#include "game/platform/log.h"
#include "game/platform/world.h"

namespace tervanel {

namespace {

// The fonts and sprites of one run, opened by its first capture.
struct CaptureFonts {
  std::unique_ptr<InterfaceFonts> fonts;
  std::unique_ptr<InterfaceSprites> sprites;  // none for content held in memory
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

void ScreenCapture::CaptureScreenshot(World& world, std::string_view fileName, int superSize) {
  const std::string name(fileName);
  auto refuse = [&](const std::string& why) {
    world.log().error("ScreenCapture: " + name + " was not written: " + why + ".");
  };
  const auto* runtime = dynamic_cast<const Runtime*>(&world);
  const std::filesystem::path& folder = CaptureSettings::of(world).dataFolder;
  if (!runtime) return refuse("this world has no interface to draw");
  if (name.empty()) return refuse("the file has no name");
  if (folder.empty() && std::filesystem::path(name).is_relative()) {
    return refuse("the game has no data folder");
  }
  // A size below 1 captures at the screen's own resolution.
  const int factor = superSize < 1 ? 1 : superSize;
  const glm::ivec2 screen = screenOf(world);
  const glm::ivec2 size = screen * factor;

  std::string error;
  const std::unique_ptr<InterfacePicture> picture = InterfacePicture::create(size.x, size.y, error);
  if (!picture) return refuse(error);
  CaptureFonts& fonts = world.shared<CaptureFonts>();
  if (!fonts.fonts) fonts.fonts = std::make_unique<InterfaceFonts>();
  if (!fonts.sprites && !runtime->content().root().empty()) {
    fonts.sprites = std::make_unique<InterfaceSprites>(runtime->content().root() / "sprites");
  }
  std::vector<std::string> problems;
  picture->draw(layOutInterface(*runtime, glm::vec2(screen)), static_cast<float>(factor),
                *fonts.fonts, fonts.sprites.get(), problems);
  for (const std::string& problem : problems) world.log().error("ScreenCapture: " + problem + ".");
  if (!picture->savePng(folder / name, error)) return refuse(error);
  world.report("screenshot " + name + " " + std::to_string(size.x) + "x" + std::to_string(size.y));
}

}  // namespace tervanel
