#pragma once
// What a picture of the interface shows, before anything is drawn: the
// shown images, buttons and texts in the order they are drawn, each with its
// rectangle on the screen (from its RectTransform, its parents' and the
// screen size) and its colour.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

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
};

// Every shown widget of the loaded scenes on a screen of `screen` pixels,
// lowest first (game/platform/widgets.h gives the order). An Image is a
// filled rectangle of its colour (pictures have no pixels of their own yet);
// a Button without an Image is a grey one; a Text is its text in its
// rectangle. A widget whose rectangle is empty is left out, as is one whose
// colour is fully transparent.
std::vector<InterfaceItem> layOutInterface(const Runtime& runtime, glm::vec2 screen);

}  // namespace tervanel
