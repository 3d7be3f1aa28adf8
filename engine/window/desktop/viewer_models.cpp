/*
 * Turns the runtime's active interface objects that have a collider and a RectTransform into discs
 * to draw and press on. One walk over the scene fills the list, and its order matters afterwards:
 * later entries are painted over earlier ones, so the hit test must favour them too. The list is a
 * snapshot, to be gathered again when objects move, turn or hide.
 */
#include "engine/window/desktop/viewer_models.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/runtime/runtime.h"
#include "engine/interface/ui/interface_hit.h"
#include "engine/window/desktop/play_controls.h"
#include "game/platform/physics.h"
#include "game/platform/scene_object.h"
#include "game/platform/widgets.h"

namespace tervanel {

namespace {

constexpr std::array<Color, 3> kModelColours{
    Color{214, 170, 62, 255},  // gold
    Color{86, 136, 196, 255},  // steel blue
    Color{168, 64, 72, 255},   // crimson
};

bool hasCollider(const SceneObject& object) {
  for (const ComponentHandle& handle : object.components()) {
    const auto* collider = dynamic_cast<const Collider*>(handle.get());
    if (collider && collider->enabled()) return true;
  }
  return false;
}

int siblingIndex(const SceneObject& object) {
  const SceneObject* parent = object.parent().get();
  if (!parent) return 0;
  const auto& siblings = parent->children();
  // An object missing from its parent's list gets the list's size, since std::find then returns
  // the end.
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), object.handle()) -
                          siblings.begin());
}

}  // namespace

std::vector<ViewerModel> viewerModels(const Runtime& runtime, glm::vec2 screen) {
  std::vector<ViewerModel> models;
  runtime.forEachObject([&](SceneObject& object) {
    if (!object.activeInHierarchy() || !object.getComponent<RectTransform>()) return true;
    if (!hasCollider(object)) return true;
    const RectTransform::Rect rect = screenRectOf(object, screen);
    const glm::vec2 size = rect.max - rect.min;
    // Written as a negated test so that a NaN size is skipped along with empty and inverted
    // rectangles.
    if (!(size.x > 0.0f && size.y > 0.0f)) return true;
    ViewerModel model;
    model.object = object.handle();
    model.centre = (rect.min + rect.max) * 0.5f;
    model.radius = 0.5f * std::min(size.x, size.y);
    const glm::vec3 forward = object.worldRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec2 flat(forward.x, forward.z);
    // A model facing straight up or down has no direction on the ground, and normalizing would
    // divide by zero; it keeps the default facing.
    if (glm::length(flat) > 1e-5f) model.facing = glm::normalize(flat);
    model.colourIndex = siblingIndex(object);
    models.push_back(model);
    return true;
  });
  return models;
}

ObjectHandle viewerModelAt(const std::vector<ViewerModel>& models, glm::vec2 point) {
  ObjectHandle hit;
  for (const ViewerModel& model : models) {
    // No early exit: a later disc holding the point replaces the earlier hit.
    if (glm::length(point - model.centre) <= model.radius) hit = model.object;
  }
  return hit;
}

Color viewerModelColor(const ViewerModel& model) {
  const auto count = static_cast<int>(kModelColours.size());
  // The double remainder keeps negative indices in range: 4 gives 1, and -1 gives 2.
  return kModelColours[static_cast<std::size_t>(((model.colourIndex % count) + count) % count)];
}

}  // namespace tervanel
