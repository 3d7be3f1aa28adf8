#pragma once
// The capture painter of the drawing libraries: the interface drawn by the
// software renderer (interface_picture.h) over the world's picture, written
// as PNG. Part of the window module; the fonts and sprites are opened by the
// first capture and kept for the run's others.

#include <memory>

#include "engine/interface/canvas/capture_painter.h"

namespace tervanel {

class InterfaceFonts;
class InterfaceSprites;

class PictureCapturePainter : public CapturePainter {
 public:
  // `world` draws the 3D view under the interface; null: the interface alone.
  explicit PictureCapturePainter(std::unique_ptr<WorldPicturePainter> world);
  ~PictureCapturePainter() override;

  bool paint(Runtime& runtime, const CaptureJob& job, std::vector<std::string>& problems,
             std::string& error) override;

 private:
  std::unique_ptr<WorldPicturePainter> world_;
  std::unique_ptr<InterfaceFonts> fonts_;
  std::unique_ptr<InterfaceSprites> sprites_;  // none for content held in memory
  bool saidNoView_ = false;  // the fallback to the interface alone is said once
};

}  // namespace tervanel
