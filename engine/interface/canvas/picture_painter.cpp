/*
 * Paints one capture from back to front, the 3D view, then the interface items, and saves the
 * result as PNG. Fonts and sprites are made when first needed and stay with the painter for later
 * captures.
 */
#include "engine/interface/canvas/picture_painter.h"

#include <utility>

#include "engine/core/runtime/runtime.h"
#include "engine/interface/canvas/interface_picture.h"
#include "game/platform/log.h"

namespace tervanel {

PictureCapturePainter::PictureCapturePainter(std::unique_ptr<WorldPicturePainter> world)
    : world_(std::move(world)) {}

// Defined here because the header only declares InterfaceFonts and InterfaceSprites, and
// unique_ptr needs the complete types to delete them.
PictureCapturePainter::~PictureCapturePainter() = default;

bool PictureCapturePainter::paint(Runtime& runtime, const CaptureJob& job,
                                  std::vector<std::string>& problems, std::string& error) {
  const std::unique_ptr<InterfacePicture> picture =
      InterfacePicture::create(job.pixels.x, job.pixels.y, error);
  if (!picture) return false;
  // The 3D view under the interface, as the window shows it.
  std::string noView = "the window module draws no 3D view";
  std::optional<std::vector<std::uint8_t>> view;
  if (world_) view = world_->paint(runtime, job.pixels, noView);
  if (view) {
    // Must come before draw, as it fills the whole picture. Having no view is no failure: the
    // picture stays black under the interface.
    picture->setBackground(view->data(), job.pixels.x, job.pixels.y);
  } else if (!saidNoView_) {
    saidNoView_ = true;
    runtime.log().debug("ScreenCapture: no 3D view (" + noView +
                        "); screenshots show the interface alone.");
  }
  if (!fonts_) fonts_ = std::make_unique<InterfaceFonts>();
  // While the content has no root folder sprites_ stays null, and draw then fills flat.
  if (!sprites_ && !runtime.content().root().empty()) {
    sprites_ = std::make_unique<InterfaceSprites>(runtime.content().root() / "sprites");
  }
  picture->draw(job.items, job.scale, *fonts_, sprites_.get(), problems);
  return picture->savePng(job.file, error);
}

}  // namespace tervanel
