#pragma once
// What the window shows of the ads stand-in, which plays no real ads: a strip
// at the bottom of the screen where the banner stands while it is shown, and
// a full-screen card for as long as a full-screen ad or a rewarded video is
// playing, each named in the player's language.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/interface/canvas/interface_layout.h"

namespace tervanel {

class HeadlessAds;
class Runtime;

// Interface items in layout units (origin top left) over a layout of `screen`.
std::vector<InterfaceItem> adPlaceholders(const HeadlessAds& ads, Runtime& runtime,
                                          glm::vec2 screen);

}  // namespace tervanel
