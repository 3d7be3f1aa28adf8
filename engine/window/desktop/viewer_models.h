#pragma once
// The models a menu shows in its interface, such as the hero viewer's
// heroes: shown objects with a collider (what a drag presses on) and a
// RectTransform of their own (where the model stands on the screen). Each is
// drawn as a disc that fits its rectangle, in a colour of its own, with a
// wedge pointing where it faces: its local +z seen from above, +z up the
// window, as the world view draws characters. A press inside the disc begins
// on the model.

#include <glm/vec2.hpp>
#include <vector>

#include "engine/window/desktop/paint_target.h"
#include "game/platform/handles.h"

namespace tervanel {

class Runtime;
struct InterfaceScale;

struct ViewerModel {
  ObjectHandle object;
  glm::vec2 centre{0.0f};  // interface units, origin lower left
  float radius = 0.0f;
  glm::vec2 facing{0.0f, 1.0f};  // unit length, +y up the screen
  int colourIndex = 0;           // its place among its siblings
};

// The shown models on a screen of `screen` interface units, in scene order.
std::vector<ViewerModel> viewerModels(const Runtime& runtime, glm::vec2 screen);

// The model whose disc holds `point` (the last drawn wins), or none.
ObjectHandle viewerModelAt(const std::vector<ViewerModel>& models, glm::vec2 point);

// The fill colour of a model.
Color viewerModelColor(const ViewerModel& model);

// Draws the models at the interface's scale in the window.
void paintViewerModels(PaintTarget& target, const std::vector<ViewerModel>& models,
                       const InterfaceScale& scale);

}  // namespace tervanel
