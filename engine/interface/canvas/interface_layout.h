#pragma once
// What a picture of the interface shows, before anything is drawn: the
// shown images, buttons, value controls and texts in the order they are
// drawn, each with its rectangle on the screen (from its RectTransform, its
// parents' and the screen size), its colour and its sprite.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "game/platform/handles.h"

namespace tervanel {

class Runtime;

struct InterfaceItem {
  enum class Kind { Fill, Text };
  Kind kind = Kind::Fill;
  // Screen pixels, origin at the top left, y downwards.
  glm::vec2 topLeft{0.0f};
  glm::vec2 size{0.0f};
  glm::vec4 color{1.0f};  // with the opacity drawn
  std::string text;       // Text: what it says
  // Fill: the picture drawn in the rectangle, tinted by the colour; empty
  // fills the rectangle with the colour.
  std::string sprite;
  bool preserveAspect = false;  // the sprite keeps its shape, centred
  ObjectHandle object;          // the element drawn
  // Laid out right to left (engine/ui/interface_hit.h): a picture is drawn
  // mirrored, a text from the rectangle's right edge.
  bool mirrored = false;
  bool centred = false;  // Text: centred in the rectangle
};

// How a control is drawn: a button held down by a pointer darker, one that
// is not interactable dimmed.
enum class ControlLook { Normal, Pressed, Disabled };
glm::vec4 lookedColor(glm::vec4 color, ControlLook look);

// Every shown widget of the loaded scenes on a screen of `screen` pixels,
// lowest first (game/platform/widgets.h gives the order). An Image is its
// picture (or a filled rectangle of its colour); a Button without an Image
// is a grey one; a control's Image takes the control's look (pressed while
// one of `heldPoints`, screen points with the origin at the lower left, is
// on it and it is the control a tap there reaches; dimmed when not
// interactable). A Slider adds its fill up to its value and a handle there, a
// Toggle a box at its left with a check while on, a Dropdown an arrow at its
// right. A Text is its text in its rectangle. A widget whose rectangle is
// empty is left out, as is one whose colour is fully transparent.
std::vector<InterfaceItem> layOutInterface(const Runtime& runtime, glm::vec2 screen,
                                           const std::vector<glm::vec2>& heldPoints = {});

}  // namespace tervanel
