// The window module's entry point (app/window_edition.h): built into
// tervanel-window.so with the window edition's code, whose calls into the
// game and the engine are answered by the executable that loads it.

#include <memory>

#include "app/play_session.h"
#include "app/window_edition.h"
#include "engine/interface/canvas/picture_painter.h"
#include "engine/window/view3d/world_view.h"

namespace {

std::shared_ptr<tervanel::CapturePainter> capturePainter() {
  return std::make_shared<tervanel::PictureCapturePainter>(
      std::make_unique<tervanel::view3d::CaptureWorldPainter>());
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const tervanel::WindowEdition*
tervanel_window_edition() {
  static const tervanel::WindowEdition edition{&tervanel::playCommand, &capturePainter};
  return &edition;
}
