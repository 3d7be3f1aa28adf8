#pragma once
// Whether the interface shown on a screen is laid out so that nothing hides
// what the player must see or tap: the faults of what is shown now, each one
// line naming the elements (their paths) and what is wrong.
//
// Of the elements in view (their rectangle meets the screen):
// - two shown controls (buttons, toggles, sliders, dropdowns, the joystick)
//   must not overlap;
// - a control must not cover a counter, a bar or a text (a shown Text or
//   Image that is not part of a control and holds none);
// - two texts must not overlap;
// - controls and texts lie within the screen, and a text fits its rectangle
//   at its size (a picture would otherwise shrink it) and has a rectangle of
//   its own rather than the whole screen;
// - with `clearCentre`, no control outside a panel meets the middle third of
//   the screen (in a level, where the hero is).
// An element and what it holds (a button and its label, a panel and its
// buttons) are not faults of each other, nor is what a shown panel that takes
// touches hides below it: the panel covers it by design.

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace tervanel {

class InterfaceFonts;
class Runtime;

struct LayoutCheckOptions {
  bool clearCentre = false;
};

// `screen` in interface units (the height the window lays out at, 720, and
// as wide as its shape).
std::vector<std::string> checkInterfaceLayout(const Runtime& runtime, glm::vec2 screen,
                                              InterfaceFonts& fonts,
                                              const LayoutCheckOptions& options = {});

}  // namespace tervanel
