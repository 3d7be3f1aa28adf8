/*
 * Ties the authored field names to the members of ModelView, so that a scene's "Model" component
 * can set them.
 */
#include "engine/models/model_kit.h"

#include "game/platform/registry.h"

namespace tervanel {

void registerModelKit(Registry& registry) {
  registry.kind<ModelView>("Model")
      .field("model", &ModelView::model)
      .field("offset", &ModelView::offset)
      .field("scale", &ModelView::scale);
}

}  // namespace tervanel
