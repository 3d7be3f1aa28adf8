/*
 * Turns one pointer's press, moves and lift into a drag on the runtime's PointerDrag. The pointer
 * that starts the drag owns it until it lifts, and events of other pointers are ignored meanwhile.
 */
#include "engine/window/desktop/model_drag.h"

#include "engine/core/runtime/runtime.h"
#include "engine/interface/ui/pointer_drag.h"
#include "engine/window/desktop/menu_view.h"
#include "engine/window/desktop/play_controls.h"
#include "engine/window/desktop/viewer_models.h"

namespace tervanel {

void ModelDrag::handle(Runtime& runtime, const MenuView& view, const WindowEvent& event,
                       glm::vec2 windowPixels, bool tapReached) {
  const InterfaceScale scale = InterfaceScale::forWindow(windowPixels);
  switch (event.kind) {
    case WindowEvent::Kind::PointerDown: {
      if (pointer_ || tapReached) return;
      const std::vector<ViewerModel> models = view.models(runtime, scale.layoutSize);
      if (models.empty()) return;
      PointerDrag& drag = PointerDrag::of(runtime);
      const ObjectHandle model = viewerModelAt(models, scale.toLayout(event.position));
      if (model) {
        drag.pressOn(model);
      } else {
        // A press beside the models still takes the pointer, so its moves are passed on until it
        // lifts.
        drag.pressOnNothing();
      }
      pointer_ = event.pointer;
      last_ = event.position;
      moved_ = glm::vec2(0.0f);
      return;
    }
    case WindowEvent::Kind::PointerMove: {
      if (!pointer_ || *pointer_ != event.pointer) return;
      const glm::vec2 pixels = event.position - last_;
      last_ = event.position;
      // Window y grows downwards and layout y upwards, hence the sign: at 1.5 pixels per unit, 30
      // right and 15 down adds (20, -10). PointerDrag is given the total since the press, not the
      // step.
      moved_ += glm::vec2(pixels.x, -pixels.y) / scale.pixelsPerUnit;
      PointerDrag::of(runtime).move(moved_);
      return;
    }
    case WindowEvent::Kind::PointerUp: {
      if (!pointer_ || *pointer_ != event.pointer) return;
      pointer_.reset();
      PointerDrag::of(runtime).release();
      return;
    }
    default:
      return;
  }
}

}  // namespace tervanel
